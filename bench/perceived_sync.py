#!/usr/bin/env python3
"""Read-along as a person perceives it: the real app in a real window (a private Xvfb with
openbox) plays a karaoke song with word times, a story with sentence times and a prayer through
a private PulseAudio's null sink, while the sink's monitor is recorded. For every word and line
it compares the moment the sound is heard with the moment the picture shows it lit.

  bench/perceived_sync.py [--app build/default/cantaluz] [--assets build/assets]
                          [--runs 5,16,40,stall] [--keep DIR]

Heard: each word's voice onset is found in the recording (tools/voice_onsets.py, the content
build's own finder) and the same finder's onset in the clip itself is taken off, so that what is
measured is when the clip's time of the word sounded, whatever the voice's own lead or lag. The
recording's clock is the monotonic clock of this script's reads of `parec` (the earliest of
read time less the samples read so far), plus the sink's configured latency as PulseAudio
reports it (the null sink takes the sound ahead of playing it, and the monitor gets it when it
is taken).

Seen: the app's script driver writes, with `lit-log`, the monotonic time at which each drawn
frame first shows a label's highlight changed (after the window's picture has been handed to X).

Offsets are signed: negative, the picture is early. The runs: frames every 5, 16 and 40 ms (the
script driver's `sleep` at that fixed frame time, paced by the wall clock), and frames every 16
ms with one 500 ms stall of the main thread in each piece (`stall 0.5`): the words due while the
app is stalled can only be shown when it draws again and are counted apart.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path


ROOT = Path(__file__).resolve().parents[1]
sys.path.insert(0, str(ROOT / "tools"))
import voice_onsets as vo  # noqa: E402

REC_RATE = 44100
EARLY_GOAL, LATE_GOAL = -0.020, 0.040
STALL_AT, STALL = 8.0, 0.5  # seconds into each piece's playing, and how long


def stamp(s: str) -> float:
    m, sec = s.split(":")
    return int(m) * 60 + float(sec)


def karaoke_words(lrc: Path):
    """[(line time, [(word time, word), ...]), ...] of an enhanced LRC."""
    lines = []
    for raw in lrc.read_text(encoding="utf-8").splitlines():
        m = re.match(r"\[(\d+:\d+(?:\.\d+)?)\](.*)", raw)
        if not m:
            continue
        words = [(stamp(t), w) for t, w in re.findall(r"<(\d+:\d+(?:\.\d+)?)>\s*([^<]+?)\s*(?=<|$)", m.group(2))]
        if words:
            lines.append((stamp(m.group(1)), words))
    return lines


def sentences(times: Path):
    out = []
    for raw in times.read_text(encoding="utf-8").splitlines():
        m = re.match(r"\[(\d+:\d+(?:\.\d+)?)\]\s*(.*)", raw)
        if m:
            out.append((stamp(m.group(1)), " ".join(m.group(2).split())))
    return out


def lit_events(path: Path):
    """[(seconds, highlighted text), ...] of a lit-log, the empty ones left out."""
    out = []
    if path.exists():
        for raw in path.read_text(encoding="utf-8").splitlines():
            parts = raw.split("\t")
            if len(parts) == 3 and parts[2].strip():
                out.append((float(parts[0]), " ".join(parts[2].split())))
    return out


def shown_karaoke(events, lines):
    """[(kind, clip time, shown at)]: each word (and each line, at its first word) with the
    first frame that showed it lit."""
    out, line, lit = [], -1, 0
    for at, text in events:
        words = text.split()
        n = len(words)
        if 0 <= line < len(lines) and n > lit and [w for _, w in lines[line][1][:n]] == words:
            start = lit
        else:
            j = next((j for j in range(line + 1, len(lines)) if [w for _, w in lines[j][1][:n]] == words), None)
            if j is None:
                continue
            line, start = j, 0
        for k in range(start, n):
            out.append(("word", lines[line][1][k][0], at))
            if k == 0:
                out.append(("line", lines[line][0], at))
        lit = max(lit, n) if start else n
    return out


def shown_sentences(events, entries):
    out, at_entry = [], -1
    for at, text in events:
        j = next((j for j in range(at_entry + 1, len(entries))
                  if text.startswith(entries[j][1]) or entries[j][1].startswith(text)), None)
        if j is None:
            continue
        at_entry = j
        out.append(("line", entries[j][0], at))
    return out


class Recorder:
    """`parec` of the sink's monitor, read as it comes with the time of every read."""

    def __init__(self, env, device):
        self.proc = subprocess.Popen(["parec", "-d", device, "--format=s16le", f"--rate={REC_RATE}",
                                      "--channels=1", "--latency-msec=5", "--raw"],
                                     stdout=subprocess.PIPE, env=env)
        self.chunks, self.reads, self.frames = [], [], 0
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        fd = self.proc.stdout.fileno()
        pending = b""
        while True:
            b = os.read(fd, 4096)
            now = time.monotonic()
            if not b:
                break
            b = pending + b
            whole = len(b) // 2 * 2
            pending = b[whole:]
            self.chunks.append(b[:whole])
            self.frames += whole // 2
            self.reads.append((now, self.frames))

    def stop(self):
        self.proc.send_signal(signal.SIGINT)
        try:
            self.proc.wait(5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        self.thread.join(5)
        return b"".join(self.chunks), vo.recording_clock(self.reads, REC_RATE)


def sink_latency(env):
    """The null sink's configured latency, seconds, or None: how long after its monitor gets a
    sound PulseAudio counts it played (a click written with pa_simple and timed with its
    pa_simple_get_latency is found in the monitor's recording this much earlier, within the
    onset finder's 5 ms frame; the latency of the moment only ranges from 0 to it)."""
    r = subprocess.run(["pactl", "list", "sinks"], capture_output=True, text=True, env=env)
    m = re.search(r"Latency: \d+ usec, configured (\d+) usec", r.stdout)
    return int(m.group(1)) / 1e6 if m else None


SCRIPT = """wait 1.5
tap tag:Level1
wait 1.5
tap @MenuSceneController.containerMenuItems#0
wait 3
lit-log {dir}/karaoke.tsv
tap click:clickPlay
{play}
screenshot {dir}/karaoke.png
tap click:clickStop
wait 0.5
key Escape
wait 2
tap @MenuSceneController.containerMenuItems#2
wait 3
tap @CuentosSceneController.containerCuentoItems#0
wait 1.5
lit-log {dir}/story.tsv
tap Cuento/Player/Play
{play}
screenshot {dir}/story.png
tap Cuento/Close
wait 0.5
key Escape
wait 2
tap @MenuSceneController.containerMenuItems#3
wait 3
tap @OracionesSceneController.containerSongItems#0
wait 1.5
lit-log {dir}/prayer.tsv
tap Oracion/Player/Play
{play}
tap Oracion/Close
wait 0.5
quit
"""


def run_app(args, env, work: Path, frame: float, stall: bool, seconds: float):
    play = f"sleep {seconds}" if not stall else f"sleep {STALL_AT}\nstall {STALL}\nsleep {seconds - STALL_AT - STALL}"
    script = work / "run.txt"
    script.write_text(SCRIPT.format(dir=work, play=play))
    for f in ("karaoke.tsv", "story.tsv", "prayer.tsv"):
        (work / f).unlink(missing_ok=True)
    rec = Recorder(env, "cantaluz_bench.monitor")
    latencies = []
    app = subprocess.Popen([args.app, "--window", "1024x768", "--fixed-dt", f"{frame:g}", "--script", str(script),
                            "--assets", str(args.assets), "--data-dir", str(work / "data")],
                           env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    while app.poll() is None:
        time.sleep(1)
        if (lat := sink_latency(env)) is not None:
            latencies.append(lat)
    log = app.stdout.read()
    samples, clock = rec.stop()
    if app.returncode != 0:
        sys.exit(f"perceived_sync: the app's run failed ({app.returncode}):\n{log[-3000:]}")
    clips = re.findall(r"Cargando clip: (\S+)", log)
    return samples, clock, (vo.summary(latencies)[1] if latencies else 0.0), clips


def measure(args, env, work: Path, frame: float, stall: bool, seconds: float):
    samples, clock, sink, clips = run_app(args, env, work, frame, stall, seconds)
    wav = work / "recording.wav"
    vo.write_wav(wav, samples, REC_RATE)
    rec_levels = vo.band_levels(wav)
    heard_zero = clock + sink  # the monotonic time at which the recording's first sample is heard
    pieces = [("karaoke", "KaraokeSongs/"), ("story", "Cuentos/"), ("prayer", "OracionesSongs/")]
    results, searched_from = [], 0.0
    for piece, folder in pieces:
        clip = next((c for c in clips if c.startswith(folder)), None)
        if not clip:
            sys.exit(f"perceived_sync: the run played no clip of {folder}")
        base = Path(args.assets) / clip
        clip_levels = vo.band_levels(base.with_suffix(".ogg"))
        events = lit_events(work / f"{piece}.tsv")
        if piece == "karaoke":
            shown = shown_karaoke(events, karaoke_words(base.with_suffix(".lrc")))
        else:
            shown = shown_sentences(events, sentences(base.with_suffix(".times")))
        # Where the clip's start sounds in the recording: near the first lit frame's moment, less
        # the clip time it showed.
        start_guess = min((at - heard_zero - t for _, t, at in shown), default=None)
        if start_guess is None:
            continue
        lo = max(searched_from, start_guess - 2.0)
        hi = int((start_guess + 2.0 + 16) * vo.PER_SECOND)
        found = vo.offset_in(rec_levels[int(lo * vo.PER_SECOND): hi], clip_levels)
        if found is None:
            continue
        clip_at = lo + found  # recording seconds of the clip's 0
        searched_from = clip_at
        # The words due about the stall (the clip's 0 sounds about when Play is tapped).
        stall_from = (clip_at + STALL_AT - 0.1, clip_at + STALL_AT + STALL + 0.1) if stall else None
        for kind, t, at in shown:
            f = vo.onset(clip_levels, t)
            if f is None:
                continue
            r = vo.onset(rec_levels, clip_at + f)
            if r is None:
                continue
            heard = heard_zero + r - (f - t)
            during = stall_from is not None and stall_from[0] <= r <= stall_from[1]
            results.append((piece, kind, t, at - heard, during))
    return results, sink


def table(rows):
    print(f"{'frames':<22} {'what':<7} {'n':>4} {'median':>8} {'earliest':>9} {'latest':>8}  in goal")
    for name, results in rows:
        for kind, label in (("word", "words"), ("line", "lines")):
            xs = [o for _, k, _, o, during in results if k == kind and not during]
            n, med, lo, hi = vo.summary(xs)
            ok = sum(EARLY_GOAL <= x <= LATE_GOAL for x in xs)
            print(f"{name:<22} {label:<7} {n:>4} {med * 1000:>+7.1f}ms {lo * 1000:>+8.1f}ms {hi * 1000:>+7.1f}ms  {ok}/{n}")
            during = [o for _, k, _, o, d in results if k == kind and d]
            if during:
                print(f"{'':<22} {'':<7} {len(during):>4} due in the stall: latest {max(during) * 1000:+.1f} ms")


def main() -> int:
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    p.add_argument("--app", default=str(ROOT / "build/default/cantaluz"))
    p.add_argument("--assets", default=str(ROOT / "build/assets"))
    p.add_argument("--runs", default="5,16,40,stall")
    p.add_argument("--seconds", type=float, default=22.0, help="of each piece played")
    p.add_argument("--keep", help="a folder to keep the recordings, lit-logs and offsets in")
    args = p.parse_args()
    for tool in ("Xvfb", "openbox", "pulseaudio", "pactl", "parec", "ffmpeg"):
        if not shutil.which(tool):
            sys.exit(f"perceived_sync: {tool} is missing (tools/setup.sh installs it)")
    work = Path(tempfile.mkdtemp(prefix="perceived_sync."))
    procs = []
    try:
        env = {k: v for k, v in os.environ.items() if not k.startswith(("SDL_", "PULSE_"))}
        env.update(XDG_RUNTIME_DIR=str(work / "run"), HOME=str(work / "home"), XDG_CONFIG_HOME=str(work / "config"))
        for d in ("run", "home", "config"):
            (work / d).mkdir(mode=0o700)
        r, w = os.pipe()
        procs.append(subprocess.Popen(["Xvfb", "-displayfd", str(w), "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                      pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        os.close(w)
        with os.fdopen(r) as f:
            display = f.readline().strip()
        if not display:
            sys.exit("perceived_sync: Xvfb did not start")
        env["DISPLAY"] = f":{display}"
        procs.append(subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        procs.append(subprocess.Popen(["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
                                       "--load=module-null-sink sink_name=cantaluz_bench rate=44100",
                                       "--load=module-native-protocol-unix"],
                                      env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        for _ in range(100):
            if subprocess.run(["pactl", "info"], env=env, capture_output=True).returncode == 0:
                break
            time.sleep(0.05)
        else:
            sys.exit("perceived_sync: pulseaudio did not start")
        rows = []
        for run in args.runs.split(","):
            stall = run == "stall"
            frame = 0.016 if stall else float(run) / 1000
            results, sink = measure(args, env, work, frame, stall, args.seconds)
            name = "16 ms, 500 ms stall" if stall else f"every {run} ms"
            rows.append((name, results))
            print(f"{name}: sink latency {sink * 1000:.1f} ms, {len(results)} words and lines measured", file=sys.stderr)
            if args.keep:
                keep = Path(args.keep) / run
                keep.mkdir(parents=True, exist_ok=True)
                for f in ("karaoke.tsv", "story.tsv", "prayer.tsv", "recording.wav", "karaoke.png", "story.png"):
                    if (work / f).exists():
                        shutil.copy(work / f, keep / f)
                with open(keep / "offsets.tsv", "w") as f:
                    for piece, kind, t, o, during in results:
                        f.write(f"{piece}\t{kind}\t{t:.2f}\t{o * 1000:+.1f}\t{'stall' if during else ''}\n")
        print(f"Read-along as heard and seen (goal: {EARLY_GOAL * 1000:+.0f} to {LATE_GOAL * 1000:+.0f} ms; "
              "negative: the picture early)")
        table(rows)
    finally:
        for proc in reversed(procs):
            proc.terminate()
            try:
                proc.wait(5)
            except subprocess.TimeoutExpired:
                proc.kill()
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
