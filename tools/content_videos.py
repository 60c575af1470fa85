"""Videos of the content build: one narrated film per video of content/videos/videos.json, for the
content server (tools/content-server.sh), never packaged with the app.

  content/videos/videos.json  the film's title ("text" of the first entry with its file)
  content/videos/films.json   per film: its pictures (art under content/art/) and the lines read
  content/art/**.svg          the pictures, rasterized once at the size the camera needs
      ->  <out>/../content-server/<path of the entry>   (e.g. uploads/resources/s100/1000101/video.mp4)
      ->  <out>/../content-server/digests.json          each served film's size and SHA-256, by file

A film is 1280 x 720 H.264 at 24 frames a second with AAC sound at -16 LUFS and a Spanish subtitle
track (mov_text, language "spa") holding the spoken lines. Each picture is filmed in one or more
shots, wide and closer by turns, the camera gliding slowly towards the picture's focus (the point
its subject stands at) and never leaving the largest 16:9 window around it; shots crossfade. The title shows over the first shot while the voice reads it, then the voice (espeak-ng)
reads the film's lines over a gentle tune of its own (the songs' synthesizer); captions follow the
voice line by line.

A film shared by two levels is made once. Every film has a stamp, .stamps/films/<file> in the
assets folder: a digest of its title, lines, pictures (their SVG text) and this generator, so a
rebuild only remakes the films whose sources changed. x264 runs single-threaded with bit-exact
flags, so the same sources give the same bytes (and the same digest) on the same ffmpeg.
A real video dropped at content/videos/<file>.mp4 (the entry's file name) is served instead.
"""

import concurrent.futures
import hashlib
import json
import math
import os
import random
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import content_audio_music as music  # noqa: E402
import content_audio_pcm as pcm  # noqa: E402
import content_audio_voice as voice  # noqa: E402
from content_files import run  # noqa: E402

WIDTH, HEIGHT, FPS = 1280, 720, 24
ART_WIDTH = 1600  # the closest shot (zoom 1.2 of the 16:9 window) still has 1280 pixels to show
FONT = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf"
RATE = {1: 128, 2: 136, 3: 144}  # words a minute: slowest for the youngest
LEAD = 3.0  # seconds of music before the title is read
TITLE_PAUSE = 1.4
LINE_PAUSE = 1.1  # calm: time to look at the picture
TAIL = 4.5  # music after the last caption
CAPTION_HOLD = 1.0  # seconds a caption stays after its words
SHORTEST = 62.0  # a film shorter than this gets a longer musical ending
FADE = 1.2  # crossfade between shots
WIDE_ZOOM, CLOSE_ZOOM = 1.1, 1.2
COVER_ZOOM = 1.05  # a cover is drawn to its edges: the camera barely moves in
COVER_INSET = (0.025, 0.04)  # clear of a cover's rounded corners (12 of its 200 x 128)
FILM_LEVELS = {"chord": 0.016, "bass": 0.02, "melody": 0.0, "fill": 0.0}
GENERATOR = [Path(__file__), Path(music.__file__), Path(pcm.__file__), Path(voice.__file__)]


class FilmError(Exception):
    """A film that cannot be made from the content; the message names the file and the film."""


def server_folder(out: Path) -> Path:
    """The folder the content server serves (beside the packaged assets)."""
    return out.parent / "content-server"


def _write_atomically(path: Path, data: bytes):
    path.parent.mkdir(parents=True, exist_ok=True)
    tmp = path.with_name(f".{path.name}.tmp")
    tmp.write_bytes(data)
    os.replace(tmp, path)


# ---- the plan of a film ----

