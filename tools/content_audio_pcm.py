"""Sample buffers of the recordings, and the final loudness measure and OGG encoding.

Recordings are assembled at RATE as mono signed 32-bit little-endian PCM, with UNIT as the
nominal full scale, which leaves 18 dB of headroom for summing notes. The heavy sample work is
done by audioop (C code in the standard library of Python 3.11/3.12), sox and ffmpeg, so no
Python loop ever runs per sample.
"""

import math
import re
import subprocess
import sys
import warnings

with warnings.catch_warnings():
    warnings.simplefilter("ignore", DeprecationWarning)
    try:
        import audioop
    except ImportError:  # Python 3.13 dropped it
        sys.exit("content_audio: needs Python 3.11 or 3.12 (the audioop module)")

RATE = 22050
WIDTH = 4
UNIT = 1 << 28
OUT_RATE = 44100
LOUDNESS = -16.0  # LUFS, every recording
# Ceilings of the limiter for the quality options used: decoded Vorbis overshoots its input's
# peaks, by up to 2.5 dB at the low bitrate of the narrations.
CEILING = {"music": 0.75, "speech": 0.63}
DECODED_PEAK = -0.5  # dBFS: a file that would peak higher once decoded is made again


def samples(seconds: float) -> int:
    return max(0, int(round(seconds * RATE)))


def silence(seconds: float) -> bytearray:
    return bytearray(samples(seconds) * WIDTH)


def duration(pcm) -> float:
    return len(pcm) / WIDTH / RATE


def add(track: bytearray, frag, at: float, gain: float = 1.0):
    """Mixes frag into track starting at `at` seconds; whatever falls past the end is dropped."""
    start = samples(at) * WIDTH
    if start >= len(track) or not frag:
        return
    frag = frag[: len(track) - start]
    if gain != 1.0:
        frag = audioop.mul(frag, WIDTH, gain)
    end = start + len(frag)
    track[start:end] = audioop.add(bytes(track[start:end]), frag, WIDTH)


def scaled(frag, gain: float) -> bytes:
    return audioop.mul(frag, WIDTH, gain)


def _ramp(frag, up: bool, steps: int) -> bytes:
    # A raised-cosine ramp in small constant steps: audioop only scales by a constant.
    n = len(frag) // WIDTH
    if n == 0:
        return bytes(frag)
    steps = max(1, min(steps, n))
    out = []
    for i in range(steps):
        a, b = i * n // steps, (i + 1) * n // steps
        x = (i + 0.5) / steps
        g = 0.5 - 0.5 * math.cos(math.pi * (x if up else 1.0 - x))
        out.append(audioop.mul(frag[a * WIDTH: b * WIDTH], WIDTH, g))
    return b"".join(out)


def fade(frag, fade_in: float = 0.0, fade_out: float = 0.0, steps: int = 96) -> bytes:
    frag = bytes(frag)
    n_in, n_out = samples(fade_in) * WIDTH, samples(fade_out) * WIDTH
    n_in, n_out = min(n_in, len(frag)), min(n_out, len(frag))
    if n_in:
        frag = _ramp(frag[:n_in], True, steps) + frag[n_in:]
    if n_out:
        frag = frag[: len(frag) - n_out] + _ramp(frag[len(frag) - n_out:], False, steps)
    return frag


def cut(frag, length: float, release: float) -> bytes:
    """The first `length` seconds of a note, then a fade over `release` more seconds."""
    n = samples(length + release) * WIDTH
    return fade(frag[:n], fade_out=min(release, duration(frag[:n])))


def envelope_gain(frag, points, step: float = 0.01) -> bytes:
    """frag scaled by a gain that moves in straight lines between points [(seconds, gain)], held
    before the first and after the last."""
    frag = bytes(frag)
    n = len(frag) // WIDTH
    out, pos = [], 0
    points = sorted(points)
    for (t0, g0), (t1, g1) in zip([(0.0, points[0][1])] + points, points + [(n / RATE, points[-1][1])]):
        a, b = min(n, samples(t0)), min(n, samples(t1))
        if b <= pos:
            continue
        a = max(a, pos)
        if g0 == g1 or b - a < samples(step):
            out.append(audioop.mul(frag[a * WIDTH: b * WIDTH], WIDTH, (g0 + g1) / 2 if g0 != g1 else g0))
        else:
            k = samples(step)
            for c in range(a, b, k):
                x = (c + k / 2 - samples(t0)) / max(1, samples(t1) - samples(t0))
                out.append(audioop.mul(frag[c * WIDTH: min(b, c + k) * WIDTH], WIDTH, g0 + (g1 - g0) * x))
        pos = b
    out.append(frag[pos * WIDTH:])
    return b"".join(out)


