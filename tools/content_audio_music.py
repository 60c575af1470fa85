"""Generated music for the songs and the sung prayers.

Every song gets its own tune, seeded from its key: the key (tonic and mode), tempo, metre, melody,
chords and the colour of the instruments. A lyric line is one musical phrase: the melody picks a
note per sung syllable, the voice sings each syllable on its note from the line's time, the melody
instrument doubles it, and the chords change under the words. Between lines the
instrument answers with a short echo; the song ends on the tonic and fades out.

The instruments are gentle on purpose (plucked harp, music box, kalimba; warm pad or soft guitar
chords; a round sine bass), their notes rendered once per song by sox into a bank and copied into
the track wherever they sound.
"""

import array
import hashlib
import math
import random
import sys
from dataclasses import dataclass

import content_audio_pcm as pcm
import content_audio_voice as voice

SCALES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "mixolydian": [0, 2, 4, 5, 7, 9, 10],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
    "minor": [0, 2, 3, 5, 7, 8, 10],
}
MODES = [("major", 13), ("mixolydian", 2), ("dorian", 2), ("minor", 3)]
# Melody ranges in scale degrees from the tonic: a sixth to a ninth, as children sing.
WINDOWS = [(0, 5), (-2, 4), (-3, 4), (-1, 5), (-2, 5), (0, 6), (-3, 3)]
# Chord roots (scale degrees) of a phrase ending on the tonic ("end") or on the dominant ("half").
PROGRESSIONS = {
    "end": [[0, 4, 0], [0, 3, 4, 0], [3, 4, 0], [0, 5, 4, 0], [5, 3, 4, 0], [0, 3, 0], [3, 0], [4, 0],
            [0, 1, 4, 0]],
    "half": [[0, 3, 4], [0, 4], [0, 5, 3, 4], [3, 0, 4], [0, 1, 4], [5, 4], [3, 4]],
}
# Rhythms of the two-bar phrases of an instrumental tune, in beats.
RHYTHMS = {
    4: [[1, 1, 1, 1, 2, 2], [1, 1, 2, 1, 1, 2], [2, 1, 1, 2, 2], [1.5, 0.5, 1, 1, 2, 2],
        [1, 1, 1, 1, 3, 1], [0.5, 0.5, 1, 1, 1, 1, 1, 2]],
    3: [[1, 1, 1, 2, 1], [2, 1, 2, 1], [1, 1, 1, 3], [1.5, 0.5, 1, 3], [2, 1, 1, 1, 1]],
}
MELODY_COLOURS = ["harp", "musicbox", "kalimba"]
CHORD_COLOURS = ["pad", "guitar", "arpeggio"]
VOICE_RANGE = voice.SINGING_RANGE
SING_RATE = 145
MAX_SING_RATE = 330
LINE_MARGIN = 0.22  # the voice is silent this long before the next line starts
MIN_STEP = 1 / 3.4  # seconds between two sung syllables at least: under 3.5 a second
TAIL = 3.5  # seconds of music after the last sung word
FADE = 2.6
INSTRUMENTAL_LENGTH = 118.0

# Levels of the parts against the voice as espeak-ng makes it: while a line is sung the music is
# some 10 LU under the voice.
LEVELS = {"melody": 0.045, "chord": 0.018, "bass": 0.035, "fill": 0.07}
SOLO_LEVELS = {"melody": 0.30, "chord": 0.07, "bass": 0.12, "fill": 0.30}
GAP_GAIN = 1.8  # the music between sung lines, against under them
UNDER_LEVELS = {"chord": 0.007, "bass": 0.0, "melody": 0.0, "fill": 0.0}
VOICE_GAIN = 1.0
PRAYER_SING_RATE = 125


def seed(key: str) -> int:
    return int.from_bytes(hashlib.sha256(("cantaluz/" + key).encode("utf-8")).digest()[:8], "big")