def read_films(content: Path):
    """{file: {"title", "level", "pictures": [{"art", "focus"}], "lines": [...]}} of every film the
    catalogue describes, in catalogue order."""
    catalogue_file = content / "videos" / "videos.json"
    films_file = content / "videos" / "films.json"
    catalogue = json.loads(catalogue_file.read_text(encoding="utf-8"))
    try:
        plans = json.loads(films_file.read_text(encoding="utf-8"))
    except (OSError, ValueError) as e:
        raise FilmError(f"{films_file}: cannot be read: {e}") from None
    plans = {f.get("file"): f for f in plans.get("films", []) if isinstance(f, dict)}
    films = {}
    for level in catalogue["levels"]:
        for entry in level["videos"]:
            if entry["file"] in films or "text" not in entry:
                continue  # a film shared by two levels is described, and made, once
            plan = plans.get(entry["file"])
            where = f"{films_file}, {entry['file']}"
            if plan is None:
                raise FilmError(f"{where}: the film has no entry (\"pictures\" and \"lines\")")
            pictures = plan.get("pictures")
            lines = plan.get("lines")
            if not isinstance(pictures, list) or not pictures:
                raise FilmError(f"{where}: \"pictures\" must list one picture at least")
            if not isinstance(lines, list) or not lines or not all(isinstance(x, str) and x.strip() for x in lines):
                raise FilmError(f"{where}: \"lines\" must be a list of sentences")
            shown = []
            for p in pictures:
                focus = p.get("focus", [0.5, 0.45]) if isinstance(p, dict) else None
                art = content / "art" / f"{p.get('art', '')}.svg" if isinstance(p, dict) else None
                if art is None or not art.is_file():
                    raise FilmError(f"{where}: picture {json.dumps(p, ensure_ascii=False)} is not a file content/art/<art>.svg")
                if not (isinstance(focus, list) and len(focus) == 2 and all(0 <= v <= 1 for v in focus)):
                    raise FilmError(f"{where}: the focus of {p['art']} must be [x, y] between 0 and 1")
                # A cover is a small emblem: one wide shot; an illustration has room for a closer one.
                shots = p.get("shots", 1 if p["art"].startswith("sprites/") else 2)
                if not (isinstance(shots, int) and 1 <= shots <= 4):
                    raise FilmError(f"{where}: \"shots\" of {p['art']} must be 1 to 4")
                shown.append({"art": p["art"], "focus": [float(focus[0]), float(focus[1])], "shots": shots})
            films[entry["file"]] = {"title": entry["text"], "level": level["level"], "path": entry["path"],
                                    "pictures": shown, "lines": [x.strip() for x in lines]}
    return films


def _digest(film, content: Path) -> str:
    h = hashlib.sha256(json.dumps(film, sort_keys=True, ensure_ascii=False).encode("utf-8"))
    for p in film["pictures"]:
        h.update((content / "art" / f"{p['art']}.svg").read_bytes())
    for source in GENERATOR:
        h.update(source.read_bytes())
    h.update(_ffmpeg_version().encode())
    return h.hexdigest()


_VERSION = []


def _ffmpeg_version() -> str:
    if not _VERSION:
        _VERSION.append(run(["ffmpeg", "-version"], "ffmpeg").decode(errors="replace").splitlines()[0])
    return _VERSION[0]


# ---- sound ----

def _speak(line: str, rate: int, what: str) -> bytes:
    ssml = "<speak>" + voice.escape(voice.readable(line)) + "</speak>"
    return voice.trim(voice.espeak(ssml, voice.SPEAKING_VOICE, rate, what))


def soundtrack(key: str, title: str, lines, level: int, what: str):
    """(pcm, captions): the voice reading the title and the lines over the film's tune, and each
    spoken line's (start, end, text) in seconds."""
    rate = RATE.get(level, RATE[2])
    t, captions, spoken = LEAD, [], []
    for k, line in enumerate([title] + list(lines)):
        speech = _speak(line, rate, what)
        spoken.append((t, speech))
        end = t + pcm.duration(speech)
        captions.append((t, end, line))
        t = end + (TITLE_PAUSE if k == 0 else LINE_PAUSE)
    # A caption stays up a moment after its words, until just before the next one.
    captions = [(a, min(b + CAPTION_HOLD, captions[k + 1][0] - 0.05) if k + 1 < len(captions) else b + CAPTION_HOLD, text)
                for k, (a, b, text) in enumerate(captions)]
    end = max(captions[-1][1] + TAIL, SHORTEST)
    rng = random.Random(music.seed("film/" + key))
    style = music.choose_style(rng, [], instrumental=False)
    style.beat, style.meter = 60.0 / rng.randint(66, 80), 4
    style.chords = rng.choice(["pad", "arpeggio", "guitar"])
    score = music.Score(style, FILM_LEVELS)
    score.voice += spoken
    score.end = end
    bar = style.meter * style.beat
    progression = rng.choice([[0, 3, 0, 4], [0, 5, 3, 4], [0, 3, 5, 4], [0, 4, 5, 3]])
    for k, at in enumerate(music._times(0.0, end, 2 * bar)):
        score.chord(at, progression[k % len(progression)] if at + 2 * bar < end else 0, style.beat)
    return score.render(what), captions


