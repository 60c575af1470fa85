"""The synthetic voice of the recordings: espeak-ng's Spanish voice, reading and singing.

Singing: each syllable of a line is one SSML prosody element with its own pitch and no intonation
range, so espeak-ng holds it on its own note of the melody. A short break between syllables lets
the line be cut back into them, which the song then places on its beat.

espeak-ng sings no higher than about 330 Hz, below a child's range (C4 to C5). The singing voice
is a variant of its own (CHILD_VARIANT) with formants set low on purpose: it sings SHIFT
semitones under the note, and its output is then played faster by that interval. The pitch comes
out on the note, and the formants land some 30 % over a woman's, where a child's are.
"""

import atexit
import os
import re
import shutil
import subprocess
import tempfile
import threading
from xml.sax.saxutils import escape

import content_audio_pcm as pcm

SPEAKING_VOICE = "es+f2"
# espeak-ng's female5 with every formant at 0.72 of its place: after the shift, 1.2 to 1.3 times a
# woman's voice; the pitch line is female5's, so PITCH_TABLE holds for it.
CHILD_VARIANT = """language variant
name cantaluz-child
gender female
pitch 160 228
roughness 0
formant 0 76 80 150
formant 1 78 80 160
formant 2 78 70 150
formant 3 78 70 150
formant 4 80 80 200
formant 5 82 80 100
formant 6 80 70 150
formant 7 80 70 100
formant 8 80 70 150
stressAdd 0 0 -10 -10 0 0 10 40
breath 0 2 3 3 3 3 0 5
echo 100 6
voicing 78
consonants 130 130
"""
SINGING_VOICE = "es+cantaluz-child"
SHIFT = 9  # semitones the singing voice is raised after synthesis
AMPLITUDE = "60"  # espeak-ng clips its own peaks at the default 100

# espeak-ng's pitch setting (0..99) against the pitch it sings, measured for female5 (and so for
# CHILD_VARIANT, before its shift) with no intonation range.
PITCH_TABLE = [(0, 108.2), (5, 114.0), (10, 119.9), (15, 125.8), (20, 131.6), (25, 140.0),
               (30, 147.0), (35, 155.3), (40, 163.5), (45, 172.9), (50, 183.4), (55, 194.2),
               (60, 205.9), (65, 218.9), (70, 231.5), (75, 245.8), (80, 260.9), (85, 277.3),
               (90, 294.9), (95, 314.1), (99, 329.0)]
SINGING_RANGE = (60, 72)  # MIDI notes sung, as heard: C4..C5 (synthesized SHIFT lower, in the table)
BASE_PITCH = 50
WORD_BREAK_MS = 300
WORD_SILENCE = 0.18  # a silence this long inside a sung line separates two words
THRESHOLD = 0.004  # of UNIT: quieter than this is silence between words


_variant_lock = threading.Lock()
_variant_data = None


def _espeak_data() -> str:
    """espeak-ng's own data folder, as it reports it."""
    out = subprocess.run(["espeak-ng", "--version"], capture_output=True, text=True).stdout
    found = re.search(r"Data at:\s*(\S+)", out)
    if not found:
        raise RuntimeError(f"espeak-ng does not say where its data is: {out.strip()}")
    return found.group(1)


def singing_voice() -> str:
    """The espeak-ng data folder that holds the singing voice, "es+cantaluz-child": links to
    espeak-ng's own data with CHILD_VARIANT among its variants (espeak-ng reads variants from its
    data folder only). Made once per process, private to it (mkdtemp) and removed at its exit."""
    global _variant_data
    with _variant_lock:
        if _variant_data is None or not os.path.exists(os.path.join(_variant_data, "espeak-ng-data")):
            system = _espeak_data()
            root = tempfile.mkdtemp(prefix="cantaluz-espeak-")
            atexit.register(shutil.rmtree, root, True)
            data = os.path.join(root, "espeak-ng-data")
            variants = os.path.join(data, "voices", "!v")
            os.makedirs(variants)
            for name in os.listdir(system):
                if name != "voices":
                    os.symlink(os.path.join(system, name), os.path.join(data, name))
            for name in os.listdir(os.path.join(system, "voices")):
                if name != "!v":
                    os.symlink(os.path.join(system, "voices", name), os.path.join(data, "voices", name))
            for name in os.listdir(os.path.join(system, "voices", "!v")):
                os.symlink(os.path.join(system, "voices", "!v", name), os.path.join(variants, name))
            with open(os.path.join(variants, "cantaluz-child"), "w", encoding="utf-8") as f:
                f.write(CHILD_VARIANT)
            _variant_data = root
    return _variant_data


