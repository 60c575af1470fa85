"""The synthetic voice of the recordings: espeak-ng's Spanish voice, reading and singing.

Singing: each word of a line is one SSML prosody element with its own pitch and no intonation
range, so espeak-ng holds the word on the melody's note. A short break between words lets the
line be cut back into words, which the song then places on its beat.
"""

import re
import subprocess
from xml.sax.saxutils import escape

import content_audio_pcm as pcm

SPEAKING_VOICE = "es+f2"
SINGING_VOICE = "es+f5"
AMPLITUDE = "60"  # espeak-ng clips its own peaks at the default 100

# espeak-ng's pitch setting (0..99) against the pitch it sings, measured for SINGING_VOICE with
# no intonation range.
PITCH_TABLE = [(0, 108.2), (5, 114.0), (10, 119.9), (15, 125.8), (20, 131.6), (25, 140.0),
               (30, 147.0), (35, 155.3), (40, 163.5), (45, 172.9), (50, 183.4), (55, 194.2),
               (60, 205.9), (65, 218.9), (70, 231.5), (75, 245.8), (80, 260.9), (85, 277.3),
               (90, 294.9), (95, 314.1), (99, 329.0)]
SINGING_RANGE = (48, 63)  # MIDI notes the table covers comfortably (C3..Eb4)
BASE_PITCH = 50
WORD_BREAK_MS = 300
WORD_SILENCE = 0.18  # a silence this long inside a sung line separates two words
THRESHOLD = 0.004  # of UNIT: quieter than this is silence between words


def espeak(ssml: str, voice: str, rate: int, what: str) -> bytes:
    """Speaks SSML, returning a buffer of content_audio_pcm."""
    cmd = ["espeak-ng", "-m", "-v", voice, "-s", str(int(rate)), "-p", str(BASE_PITCH), "-a", AMPLITUDE,
           "--stdout"]
    result = subprocess.run(cmd, input=ssml.encode("utf-8"), capture_output=True)
    wav = result.stdout
    if result.returncode != 0 or wav[:4] != b"RIFF":
        raise RuntimeError(f"{what}: espeak-ng failed: {result.stderr.decode(errors='replace').strip()}")
    rate_hz = int.from_bytes(wav[24:28], "little")
    data = wav.find(b"data", 12)
    return pcm.from_pcm16(wav[data + 8:] if data > 0 else b"", rate_hz)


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


def reading_ssml(paragraphs, paragraph_pause: float, sentence_pause: float, title: str = "",
                 title_pause: float = 0.0) -> str:
    """SSML reading the title, then the paragraphs with a pause after each one and a shorter one
    after each sentence."""
    parts = []
    if title:
        parts.append(escape(readable(title)) + f' <break time="{int(title_pause * 1000)}ms"/>')
    sentence = f' <break time="{int(sentence_pause * 1000)}ms"/> '
    for paragraph in paragraphs:
        line = escape(readable(paragraph))
        if not line:
            continue
        line = re.sub(r"([.!?\u2026])\s+(?=\S)", r"\1" + sentence, line)
        parts.append(line + f' <break time="{int(paragraph_pause * 1000)}ms"/>')
    return "<speak>" + "\n".join(parts) + "</speak>"


# ---- singing ----

def words(line: str):
    """The sung words of a lyric line, without punctuation."""
    return re.findall(r"\w+(?:['\u2019]\w+)*", line)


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
        percent = round((_pitch_setting(note_hz(note)) / BASE_PITCH - 1) * 100)
        rate = ' rate="70%"' if slow_last and i == len(line_words) - 1 else ""
        parts.append(f'<prosody pitch="{percent:+d}%" range="0%"{rate}>{escape(word)}</prosody>')
    return "<speak>" + f'<break time="{WORD_BREAK_MS}ms"/>'.join(parts) + "</speak>"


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


def sing(line_words, notes, rate: int, what: str):
    """The words sung on the given MIDI notes: a list of chunks, one per word, or a single chunk
    when the line cannot be cut into its words."""
    voice = espeak(sing_ssml(line_words, notes), SINGING_VOICE, rate, what)
    chunks = [c for _, c in split_words(voice)]
    if len(chunks) == len(line_words):
        return chunks
    # Some word made no sound of its own, or broke in two: sing the line in one piece.
    whole = trim(espeak(sing_ssml([" ".join(line_words)], notes[:1]), SINGING_VOICE, rate, what))
    return [whole] if whole else []
