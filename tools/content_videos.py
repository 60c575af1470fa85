"""Videos of the content build: one short film per entry of content/videos/videos.json, for the
local content server (tools/content-server.sh), never packaged with the app.

  content/videos/videos.json + content/art/sprites/<cover>.svg
      ->  <out>/../content-server/<path of the entry>   (e.g. uploads/resources/s100/1000101/video.mp4)

Each film is 640 x 360 H.264 + AAC, 20 s or as long as its voice needs: the cover art drifts
gently under the title while a Spanish voice (espeak-ng) introduces the subject. A film shared by
two levels is made once. Films newer than their sources are kept, so a rebuild only redoes what
changed; the encoder's fastest preset keeps the whole set near a minute on two cores.
A real video dropped at content/videos/<file>.mp4 (the entry's file name) is served instead.
"""

import json
import os
import subprocess
import tempfile
from pathlib import Path

WIDTH, HEIGHT, FPS, SECONDS = 640, 360, 24, 20
FONT = "/usr/share/fonts/truetype/andika/Andika-Bold.ttf"


def server_folder(out: Path) -> Path:
    """The folder the local content server serves (beside the packaged assets)."""
    return out.parent / "content-server"


def _fresh(output: Path, *sources: Path) -> bool:
    if not output.exists():
        return False
    newest = max((s.stat().st_mtime for s in sources if s.exists()), default=0)
    return output.stat().st_mtime >= newest


def _run(cmd):
    result = subprocess.run(cmd, capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{' '.join(map(str, cmd))} failed:\n{result.stderr.strip()[-2000:]}")


def _film(entry, cover_svg: Path, dst: Path, sources):
    if _fresh(dst, *sources):
        return
    dst.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="cantaluz-video-") as tmp:
        tmp = Path(tmp)
        art = tmp / "cover.png"
        # Drawn larger than the film, so that it can drift.
        _run(["rsvg-convert", "-w", "760", "-h", "486", str(cover_svg), "-o", str(art)])
        voice = tmp / "voice.wav"
        (tmp / "voice.txt").write_text(f"{entry['text']}. {entry['voice']}", encoding="utf-8")
        _run(["espeak-ng", "-v", "es", "-s", "140", "-p", "55", "-f", str(tmp / "voice.txt"), "-w", str(voice)])
        (tmp / "title.txt").write_text(entry["text"], encoding="utf-8")
        video = (f"[0:v]scale=760:486,crop={WIDTH}:{HEIGHT}:x='(iw-{WIDTH})/2+(iw-{WIDTH})/2*sin(t/3)':"
                 f"y='(ih-{HEIGHT})/2+(ih-{HEIGHT})/2*cos(t/4)',"
                 f"drawtext=fontfile={FONT}:textfile={tmp / 'title.txt'}:fontsize=30:fontcolor=white:"
                 f"box=1:boxcolor=0x3E2C52@0.72:boxborderw=14:x=(w-text_w)/2:y=h-text_h-34,format=yuv420p[v]")
        audio = "[1:a]adelay=1000|1000,apad[a]"
        tmp_dst = tmp / "film.mp4"
        _run(["ffmpeg", "-nostdin", "-loglevel", "error", "-y", "-loop", "1", "-framerate", str(FPS), "-i", str(art),
              "-i", str(voice), "-filter_complex", f"{video};{audio}", "-map", "[v]", "-map", "[a]",
              "-t", str(SECONDS), "-r", str(FPS), "-c:v", "libx264", "-preset", "ultrafast", "-crf", "30",
              "-tune", "stillimage", "-c:a", "aac", "-b:a", "64k", "-ac", "1", "-movflags", "+faststart",
              "-threads", "1", str(tmp_dst)])
        os.replace(tmp_dst, dst)


def _copy_real(real: Path, dst: Path):
    if _fresh(dst, real):
        return
    dst.parent.mkdir(parents=True, exist_ok=True)
    tmp = dst.with_suffix(".tmp.mp4")
    tmp.write_bytes(real.read_bytes())
    os.replace(tmp, dst)


def submit(pool, content: Path, out: Path):
    catalogue_file = content / "videos" / "videos.json"
    catalogue = json.loads(catalogue_file.read_text(encoding="utf-8"))
    served = server_folder(out)
    jobs, made = [], set()
    for level in catalogue["levels"]:
        for entry in level["videos"]:
            if entry["file"] in made or "text" not in entry:
                continue  # a film shared by two levels is described, and made, once
            made.add(entry["file"])
            dst = served / entry["path"].lstrip("/")
            real = content / "videos" / f"{entry['file']}.mp4"
            if real.exists():
                jobs.append(pool.submit(_copy_real, real, dst))
                continue
            cover_svg = content / "art" / "sprites" / f"{entry['cover']}.svg"
            jobs.append(pool.submit(_film, entry, cover_svg, dst, [cover_svg, catalogue_file, Path(__file__)]))
    return jobs