def from_pcm16(frag16, rate: int) -> bytes:
    """16-bit PCM (espeak-ng's output) at `rate`, as a buffer of this module at UNIT scale."""
    if rate != RATE:
        frag16, _ = audioop.ratecv(frag16, 2, 1, rate, RATE, None)
    return audioop.mul(audioop.lin2lin(frag16, 2, WIDTH), WIDTH, UNIT / (1 << 31))


def envelope(frag, window: float = 0.005):
    """RMS per window, as fractions of UNIT."""
    step = samples(window) * WIDTH
    return [audioop.rms(frag[i:i + step], WIDTH) / UNIT for i in range(0, len(frag) - step + 1, step)]


RAW = ["-t", "raw", "-r", str(RATE), "-e", "signed", "-b", "32", "-L"]


def sox(args, data: bytes = b"", what: str = "sox") -> bytes:
    """Runs sox on raw PCM of this module: each "-" in args is a pipe (stdin, then stdout), "-n"
    the null input of a synthesis (whose channels are then left to sox)."""
    cmd = ["sox", "-V1"]
    for arg in args:
        cmd += RAW + (["-c", "1"] if "-n" not in args else []) + ["-"] if arg == "-" else [arg]
    result = subprocess.run(cmd, input=data, capture_output=True)
    if result.returncode != 0:
        raise RuntimeError(f"{what}: sox failed: {result.stderr.decode(errors='replace').strip()}")
    return result.stdout


RAW_INPUT = ["-f", "s32le", "-ar", str(RATE), "-ac", "1"]


def _limited(gain_db: float, ceiling: float) -> str:
    # Peaks pushed over the ceiling by the gain are held down by a look-ahead limiter, not clipped.
    return f"volume={gain_db:.2f}dB,aresample={OUT_RATE},alimiter=limit={ceiling}:attack=4:release=80:level=false"


def loudness(pcm: bytes, what: str, chain: str = "anull") -> float:
    """Integrated loudness (EBU R 128) in LUFS of pcm after the ffmpeg filters `chain`, or -70 for
    silence."""
    cmd = ["ffmpeg", "-nostdin", "-hide_banner", "-nostats", *RAW_INPUT, "-i", "pipe:0",
           "-af", f"{chain},ebur128=framelog=verbose", "-f", "null", "-"]
    result = subprocess.run(cmd, input=pcm, capture_output=True)
    text = result.stderr.decode(errors="replace")
    found = re.findall(r"I:\s+(-?[\d.]+|-inf) LUFS", text)
    if result.returncode != 0 or not found:
        raise RuntimeError(f"{what}: ffmpeg could not measure the loudness:\n{text[-800:]}")
    value = found[-1]
    return -70.0 if value == "-inf" else max(-70.0, float(value))


def rough_loudness(pcm: bytes) -> float:
    """Gated loudness like EBU R 128 but without its frequency weighting, in dB of full scale:
    quick, and close enough for a voice."""
    block, step = samples(0.4) * WIDTH, samples(0.1) * WIDTH
    powers = [(audioop.rms(pcm[i:i + block], WIDTH) / float(1 << 31)) ** 2
              for i in range(0, max(1, len(pcm) - block + 1), step)]
    powers = [p for p in powers if p > 1e-7]  # -70 dB
    if not powers:
        return -70.0
    gate = sum(powers) / len(powers) / 10  # -10 dB
    loud = [p for p in powers if p > gate]
    return 10 * math.log10(sum(loud) / len(loud))


def measure(pcm: bytes, what: str) -> float:
    """Integrated loudness in LUFS after ITU-R BS.1770 (as EBU R 128 uses it): sox applies the
    K-weighting filters, the gating is done here on 400 ms blocks. Within 0.2 dB of ffmpeg's
    ebur128, at a third of its cost."""
    weighted = sox(["-", "-", "highpass", "-2", "38", "0.5q", "treble", "4", "1681", "0.707q"], pcm, what)
    block, step = samples(0.4) * WIDTH, samples(0.1) * WIDTH
    full = float(1 << 31)
    powers = [(audioop.rms(weighted[i:i + block], WIDTH) / full) ** 2
              for i in range(0, max(1, len(weighted) - block + 1), step)]
    lufs = lambda p: -0.691 + 10 * math.log10(p)  # noqa: E731
    powers = [p for p in powers if p > 0 and lufs(p) > -70]
    if not powers:
        return -70.0
    gate = lufs(sum(powers) / len(powers)) - 10
    loud = [p for p in powers if lufs(p) > gate]
    return lufs(sum(loud) / len(loud))