def _gain(mix: bytes, what: str) -> float:
    """The gain that brings the mix to the app's loudness through the limiter."""
    ceiling = pcm.CEILING["speech"]
    gain = pcm.LOUDNESS - pcm.measure(mix, what)
    level = pcm.loudness(mix, what, pcm._limited(gain, ceiling))
    return gain + max(-4.0, min(4.0, pcm.LOUDNESS - level))


def _srt_time(seconds: float) -> str:
    ms = int(round(seconds * 1000))
    return f"{ms // 3600000:02d}:{ms // 60000 % 60:02d}:{ms // 1000 % 60:02d},{ms % 1000:03d}"


def captions_srt(captions) -> str:
    return "".join(f"{i + 1}\n{_srt_time(a)} --> {_srt_time(b)}\n{text}\n\n" for i, (a, b, text) in enumerate(captions))


# ---- pictures ----

def prerender(art: str, content: Path, work: Path) -> Path:
    """content/art/<art>.svg as a PNG ART_WIDTH wide, made once for every film that shows it."""
    svg = content / "art" / f"{art}.svg"
    png = work / f"{art.replace('/', '__')}.png"
    if png.exists() and png.stat().st_mtime >= svg.stat().st_mtime:
        return png
    png.parent.mkdir(parents=True, exist_ok=True)
    tmp = png.with_name(f".{png.name}.{os.getpid()}.{id(png)}.tmp.png")
    run(["rsvg-convert", "-w", str(ART_WIDTH), "--keep-aspect-ratio", str(svg), "-o", str(tmp)], str(svg))
    os.replace(tmp, png)
    return png


def png_size(path: Path):
    head = path.read_bytes()[:24]
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def frame_window(size, focus, inset=(0.0, 0.0)):
    """The largest 16:9 window of a picture of `size` that stands round `focus` (fractions of the
    picture), kept inside the picture less `inset` (fractions of its width and height on each
    side): (x, y, w, h) in whole, even pixels."""
    pw, ph = size
    left, top = inset[0] * pw, inset[1] * ph
    room_w, room_h = pw - 2 * left, ph - 2 * top
    w = min(room_w, room_h * 16 / 9)
    h = w * 9 / 16
    w, h = int(w) // 2 * 2, int(h) // 2 * 2
    x = min(max(focus[0] * pw - w / 2, left), left + room_w - w)
    y = min(max(focus[1] * ph - h / 2, top), top + room_h - h)
    return int(x) // 2 * 2, int(y) // 2 * 2, w, h


