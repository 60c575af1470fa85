"""Where a voice starts in a recording, and when a recording's samples sounded: what
bench/perceived_sync.py needs to compare the lit words on screen with the sound as it is heard.

The onset finder is the content build's own (tests/content/audio_test.py checks the made
recordings with it): the level of the band over 1.8 kHz, where the music is quiet and the voice
loud, in 5 ms frames; the voice starts where that level first comes within 20 dB of its peak of
the next 0.2 s, 10 dB at least over the quietest of the 0.1 s before.
"""

import array
import math
import subprocess
import warnings
import wave
from pathlib import Path

with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)
    try:
        import audioop
    except ImportError:  # Python 3.13 and later
        audioop = None

FRAME = 0.005  # seconds of one level frame
RATE = 16000   # the rate the levels are measured at
PER_SECOND = round(1 / FRAME)


def _rms(pcm: bytes) -> float:
    if audioop:
        return audioop.rms(pcm, 2)
    a = array.array("h", pcm)
    return math.sqrt(sum(x * x for x in a) / len(a)) if a else 0.0


def band_levels(path: Path):
    """The voice band's level (dBFS) of a sound file, one a frame."""
    r = subprocess.run(["ffmpeg", "-v", "error", "-i", str(path), "-af", "highpass=f=1800,highpass=f=1800",
                        "-ac", "1", "-ar", str(RATE), "-f", "s16le", "-"], capture_output=True, check=True)
    raw, n = r.stdout, int(RATE * FRAME) * 2
    return [20 * math.log10(max(1, _rms(raw[i:i + n])) / 32768) for i in range(0, len(raw) - n + 1, n)]


def onset(levels, t: float):
    """Seconds at which the voice nearest `t` starts (from 40 ms before it to 150 ms after), or
    None where no voice starts there."""
    i0 = int(round(t * PER_SECOND))
    before = levels[max(0, i0 - PER_SECOND // 10): max(1, i0 - 1)]
    after = levels[max(0, i0 - 6): i0 + PER_SECOND // 5]
    if len(after) == 0:
        return None
    floor = min(before, default=-120.0)
    peak = max(after)
    if peak - floor < 15:
        return None
    level = max(floor + 10, peak - 20)
    for i in range(max(0, i0 - 8), min(len(levels), i0 + 30)):
        if levels[i] >= level:
            return i * FRAME
    return None


def offset_in(recording_levels, clip_levels, clip_seconds: float = 15.0):
    """Seconds into the recording at which the clip's start sounds: where the first
    `clip_seconds` of the clip's voice band (in 10 ms steps, as decibels) match the recording's
    best (normalised correlation); None when the recording is shorter than that."""
    def steps(levels):
        return [max(levels[i], levels[i + 1]) for i in range(0, len(levels) - 1, 2)]

    rec = steps(recording_levels)
    clip = steps(clip_levels[: int(clip_seconds * PER_SECOND)])
    if not clip or len(rec) < len(clip):
        return None
    mean = sum(clip) / len(clip)
    clip = [c - mean for c in clip]
    best, best_at = -math.inf, 0
    for lag in range(len(rec) - len(clip) + 1):
        window = rec[lag: lag + len(clip)]
        m = sum(window) / len(window)
        dot = sum(c * (x - m) for c, x in zip(clip, window))
        norm = math.sqrt(sum((x - m) ** 2 for x in window)) or 1e-9
        if dot / norm > best:
            best, best_at = dot / norm, lag
    return best_at * 2 * FRAME


def recording_clock(reads, rate: int):
    """A recording's first sample's time on the reader's clock, from its reads: (clock seconds
    when a read returned, frames read so far). A read returns only after its samples exist, and
    sometimes late: the earliest of (time - frames / rate) is the closest to the truth."""
    return min(t - frames / rate for t, frames in reads)


def write_wav(path: Path, pcm: bytes, rate: int):
    """Writes mono 16-bit little-endian samples."""
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm)


def summary(offsets):
    """(count, median, earliest, latest) of signed offsets; the median of an even count is the
    mean of the middle two."""
    xs = sorted(offsets)
    if not xs:
        return 0, math.nan, math.nan, math.nan
    mid = len(xs) // 2
    median = xs[mid] if len(xs) % 2 else (xs[mid - 1] + xs[mid]) / 2
    return len(xs), median, xs[0], xs[-1]