@dataclass
class Style:
    mode: str
    tonic: int  # MIDI note of scale degree 0, in the singing voice's octave
    low: int  # melody range, in scale degrees
    high: int
    beat: float  # seconds
    meter: int  # beats per bar
    melody: str
    chords: str
    lift: int  # semitones from the sung note to the melody instrument's
    brightness: float
    room: int  # reverberance, percent

    def semitones(self, degree: int) -> int:
        return SCALES[self.mode][degree % 7] + 12 * (degree // 7)

    def midi(self, degree: int) -> int:
        return self.tonic + self.semitones(degree)


def _weighted(rng, items):
    total = sum(w for _, w in items)
    x = rng.uniform(0, total)
    for item, w in items:
        x -= w
        if x <= 0:
            return item
    return items[-1][0]


def choose_beat(rng, gaps, low_bpm: int, high_bpm: int) -> float:
    """A seeded tempo, moved by a few beats a minute to where its beats divide the gaps between
    lines most evenly (each gap is then fitted exactly by a slightly stretched beat)."""
    liked = rng.randint(low_bpm + 6, high_bpm - 6)
    usable = [g for g in gaps if 0.8 < g < 14] or [3.0]
    best, best_cost = None, None
    for bpm in range(liked - 5, liked + 6):
        b = 60.0 / bpm
        misfit = sum(abs(g / b - round(g / b)) for g in usable) / len(usable)
        cost = misfit + 0.04 * abs(bpm - liked)
        if best_cost is None or cost < best_cost:
            best, best_cost = b, cost
    return best


def choose_style(rng, gaps, instrumental: bool) -> Style:
    mode = _weighted(rng, MODES)
    scale = SCALES[mode]

    def semis(d):
        return scale[d % 7] + 12 * (d // 7)

    choices = []
    for low, high in WINDOWS:
        for tonic in range(VOICE_RANGE[0] - semis(low), VOICE_RANGE[1] - semis(high) + 1):
            choices.append((low, high, tonic))
    low, high, tonic = rng.choice(choices)
    meter = 3 if rng.random() < (0.6 if instrumental else 0.3) else 4
    if instrumental:
        # Three rounds of an eight-phrase tune of two bars each, about two minutes.
        beat = INSTRUMENTAL_LENGTH / (3 * 8 * 2 * meter)
    else:
        beat = choose_beat(rng, gaps, 72, 120)
    melody = rng.choice(MELODY_COLOURS)
    lift = 12 if tonic + semis(high) + 12 <= 79 else 0
    return Style(mode=mode, tonic=tonic, low=low, high=high, beat=beat, meter=meter, melody=melody,
                 chords=rng.choice(CHORD_COLOURS), lift=lift, brightness=rng.uniform(0.8, 1.2),
                 room=rng.randint(30, 60))


# ---- melody ----

def _shape(kind: str, x: float) -> float:
    return {
        "arch": math.sin(math.pi * x),
        "fall": 1.0 - x,
        "rise": 0.3 + 0.6 * x,
        "wave": 0.5 + 0.4 * math.sin(2 * math.pi * x),
        "valley": 1.0 - math.sin(math.pi * x),
    }[kind]


def _chord_of_degree(root: int):
    return {root % 7, (root + 2) % 7, (root + 4) % 7}


def _cadence_degrees(style: Style, kind: str):
    """Where a phrase may land: on the tonic (do, sometimes mi) or, halfway, on sol or re."""
    targets = {"end": [(0, 6), (2, 1)], "half": [(4, 4), (1, 3)]}[kind]
    out = []
    for pc, w in targets:
        for d in range(style.low, style.high + 1):
            if d % 7 == pc:
                out.append((d, w))
    return out or [(0, 1)]


def phrase(rng, style: Style, n: int, kind: str, previous: int):
    """n notes (scale degrees) and the chord root under each, ending on the cadence `kind`."""
    most = max(1, min(4, (n + 1) // 2))
    options = [p for p in PROGRESSIONS[kind] if len(p) <= most] or [[0] if kind == "end" else [4]]
    progression = rng.choice(options)
    chords, strong = [], []
    for i in range(n):
        part = min(len(progression) - 1, i * len(progression) // n)
        chords.append(progression[part])
        strong.append(i == 0 or part != min(len(progression) - 1, (i - 1) * len(progression) // n))
    shape = rng.choice(["arch", "arch", "fall", "rise", "wave", "valley"])
    span = style.high - style.low
    degrees, prev = [], previous
    for i in range(n):
        tones = _chord_of_degree(chords[i])
        if i == n - 1:
            landing = [(d, w / (1 + abs(d - prev)) ** 2) for d, w in _cadence_degrees(style, kind)]
            d = _weighted(rng, landing)
        else:
            target = style.low + _shape(shape, i / max(1, n - 1)) * span
            candidates = []
            for d in range(style.low, style.high + 1):
                leap = abs(d - prev)
                w = {0: 0.5, 1: 1.0, 2: 0.55, 3: 0.18, 4: 0.08}.get(leap, 0.01)
                w *= 1.0 if d % 7 in tones else (0.06 if strong[i] else 0.45)
                w *= math.exp(-abs(d - target) / 2.5)
                if len(degrees) >= 2 and degrees[-1] == degrees[-2] == d:
                    w *= 0.1
                candidates.append((d, w))
            d = _weighted(rng, candidates)
        degrees.append(d)
        prev = d
    return degrees, chords


# ---- timing ----

def layout(durations, room: float, beat: float, coarsest: float = 1.0):
    """Onsets of the syllables from the line's start: on the coarsest grid of the beat (a beat,
    half, quarter) that ends the line comfortably inside `room` seconds, else packed; never closer
    than MIN_STEP, so no line is sung faster than a child sings; None if even that does not fit."""
    limit = room - LINE_MARGIN
    grids = [(beat, 0.8), (beat / 2, 0.86), (beat / 4, 1.0), (0.0, 1.0)]
    for grid, comfortable in [g for g in grids if g[0] <= beat * coarsest]:
        onsets = [0.0]
        for d in durations[:-1]:
            earliest = max(onsets[-1] + d + (0.04 if grid else 0.025), onsets[-1] + MIN_STEP)
            onsets.append(math.ceil(earliest / grid - 1e-6) * grid if grid else earliest)
        end = onsets[-1] + durations[-1]
        if end <= limit and (end <= comfortable * room or grid == 0.0):
            return onsets
    return None


# ---- instruments ----

def _layers(colour: str, length: float, brightness: float):
    """(waveform, frequency ratio, gain, sox effects) of each layer of an instrument's note."""
    def lowpass(hz):  # 24 dB an octave
        return ["lowpass", str(int(hz * brightness))] * 2

    def ring(t):  # a struck note dying away
        return ["fade", "l", "0.004", f"{t:.3f}", f"{t - 0.004:.3f}"]

    # Low-passed well below the voice's 2-4 kHz, so the words stay clear.
    return {
        "harp": [("pluck", 1.0, 1.0, lowpass(1500) + ["fade", "q", "0.003", f"{length:.2f}", "0.6"])],
        "musicbox": [("sine", 1.0, 1.0, ring(length)), ("sine", 2.0, 0.2, ring(length * 0.45)),
                     ("sine", 3.0, 0.04, ring(length * 0.2))],
        "kalimba": [("sine", 1.0, 1.0, ring(length)), ("sine", 3.0, 0.08, ring(length * 0.12))],
        "pad": [("triangle", 1.0, 0.5, lowpass(900) + ["fade", "h", "0.45"]),
                ("triangle", 1.0045, 0.5, lowpass(900) + ["fade", "h", "0.45"])],
        "guitar": [("pluck", 1.0, 1.0, lowpass(1200) + ["fade", "q", "0.004", f"{length:.2f}", "0.8"])],
        "bass": [("sine", 1.0, 1.0, ["fade", "q", "0.012", f"{length:.2f}", f"{length * 0.7:.2f}"]),
                 ("sine", 2.0, 0.3, ring(length * 0.5))],
    }[colour]


BANK_LENGTH = {"harp": 2.6, "musicbox": 3.2, "kalimba": 2.6, "pad": 6.5, "guitar": 2.6, "bass": 2.2}
RELEASE = {"harp": 0.35, "musicbox": 0.35, "kalimba": 0.3, "pad": 0.8, "guitar": 0.3, "bass": 0.25}


def render_bank(colour: str, notes, brightness: float, what: str):
    """{MIDI note: buffer} for every needed note of one instrument: one sox run per layer, each
    note in its own channel."""
    notes = sorted(set(notes))
    length = BANK_LENGTH[colour]
    bank = {}
    for waveform, ratio, gain, effects in _layers(colour, length, brightness):
        synth = ["synth", f"{length:.2f}"]
        for n in notes:
            synth += [waveform, f"{voice.note_hz(n) * ratio:.3f}"]
        raw = pcm.sox(["-n", "-"] + synth + effects, what=what)
        channels = array.array("i")
        channels.frombytes(raw[: len(raw) - len(raw) % (4 * len(notes))])
        if sys.byteorder == "big":
            channels.byteswap()
        for i, n in enumerate(notes):
            layer = array.array("i", channels[i::len(notes)])
            if sys.byteorder == "big":
                layer.byteswap()
            layer = pcm.scaled(layer.tobytes(), gain * pcm.UNIT / (1 << 31))
            if n in bank:  # a layer that dies sooner is shorter
                layer, base = sorted((layer, bank[n]), key=len)
                layer = pcm.audioop.add(base[: len(layer)], layer, pcm.WIDTH) + base[len(layer):]
            bank[n] = layer
    return bank


# ---- the score ----

@dataclass
class Note:
    time: float
    part: str  # "melody", "fill", "chord" or "bass": sets its level
    colour: str
    midi: int
    length: float  # seconds before its release


class Score:
    def __init__(self, style: Style, levels):
        self.style = style
        self.levels = levels
        self.notes = []
        self.changes = []  # (time, chord root degree, beat)
        self.voice = []  # (time, buffer)
        self.voice_ends = []  # per sung line
        self.sung_spans = []  # (start, end) of each sung line
        self.onsets = []  # per line of the lyrics: when each of its syllables is sung, in seconds
        self.end = 0.0

    def melody(self, time, degree, length, part="melody"):
        s = self.style
        self.notes.append(Note(time, part, s.melody, s.midi(degree) + s.lift, length))

    def chord(self, time, root, beat):
        if self.changes and abs(self.changes[-1][0] - time) < 1e-6:
            self.changes[-1] = (time, root, beat)
        elif not self.changes or self.changes[-1][1] != root:
            self.changes.append((time, root, beat))

    # The chords under the tune: pads held, guitar strummed, or harp arpeggios; a bass on the root.
    def accompany(self):
        s = self.style
        self.changes.sort(key=lambda c: c[0])
        for i, (start, root, beat) in enumerate(self.changes):
            end = self.changes[i + 1][0] if i + 1 < len(self.changes) else self.end
            if end - start < 0.05:
                continue
            degrees = [root, root + 2, root + 4]
            tones = sorted(_fold(s.midi(d), 55, 67) for d in degrees)
            if s.chords == "pad":
                t = start
                while t < end - 0.05:
                    piece = min(end - t, BANK_LENGTH["pad"] - RELEASE["pad"] - 0.2)
                    for tone in tones:
                        self.notes.append(Note(t, "chord", "pad", tone, piece))
                    t += piece
            elif s.chords == "guitar":
                step = beat * (2 if s.meter == 4 else 1)
                strums = _times(start + (beat if s.meter == 3 else 0), end, step)
                voicing = [_fold(s.midi(root), 48, 55)] + tones
                for k, t in enumerate(strums):
                    ring = min((strums[k + 1] if k + 1 < len(strums) else end) - t, 2.0)
                    for j, tone in enumerate(voicing):
                        self.notes.append(Note(t + 0.022 * j, "chord", "guitar", tone, ring))
            else:
                pattern = [0, 1, 2, 3, 2, 1]
                low = sorted(_fold(s.midi(d), 48, 60) for d in degrees)
                up = low + [low[0] + 12]
                for k, t in enumerate(_times(start, end, beat / 2)):
                    self.notes.append(Note(t, "chord", "harp", up[pattern[k % len(pattern)]], min(1.2, end - t)))
            bass = _fold(s.midi(root), 36, 48)
            fifth = _fold(s.midi(root + 4), 36, 50)
            for k, t in enumerate(_times(start, end, beat * (2 if s.meter == 4 else 3))):
                self.notes.append(Note(t, "bass", "bass", bass if k % 2 == 0 else fifth,
                                       min(beat * 1.6, end - t)))

    def render(self, what: str) -> bytes:
        s = self.style
        self.accompany()
        self.notes = [n for n in self.notes if self.levels[n.part] > 0]
        needed = {}
        for n in self.notes:
            needed.setdefault(n.colour, set()).add(n.midi)
        banks = {c: render_bank(c, m, s.brightness, what) for c, m in needed.items()}
        music = pcm.silence(self.end)
        for n in sorted(self.notes, key=lambda n: n.time):
            sound = banks[n.colour][n.midi]
            if n.length + RELEASE[n.colour] < BANK_LENGTH[n.colour]:
                sound = pcm.cut(sound, n.length, RELEASE[n.colour])
            pcm.add(music, sound, n.time, self.levels[n.part])
        music = pcm.sox(["-", "-", "reverb", str(s.room), "50", "90"], bytes(music), what=what)
        music = music[: len(music) - len(music) % pcm.WIDTH]
        if self.sung_spans:
            # The band steps forward whenever the voice rests, as a backing track does.
            points = []
            for start, end in self.sung_spans:
                points += [(start - 0.3, GAP_GAIN), (start - 0.05, 1.0), (end + 0.1, 1.0), (end + 0.4, GAP_GAIN)]
            music = pcm.envelope_gain(music, points)
        mix = bytearray(music)
        if self.voice:
            sung = pcm.silence(self.end)
            for t, chunk in self.voice:
                pcm.add(sung, chunk, t, VOICE_GAIN)
            pcm.add(mix, pcm.tame(bytes(sung), what), 0.0)
        return pcm.fade(mix, fade_in=0.02, fade_out=FADE, steps=400)


def _fold(midi: int, low: int, high: int) -> int:
    while midi < low:
        midi += 12
    while midi >= high:
        midi -= 12
    return midi


def _times(start: float, end: float, step: float):
    out, t = [], start
    while t < end - 0.05:
        out.append(t)
        t += step
    return out


# ---- songs ----

def _cadences(times):
    """Which lines end a musical sentence (on the tonic) and which pause halfway (on the
    dominant): a long gap closes a verse."""
    n = len(times)
    gaps = [b - a for a, b in zip(times, times[1:])]
    usual = sorted(gaps)[len(gaps) // 2] if gaps else 0
    out, in_verse = [], 0
    for i in range(n):
        closing = i == n - 1 or gaps[i] >= 1.6 * usual
        out.append("end" if closing or in_verse % 2 == 1 else "half")
        in_verse = 0 if closing else in_verse + 1
    return out


def is_instrumental(lines) -> bool:
    return len(lines) == 1 and lines[0][1].strip().upper() == "SIN KARAOKE"


class _Singer:
    """Sings lines, once per distinct (words, notes, speed)."""

    def __init__(self, what):
        self.what = what
        self.cache = {}

    def __call__(self, words, notes, rate):
        k = (tuple(words), tuple(notes), int(rate))
        if k not in self.cache:
            self.cache[k] = voice.sing(words, notes, int(rate), self.what)
        return self.cache[k]


def _sing_line(sing, score, words, degrees, t, room, beat, rate, coarsest=1.0):
    """Places one sung line at time t within `room` seconds; returns the words' onsets and
    lengths."""
    s = score.style
    notes = [s.midi(d) for d in degrees]
    for _ in range(8):
        chunks = sing(words, notes, rate)
        lengths = [pcm.duration(c) for c in chunks]
        onsets = layout(lengths, room, beat, coarsest) if chunks else []
        if onsets is not None:
            break
        needed = (sum(lengths) + 0.025 * len(lengths)) / max(0.5, room - LINE_MARGIN)
        if rate >= MAX_SING_RATE:
            break
        rate = min(MAX_SING_RATE, rate * max(1.1, needed * 1.02))
    if onsets is None:  # cannot fit even when fast: pack the words and cut what is left over
        onsets, t_end = [0.0], room - LINE_MARGIN
        for d in lengths[:-1]:
            onsets.append(onsets[-1] + d + 0.02)
        chunks = [c[: pcm.samples(max(0.0, t_end - o)) * pcm.WIDTH] for c, o in zip(chunks, onsets)]
        chunks = [pcm.fade(c, fade_out=0.03) for c in chunks]
        lengths = [pcm.duration(c) for c in chunks]
    if not chunks:  # nothing came out to sing: the instrument plays the line alone
        return [k * beat for k in range(len(words))], [beat] * len(words)
    for o, c in zip(onsets, chunks):
        score.voice.append((t + o, c))
    if len(chunks) != len(words):
        # Sung in one piece: spread the notes over it.
        total = lengths[0]
        onsets = [total * i / len(words) for i in range(len(words))]
        lengths = [total / len(words)] * len(words)
    return onsets, lengths


def _place_phrase(score, t, degrees, chords, onsets, lengths, beat, part="melody"):
    for i, d in enumerate(degrees):
        nxt = onsets[i + 1] if i + 1 < len(onsets) else onsets[i] + max(lengths[i], beat)
        score.melody(t + onsets[i], d, max(0.25, nxt - onsets[i] + 0.1), part)
        if i == 0 or chords[i] != chords[i - 1]:
            score.chord(t + onsets[i], chords[i], beat)


def _echo(score, t, degrees, end_offset, room, beat):
    """A short instrumental answer in the gap after a sung line."""
    step = beat / 2 if room < 4 * beat else beat
    first = math.ceil((end_offset + step) / step - 1e-6) * step
    last = room - LINE_MARGIN - 0.35
    echo = degrees[-min(4, len(degrees)):] if len(degrees) > 1 else degrees * 2
    k = 0
    while k < len(echo) and first + k * step <= last:
        score.melody(t + first + k * step, echo[k], step * 1.5, "fill")
        k += 1


def compose(key: str, lines, what: str, free_timing: bool = False, instrumental: bool = False,
            rate: int = SING_RATE) -> Score:
    """The score of a song: lines are (time, text); with free_timing the times are ignored and each
    line follows the last (a sung prayer)."""
    rng = random.Random(seed(key))
    times = [t for t, _ in lines]
    gaps = [b - a for a, b in zip(times, times[1:])]
    style = choose_style(rng, gaps, instrumental)
    if free_timing:
        style.beat = 60.0 / rng.randint(70, 84)
    score = Score(style, SOLO_LEVELS if instrumental else LEVELS)
    if instrumental:
        _compose_instrumental(rng, score)
        return score
    sing = _Singer(what)
    cadences = _cadences(times) if not free_timing else ["half" if i % 2 == 0 and i < len(lines) - 1 else "end"
                                                           for i in range(len(lines))]
    melodies = {}
    previous = 0
    t = times[0] if not free_timing else 2 * style.meter * style.beat
    first_time = t
    first_phrase = None
    for i, (_, text) in enumerate(lines):
        words = voice.sung_syllables(text)
        last_line = i == len(lines) - 1
        if free_timing:
            room = 60.0
        else:
            t = times[i]
            room = times[i + 1] - t if not last_line else 60.0
        beat = room / max(1, round(room / style.beat)) if not last_line and not free_timing else style.beat
        if not words:
            score.voice_ends.append(t)
            score.onsets.append([])
            continue
        name = (" ".join(words).lower(), cadences[i])
        if name not in melodies:
            melodies[name] = phrase(rng, style, len(words), cadences[i], previous)
        degrees, chords = melodies[name]
        first_phrase = first_phrase or degrees
        onsets, lengths = _sing_line(sing, score, words, degrees, t, room, beat, rate,
                                     0.5 if free_timing else 1.0)
        _place_phrase(score, t, degrees, chords, onsets, lengths, beat)
        score.onsets.append([t + o for o in onsets])
        end_offset = onsets[-1] + lengths[-1]
        score.voice_ends.append(t + end_offset)
        score.sung_spans.append((t, t + end_offset))
        previous = degrees[-1]
        if free_timing:  # the next line after a rest of most of a beat
            t = t + math.ceil((end_offset + 0.75 * style.beat) / style.beat - 1e-6) * style.beat
        elif not last_line:
            _echo(score, t, degrees, end_offset, room, beat)
            if room - end_offset >= 2.2 * style.meter * beat and chords[-1] == 0:
                score.chord(t + room - style.meter * beat, 4, beat)
    _intro(score, first_time, first_phrase or [0])
    end_voice = max(score.voice_ends) if score.voice_ends else first_time
    s = style
    close = math.ceil((end_voice + 0.1) / (s.beat / 2)) * (s.beat / 2)
    score.chord(close, 0, s.beat)
    score.melody(close, _nearest(s, previous, 0), TAIL, "fill")
    score.end = end_voice + TAIL
    return score


def _nearest(style, previous, pc):
    options = [d for d in range(style.low, style.high + 1) if d % 7 == pc] or [0]
    return min(options, key=lambda d: abs(d - previous))


def _intro(score, first_time, degrees):
    """Chords from the start and the first line's tune played before it is sung."""
    s = score.style
    if first_time < 0.3:
        return
    beats = max(1, round(first_time / s.beat))
    beat = first_time / beats
    intro = [(0.0, 0, beat)]
    if beats >= 2 * s.meter:
        intro.append((first_time - s.meter * beat, 4, beat))
    score.changes = intro + score.changes
    k = min(len(degrees), beats - 2)
    if k >= 2:
        start = first_time - (k + 1) * beat
        for i in range(k):
            score.melody(start + i * beat, degrees[i], beat * 1.2, "fill")


def _compose_instrumental(rng, score):
    """An eight-phrase tune of two bars a phrase (AB AC DE AC), played three times."""
    s = score.style
    plan = [("a", "half"), ("b", "end"), ("a", "half"), ("c", "end"),
            ("d", "half"), ("e", "end"), ("a", "half"), ("c", "end")]
    tunes, previous = {}, 0
    for name, kind in plan:
        if name not in tunes:
            rhythm = rng.choice(RHYTHMS[s.meter])
            degrees, chords = phrase(rng, s, len(rhythm), kind, previous)
            tunes[name] = (rhythm, degrees, chords)
            previous = degrees[-1]
    bar = s.meter * s.beat
    t = bar  # one bar of chords first
    score.chord(0.0, 0, s.beat)
    for _ in range(3):
        for name, _ in plan:
            rhythm, degrees, chords = tunes[name]
            onsets = [sum(rhythm[:i]) * s.beat for i in range(len(rhythm))]
            lengths = [r * s.beat for r in rhythm]
            _place_phrase(score, t, degrees, chords, onsets, lengths, s.beat)
            t += 2 * bar
    score.chord(t, 0, s.beat)
    score.melody(t, _nearest(s, tunes["c"][1][-1], 0), TAIL, "melody")
    score.voice_ends.append(t)
    score.end = t + TAIL + 1.0


def song(key: str, lines, what: str):
    """The song's recording (a buffer of content_audio_pcm) and, per line, when each of its
    syllables is sung (seconds; none for an instrumental)."""
    score = compose(key, lines, what, instrumental=is_instrumental(lines))
    return score.render(what), score.onsets


def sung_prayer(key: str, text: str, what: str):
    """A prayer sung line after line, slowly, over its own tune; and [(seconds, line)], when each
    sung line starts."""
    lines = [line for line in text.split("\n") if voice.sung_syllables(line)]
    score = compose(key, [(0.0, line) for line in lines], what, free_timing=True, rate=PRAYER_SING_RATE)
    return score.render(what), [(onsets[0], line) for onsets, line in zip(score.onsets, lines) if onsets]


def under(key: str, speech: bytes, lead: float, what: str) -> bytes:
    """Speech over a very quiet, slowly changing pad."""
    rng = random.Random(seed(key))
    style = choose_style(rng, [], instrumental=False)
    style.chords, style.beat, style.meter = "pad", 60.0 / rng.randint(60, 72), 4
    score = Score(style, UNDER_LEVELS)
    score.voice.append((lead, speech))
    score.end = lead + pcm.duration(speech) + TAIL
    bar = style.meter * style.beat
    progression = rng.choice([[0, 3, 0, 4], [0, 5, 3, 4], [0, 3, 5, 4], [0, 4, 5, 3]])
    for k, t in enumerate(_times(0.0, score.end, 2 * bar)):
        score.chord(t, progression[k % len(progression)] if t + 2 * bar < score.end else 0, style.beat)
    return score.render(what)