def espeak(ssml: str, voice: str, rate: int, what: str, shift: int = 0, data: str = "") -> bytes:
    """Speaks SSML, returning a buffer of content_audio_pcm; `shift` semitones higher (and as much
    faster) when given; `data` is the folder holding the espeak-ng-data to read, if not the system's."""
    cmd = ["espeak-ng"] + ([f"--path={data}"] if data else []) + ["-m", "-v", voice, "-s", str(int(rate)), "-p", str(BASE_PITCH), "-a", AMPLITUDE,
           "--stdout"]
    result = subprocess.run(cmd, input=ssml.encode("utf-8"), capture_output=True)
    wav = result.stdout
    if result.returncode != 0 or wav[:4] != b"RIFF":
        raise RuntimeError(f"{what}: espeak-ng failed: {result.stderr.decode(errors='replace').strip()}")
    rate_hz = int.from_bytes(wav[24:28], "little")
    data = wav.find(b"data", 12)
    frames = wav[data + 8:] if data > 0 else b""
    if shift and frames:
        # Read at a higher rate than it was made at, then properly resampled (no aliasing).
        fast = round(rate_hz * 2 ** (shift / 12))
        raw16 = ["-t", "raw", "-e", "signed", "-b", "16", "-c", "1", "-L"]
        r = subprocess.run(["sox"] + raw16 + ["-r", str(fast), "-", "-t", "raw", "-e", "signed", "-b", "16",
                                              "-c", "1", "-L", "-r", str(pcm.RATE), "-", "rate", "-v"],
                           input=frames, capture_output=True)
        if r.returncode != 0:
            raise RuntimeError(f"{what}: sox failed: {r.stderr.decode(errors='replace').strip()}")
        return pcm.from_pcm16(r.stdout, pcm.RATE)
    return pcm.from_pcm16(frames, rate_hz)


# ---- reading ----

_DASHES = "\u2014\u2015\u2013"


def readable(text: str) -> str:
    """Plain text with the dialogue dashes turned into the pauses they mark, never read aloud."""
    d = f"[{_DASHES}]"
    text = re.sub(rf"^\s*{d}\s*", "", text)  # a speaker's turn
    text = re.sub(rf"([.,;:!?\u2026])\s*{d}\s*", r"\1 ", text)  # "¡Hola! —dijo" -> "¡Hola! dijo"
    text = re.sub(rf"\s*{d}\s*([.,;:!?\u2026])", r"\1", text)  # "dijo él—." -> "dijo él."
    text = re.sub(rf"\s*{d}\s*", ", ", text)  # an aside in the middle of a sentence
    text = re.sub(r"\s+", " ", text).strip()
    return text


# The sounds of the consonants of an onomatopoeia, as espeak-ng phonemes: "grrr" growls, "shhh"
# hushes, "mmm" hums (espeak-ng would spell a word without a vowel: "ge erre erre erre").
_SOUNDS = {"sh": "S:", "ch": "tS", "rr": "R*R*", "r": "R*", "g": "g", "b": "b", "p": "p", "m": "m:", "n": "n:",
           "s": "s:", "z": "T", "f": "f:", "t": "t", "k": "k", "c": "k", "j": "x", "v": "b", "d": "d", "l": "l:",
           "h": "", "x": "ks", "ñ": "J", "q": "k", "w": "w", "y": "j"}
_NO_VOWEL = re.compile(r"(?<![\w&])([bcdfghjklmnñpqrstvwxyz]{2,})(?![\w;])", re.IGNORECASE)