def tame(voice: bytes, what: str) -> bytes:
    """The voice with its sharpest peaks held down, at the same scale.

    espeak-ng's pulses stand some 20 dB above its loudness. Limiting the voice on its own, before
    any music is mixed in, leaves the final limiter (which holds the music down with the voice)
    much less to do on the way to LOUDNESS.
    """
    boost = -25.0 - rough_loudness(voice)  # the limit is then 11 dB over the voice's level
    chain = f"volume={boost:.2f}dB,alimiter=limit=0.2:attack=3:release=80:level=false,volume={-boost:.2f}dB"
    cmd = ["ffmpeg", "-nostdin", "-v", "error", *RAW_INPUT, "-i", "pipe:0", "-af", chain, *RAW_INPUT, "pipe:1"]
    result = subprocess.run(cmd, input=voice, capture_output=True)
    if result.returncode != 0:
        raise RuntimeError(f"{what}: ffmpeg could not limit the voice: {result.stderr.decode(errors='replace').strip()}")
    out = result.stdout
    return out[: len(out) - len(out) % WIDTH]


def peak_db(pcm: bytes) -> float:
    peak = audioop.max(pcm, WIDTH) if pcm else 0
    return 20 * math.log10(peak / float(1 << 31)) if peak else -120.0


def decoded_peak(path, what: str) -> float:
    """The highest sample of an encoded file once decoded, in dBFS."""
    cmd = ["ffmpeg", "-nostdin", "-hide_banner", "-nostats", "-i", str(path), "-af",
           "astats=measure_perchannel=none:measure_overall=Peak_level", "-f", "null", "-"]
    result = subprocess.run(cmd, capture_output=True)
    found = re.findall(r"Peak level dB:\s*(-?[\d.]+|-inf)", result.stderr.decode(errors="replace"))
    if result.returncode != 0 or not found:
        raise RuntimeError(f"{what}: ffmpeg could not read back {path}")
    return -120.0 if found[-1] == "-inf" else float(found[-1])


def encode(pcm: bytes, dst, what: str, quality, ceiling: float):
    """Brings pcm to LOUDNESS and writes it to dst as OGG Vorbis at OUT_RATE.

    quality: ffmpeg's libvorbis options, e.g. ["-q:a", "0"]; ceiling: the limiter's, as a fraction
    of full scale. When the limiter has much to do it takes loudness off, more the more gain there
    is, so then the gain is found by measuring twice more after it. Decoded Vorbis can overshoot
    the ceiling by a few dB, so the file is read back and made again lower if it would clip.
    """
    gain = LOUDNESS - measure(pcm, what)
    if peak_db(pcm) + gain > 20 * math.log10(ceiling) + 1.5:
        level = loudness(pcm, what, _limited(gain, ceiling))
        if abs(level - LOUDNESS) > 0.2:
            step = LOUDNESS - level
            again = loudness(pcm, what, _limited(gain + step, ceiling))
            slope = (again - level) / step if step else 1.0
            gain += step + max(-4.0, min(4.0, (LOUDNESS - again) / max(0.3, slope)))
    for _ in range(3):
        cmd = ["ffmpeg", "-nostdin", "-v", "error", "-y", *RAW_INPUT, "-i", "pipe:0", "-af",
               _limited(gain, ceiling), "-ac", "1", "-ar", str(OUT_RATE), "-c:a", "libvorbis", *quality,
               "-f", "ogg", str(dst)]
        result = subprocess.run(cmd, input=pcm, capture_output=True)
        if result.returncode != 0:
            raise RuntimeError(f"{what}: ffmpeg could not encode: {result.stderr.decode(errors='replace').strip()}")
        peak = decoded_peak(dst, what)
        if peak <= DECODED_PEAK:
            return
        ceiling = max(0.0625, ceiling * 10 ** ((DECODED_PEAK - 0.4 - peak) / 20))
    raise RuntimeError(f"{what}: still peaks at {peak:.1f} dBFS once encoded")
