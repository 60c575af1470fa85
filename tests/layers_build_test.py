#!/usr/bin/env python3
"""The build holds the layers: with the flags the build gives a layer's own files, an include
upwards or sideways, or a library's header below the platform layer, does not compile, and what
the layer may include does.

  layers_build_test.py BUILD_DIR    (the build folder, with its compile_commands.json)
"""

import json
import shlex
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
LIBRARY_HEADERS = ["<SDL.h>", "<SDL2/SDL.h>", "<SDL_ttf.h>", "<curl/curl.h>", "<mpv/client.h>", "<png.h>",
                   "<vorbis/vorbisfile.h>", "<ogg/ogg.h>", "<httplib.h>"]

# (layer, what it includes, whether that compiles)
CASES = [(layer, header, False) for layer in ("engine", "toolkit", "core", "common", "karaoke", "videos")
         for header in LIBRARY_HEADERS] + [
    ("engine", '"toolkit/Label.h"', False),
    ("engine", '"platform/Files.h"', False),
    ("engine", '"core/Utils.h"', False),
    ("toolkit", '"core/Utils.h"', False),
    ("toolkit", '"platform/Files.h"', False),
    ("core", '"screens/MainController.h"', False),
    ("core", '"common/SongItemController.h"', False),
    ("core", '"karaoke/KaraokeLyrics.h"', False),
    ("core", '"platform/Files.h"', False),
    ("common", '"karaoke/KaraokeSongController.h"', False),
    ("common", '"stories/TextCatalogue.h"', False),
    ("screens", '"karaoke/KaraokeLyrics.h"', False),
    ("screens", '"videos/Downloader.h"', False),
    ("karaoke", '"stories/TextCatalogue.h"', False),
    ("karaoke", '"screens/MainController.h"', False),
    ("stories", '"karaoke/KaraokeLyrics.h"', False),
    ("stories", '"images/ImagesTypes.h"', False),
    ("videos", '"images/ImagesTypes.h"', False),
    ("videos", '"common/SongItemController.h"', False),
    ("images", '"videos/Downloader.h"', False),
    ("images", '"platform/PngFile.h"', False),
    ("platform", '"toolkit/Label.h"', False),
    ("platform", '"core/Utils.h"', False),
    # What each layer may include: the flags themselves are sound.
    ("engine", '"engine/Engine.h"', True),
    ("engine", "<nlohmann/json.hpp>", True),
    ("toolkit", '"toolkit/Label.h"', True),
    ("core", '"core/SceneController.h"', True),
    ("common", '"common/KaraokePlayerController.h"', True),
    ("karaoke", '"common/KaraokePlayerController.h"', True),
    ("stories", '"common/SongItemController.h"', True),
    ("screens", '"screens/MainController.h"', True),
    ("videos", '"videos/Downloader.h"', True),
    ("images", '"images/ImageBrowserController.h"', True),
] + [("platform", header, True) for header in ("<SDL.h>", "<png.h>", "<curl/curl.h>", "<mpv/client.h>",
                                               "<vorbis/vorbisfile.h>", '"engine/Log.h"')]


def layer_commands(build: Path) -> dict:
    """The compile command of one of each layer's own files, to compile something else with."""
    commands = {}
    for entry in json.loads((build / "compile_commands.json").read_text()):
        source = Path(entry["file"])
        try:
            layer = source.relative_to(ROOT).parts[0]
        except ValueError:
            continue
        if layer in commands or source.parent != ROOT / layer:
            continue
        words = shlex.split(entry["command"]) if "command" in entry else entry["arguments"]
        kept, skip = [], False
        for word in words:
            if skip:
                skip = False
            elif word in ("-o", "-MT", "-MF"):
                skip = True
            elif word not in ("-c", "-MD", str(source), entry["file"]):
                kept.append(word)
        commands[layer] = (entry["directory"], kept)
    return commands


def compiles(commands, folder: Path, layer: str, header: str):
    directory, words = commands[layer]
    probe = folder / f"{layer}_{abs(hash(header))}.cpp"
    probe.write_text(f"#include {header}\n")
    run = subprocess.run(words + ["-fsyntax-only", str(probe)], cwd=directory, capture_output=True, text=True)
    return run.returncode == 0, run.stderr


def main() -> int:
    build = Path(sys.argv[1])
    commands = layer_commands(build)
    missing = sorted({layer for layer, _, _ in CASES} - set(commands))
    if missing:
        print("no compile command for the layers", *missing)
        return 1
    wrong = 0
    with tempfile.TemporaryDirectory() as tmp, ThreadPoolExecutor(4) as pool:
        results = pool.map(lambda case: compiles(commands, Path(tmp), case[0], case[1]), CASES)
        for (layer, header, expected), (ok, errors) in zip(CASES, results):
            name = header.strip('<>"')
            # A refusal must be the include's own: its file not found, or the shadowing header's reason.
            if ok != expected or (not ok and name not in errors):
                wrong += 1
                said = "compiles" if ok else "does not compile"
                print(f"{layer}/ including {header} {said}; it should {'' if expected else 'not '}compile\n{errors}")
            elif not expected:
                print(f"refused: {layer}/ including {header}")
    print(f"{len(CASES) - wrong} of {len(CASES)} includes as the layers say")
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