def _sound(match) -> str:
    word = re.sub(r"(.)\1{2,}", r"\1\1", match.group(1).lower())  # "grrrr" growls as long as "grr"
    phonemes, i = [], 0
    while i < len(word):
        pair = word[i:i + 2]
        if pair in _SOUNDS:
            phonemes.append(_SOUNDS[pair])
            i += 2
        else:
            phonemes.append(_SOUNDS.get(word[i], ""))
            i += 1
    return f'<break time="60ms"/><phoneme alphabet="espeak" ph="{"".join(phonemes)}"/>'


def sounds(ssml_text: str) -> str:
    """Escaped text with its onomatopoeia (words without a vowel) said as sounds, not spelt."""
    return _NO_VOWEL.sub(_sound, ssml_text)


def reading_ssml(paragraphs, paragraph_pause: float, sentence_pause: float, title: str = "",
                 title_pause: float = 0.0) -> str:
    """SSML reading the title, then the paragraphs with a pause after each one and a shorter one
    after each sentence."""
    parts = []
    if title:
        parts.append(escape(readable(title)) + f' <break time="{int(title_pause * 1000)}ms"/>')
    sentence = f' <break time="{int(sentence_pause * 1000)}ms"/> '
    for paragraph in paragraphs:
        line = sounds(escape(readable(paragraph)))
        if not line:
            continue
        line = re.sub(r"([.!?\u2026])\s+(?=\S)", r"\1" + sentence, line)
        parts.append(line + f' <break time="{int(paragraph_pause * 1000)}ms"/>')
    return "<speak>" + "\n".join(parts) + "</speak>"


# ---- singing ----

def words(line: str):
    """The sung words of a lyric line, without punctuation."""
    return re.findall(r"\w+(?:['\u2019]\w+)*", line)


_VOWELS = "aeiouáéíóúü"
_OPEN = "aeoáéóíú"  # two of these, or a stressed i or u, are two syllables (hiatus)
_ONSETS = {"pl", "pr", "bl", "br", "fl", "fr", "cl", "cr", "gl", "gr", "dr", "tr", "ch", "ll", "rr", "kl", "kr"}


def syllables(word: str):
    """A Spanish word cut into its syllables: "María" -> Ma, rí, a; "guitarra" -> gui, ta, rra."""
    w = word.lower()
    nuclei, i = [], 0
    while i < len(w):
        vowel = w[i] in _VOWELS or (w[i] == "y" and i == len(w) - 1 and i > 0 and w[i - 1] in _VOWELS)
        if not vowel:
            i += 1
            continue
        j = i + 1
        while j < len(w) and (w[j] in _VOWELS or (w[j] == "y" and j == len(w) - 1)):
            if w[j - 1] in _OPEN and w[j] in _OPEN:
                break
            j += 1
        nuclei.append((i, j))
        i = j
    cuts = []
    for (_, end), (start, _) in zip(nuclei, nuclei[1:]):
        between = w[end:start]
        if len(between) <= 1:
            cuts.append(end)
        elif len(between) == 2:
            cuts.append(end if between in _ONSETS else end + 1)
        else:
            cuts.append(start - 2 if between[-2:] in _ONSETS else start - 1)
    return [word[a:b] for a, b in zip([0] + cuts, cuts + [len(word)])]


def sung_syllables(line: str):
    """The syllables of a lyric line, in order, one melody note each."""
    return [s for word in words(line) for s in syllables(word)]


def _pitch_setting(hz: float) -> float:
    table = PITCH_TABLE
    if hz <= table[0][1]:
        return table[0][0]
    for (p0, f0), (p1, f1) in zip(table, table[1:]):
        if hz <= f1:
            return p0 + (p1 - p0) * (hz - f0) / (f1 - f0)
    return table[-1][0]


def note_hz(midi: int) -> float:
    return 440.0 * 2 ** ((midi - 69) / 12)