def camera(picture: int, shot: int, window, focus_px, wide: float = WIDE_ZOOM):
    """(zoom from, zoom to, centre from, centre to) of a picture's shot inside `window`: wide shots
    (the first, third...) push in or pull back gently to `wide`, by turns from one picture to the
    next; close shots drift across the subject."""
    x, y, w, h = window
    middle = (w / 2, h / 2)
    focus = (focus_px[0] - x, focus_px[1] - y)
    turn = (picture + shot // 2) % 2
    if shot % 2 == 0:
        return [(1.0, wide, middle, focus), (wide, 1.0, focus, middle)][turn]
    drift = w * 0.04 * (1 if turn == 0 else -1)
    return (CLOSE_ZOOM, CLOSE_ZOOM + 0.03, (focus[0] - drift, focus[1]), (focus[0] + drift, focus[1]))


def _shot_filter(k: int, window, move, frames: int, title_file: Path = None) -> str:
    x, y, w, h = window
    z0, z1, (cx0, cy0), (cx1, cy1) = move
    ease = f"(0.5-0.5*cos(PI*on/{max(frames - 1, 1)}))"
    zoom = f"{z0:.4f}+({z1 - z0:.4f})*{ease}"
    cx = f"{cx0:.2f}+({cx1 - cx0:.2f})*{ease}"
    cy = f"{cy0:.2f}+({cy1 - cy0:.2f})*{ease}"
    chain = (f"[{k}:v]crop={w}:{h}:{x}:{y},"
             f"zoompan=z='{zoom}':x='max(0,min(iw-iw/zoom,{cx}-iw/zoom/2))':"
             f"y='max(0,min(ih-ih/zoom,{cy}-ih/zoom/2))':d={frames}:s={WIDTH}x{HEIGHT}:fps={FPS},"
             f"setsar=1,format=yuv420p")
    if title_file is not None:
        chain += (f",drawtext=fontfile={FONT}:textfile={title_file}:fontsize=52:fontcolor=white:"
                  f"box=1:boxcolor=0x3E2C52@0.72:boxborderw=18:x=(w-text_w)/2:y=h-text_h-44:"
                  f"alpha='if(lt(t,0.4),t/0.4,if(lt(t,5.2),1,max(0,1-(t-5.2)/0.8)))'")
    return chain + f"[s{k}]"


def video_filter(shots, total: float, title_file: Path) -> str:
    """The filter graph: one zoompan per shot (input k is shot k's picture), crossfaded in turn."""
    n = len(shots)
    length = (total + (n - 1) * FADE) / n
    frames = int(math.ceil(length * FPS)) + 1
    parts = [_shot_filter(k, window, move, frames, title_file if k == 0 else None)
             for k, (window, move) in enumerate(shots)]
    last, offset = "s0", 0.0
    for k in range(1, n):
        offset += length - FADE
        parts.append(f"[{last}][s{k}]xfade=transition=fade:duration={FADE}:offset={offset:.3f}[x{k}]")
        last = f"x{k}"
    parts.append(f"[{last}]trim=duration={total:.3f},fade=t=in:d=0.6,fade=t=out:st={total - 1.5:.3f}:d=1.5[v]")
    return ";".join(parts)


def plan_shots(film, content: Path, work: Path):
    """[(png, window, camera move)] of a film: two shots of each picture, in order."""
    shots = []
    for i, p in enumerate(film["pictures"]):
        png = prerender(p["art"], content, work)
        size = png_size(png)
        # A cover's corners are rounded off (transparent): the frame stays clear of them.
        cover = p["art"].startswith("sprites/")
        window = frame_window(size, p["focus"], COVER_INSET if cover else (0.0, 0.0))
        focus_px = (p["focus"][0] * size[0], p["focus"][1] * size[1])
        wide = COVER_ZOOM if cover else WIDE_ZOOM
        for j in range(p["shots"]):
            shots.append((png, window, camera(i, j, window, focus_px, wide)))
    return shots


# ---- making a film ----

def make_film(key: str, film, content: Path, dst: Path, work: Path):
    what = f"film {key}"
    with tempfile.TemporaryDirectory(prefix="cantaluz-film-") as tmp:
        tmp = Path(tmp)
        mix, captions = soundtrack(key, film["title"], film["lines"], film["level"], what)
        total = pcm.duration(mix)
        (tmp / "sound.raw").write_bytes(mix)
        (tmp / "captions.srt").write_text(captions_srt(captions), encoding="utf-8")
        (tmp / "title.txt").write_text(film["title"], encoding="utf-8")
        shots = plan_shots(film, content, work)
        inputs = []
        for png, _, _ in shots:
            inputs += ["-i", str(png)]
        n = len(shots)
        graph = video_filter([(w, m) for _, w, m in shots], total, tmp / "title.txt")
        graph += f";[{n}:a]{pcm._limited(_gain(mix, what), pcm.CEILING['speech'])}[a]"
        dst.parent.mkdir(parents=True, exist_ok=True)
        out = dst.with_name(f".{dst.stem}.tmp.mp4")  # beside the film: renamed whole, never seen half made
        run(["ffmpeg", "-nostdin", "-v", "error", "-y", *inputs, *pcm.RAW_INPUT, "-i", str(tmp / "sound.raw"),
              "-i", str(tmp / "captions.srt"), "-filter_complex", graph, "-filter_complex_threads", "1",
              "-map", "[v]", "-map", "[a]", "-map", f"{n + 1}:s",
              "-c:v", "libx264", "-preset", "veryfast", "-tune", "animation", "-crf", "24", "-profile:v", "high",
              "-pix_fmt", "yuv420p", "-r", str(FPS), "-g", str(FPS * 4), "-threads", "1",
              "-c:a", "aac", "-b:a", "96k", "-ac", "1", "-ar", str(pcm.OUT_RATE),
              "-c:s", "mov_text", "-metadata:s:s:0", "language=spa", "-metadata:s:a:0", "language=spa",
              "-disposition:s:0", "0", "-metadata", f"title={film['title']}",
              "-map_metadata", "-1", "-fflags", "+bitexact", "-flags:v", "+bitexact", "-flags:a", "+bitexact",
              "-movflags", "+faststart", "-t", f"{total:.3f}", str(out)], what)
        os.replace(out, dst)


def _build_film(key, film, content: Path, out: Path):
    dst = server_folder(out) / film["path"].lstrip("/")
    stamp = out / ".stamps" / "films" / key
    digest = _digest(film, content)
    if dst.exists() and stamp.exists() and stamp.read_text(encoding="utf-8") == digest:
        return
    make_film(key, film, content, dst, out.parent / "films-work")
    _write_atomically(stamp, digest.encode("utf-8"))


def _copy_real(real: Path, dst: Path):
    if dst.exists() and dst.stat().st_mtime >= real.stat().st_mtime and dst.stat().st_size == real.stat().st_size:
        return
    _write_atomically(dst, real.read_bytes())


def served(content: Path, out: Path):
    """{file: served path} of every video of the catalogue, a shared one once."""
    catalogue = json.loads((content / "videos" / "videos.json").read_text(encoding="utf-8"))
    files = {}
    for level in catalogue["levels"]:
        for entry in level["videos"]:
            files.setdefault(entry["file"], server_folder(out) / entry["path"].lstrip("/"))
    return files


def submit(pool, content: Path, out: Path):
    try:
        films = read_films(content)
    except FilmError as e:
        failed = concurrent.futures.Future()
        failed.set_exception(e)
        return [failed]
    jobs = []
    for key, film in films.items():
        real = content / "videos" / f"{key}.mp4"
        dst = server_folder(out) / film["path"].lstrip("/")
        if real.exists():
            jobs.append(pool.submit(_copy_real, real, dst))
        else:
            jobs.append(pool.submit(_build_film, key, film, content, out))
    return jobs


# ---- sizes and digests, for the app's catalogue ----

def file_digest(path: Path, cache: dict) -> dict:
    st = path.stat()
    known = cache.get(str(path))
    if known and known["mtime_ns"] == st.st_mtime_ns and known["size"] == st.st_size:
        return {"size": known["size"], "sha256": known["sha256"]}
    h = hashlib.sha256()
    with path.open("rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    cache[str(path)] = {"mtime_ns": st.st_mtime_ns, "size": st.st_size, "sha256": h.hexdigest()}
    return {"size": st.st_size, "sha256": h.hexdigest()}


def write_digests(content: Path, out: Path) -> Path:
    """Writes digests.json beside the served films: {file: {"size", "sha256"}} of every film that is
    there (a missing one has no entry). The file is rewritten only when a film changed, so what
    depends on it (the app's compiled catalogue) is rebuilt only then."""
    cache_file = out / ".stamps" / "films" / "digests-cache.json"
    try:
        cache = json.loads(cache_file.read_text(encoding="utf-8"))
    except (OSError, ValueError):
        cache = {}
    digests = {key: file_digest(path, cache) for key, path in served(content, out).items() if path.is_file()}
    _write_atomically(cache_file, json.dumps(cache, indent=1, sort_keys=True).encode("utf-8"))
    target = server_folder(out) / "digests.json"
    text = json.dumps(digests, indent=2, sort_keys=True) + "\n"
    if not target.exists() or target.read_text(encoding="utf-8") != text:
        _write_atomically(target, text.encode("utf-8"))
    return target