def sing_ssml(line_words, notes, slow_last: bool = True) -> str:
    parts = []
    for i, (word, note) in enumerate(zip(line_words, notes)):
        percent = round((_pitch_setting(note_hz(note - SHIFT)) / BASE_PITCH - 1) * 100)
        rate = ' rate="70%"' if slow_last and i == len(line_words) - 1 else ""
        parts.append(f'<prosody pitch="{percent:+d}%" range="0%"{rate}>{escape(word)}</prosody>')
    # The shift shortens the breaks too: they are made as much longer.
    pause = round(WORD_BREAK_MS * 2 ** (SHIFT / 12))
    return "<speak>" + f'<break time="{pause}ms"/>'.join(parts) + "</speak>"


def split_words(voice: bytes):
    """Cuts a sung line at its silences: [(start seconds, chunk)], each chunk trimmed so its
    sound starts at once."""
    window = 0.005
    env = pcm.envelope(voice, window)
    spans, start, last = [], None, None
    gap = int(round(WORD_SILENCE / window))
    for i, level in enumerate(env):
        if level < THRESHOLD:
            continue
        if start is None:
            start = i
        elif i - last > gap:
            spans.append((start, last + 1))
            start = i
        last = i
    if start is not None:
        spans.append((start, last + 1))
    step = pcm.samples(window) * pcm.WIDTH
    return [(a * window, voice[a * step: (b + 2) * step]) for a, b in spans]


def trim(voice: bytes) -> bytes:
    """The voice from its first sound to its last."""
    spans = split_words(voice)
    if not spans:
        return b""
    step = pcm.WIDTH
    first = pcm.samples(spans[0][0]) * step
    last_start, last_chunk = spans[-1]
    return voice[first: pcm.samples(last_start) * step + len(last_chunk)]


def _espeak_rate(rate: float) -> int:
    """espeak-ng's words a minute for a sung speed: the shift plays it faster again."""
    return max(80, int(rate / 2 ** (SHIFT / 12)))


MURMUR = 0.04  # seconds of a nasal's or a liquid's hum kept before the vowel


def _tighten(chunk: bytes) -> bytes:
    """A syllable sung alone starts with a long hum on m, n or l (some 0.1 s): it is cut to
    MURMUR, so the vowel comes on the note's time as a singer places it. The vowel is found by
    its brightness, the first difference of the samples (a hum has almost none)."""
    step = pcm.samples(0.005) * pcm.WIDTH
    if len(chunk) < 4 * step:
        return chunk
    bright = pcm.audioop.add(chunk[pcm.WIDTH:], pcm.audioop.mul(chunk[:-pcm.WIDTH], pcm.WIDTH, -1), pcm.WIDTH)
    levels = [pcm.audioop.rms(bright[i:i + step], pcm.WIDTH) for i in range(0, len(bright) - step + 1, step)]
    peak = max(levels)
    if peak <= 0:
        return chunk
    vowel = next(i for i, v in enumerate(levels) if v >= peak * 0.1)  # within 20 dB of the peak
    cut = vowel * step - pcm.samples(MURMUR) * pcm.WIDTH
    if cut <= 0:
        return chunk
    return pcm.fade(chunk[cut:], fade_in=0.006)


def sing(line_words, notes, rate: int, what: str):
    """The syllables (or words) sung on the given MIDI notes: a list of chunks, one per unit, or a
    single chunk when the line cannot be cut into them."""
    data = singing_voice()
    # Lower case: a syllable alone such as "Vi" must not be read as a Roman numeral.
    units = [u.lower() for u in line_words]
    voice = espeak(sing_ssml(units, notes), SINGING_VOICE, _espeak_rate(rate), what, SHIFT, data)
    chunks = [c for _, c in split_words(voice)]
    if len(chunks) == len(units):
        return [_tighten(c) for c in chunks]
    # Some syllable made no sound of its own, or broke in two: sing the line in one piece.
    whole = trim(espeak(sing_ssml([" ".join(units)], notes[:1]), SINGING_VOICE, _espeak_rate(rate), what, SHIFT,
                        data))
    return [whole] if whole else []
