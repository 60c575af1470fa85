#!/usr/bin/env python3
"""The layers hold by themselves: every include runs downwards.

  engine   <- toolkit <- core <- common <- karaoke, stories
                         core <- screens, videos, images
  engine   <- platform (the only layer that may include SDL, curl or mpv)

Prints each include that breaks the rule (file:line) and exits 1 when there is one.
"""

import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]

APP = {"engine", "toolkit", "core"}
ALLOWED = {
    "engine": {"engine"},
    "toolkit": {"engine", "toolkit"},
    "platform": {"engine", "platform"},
    "core": APP,
    "common": APP | {"common"},
    "screens": APP | {"screens"},
    "karaoke": APP | {"common", "karaoke"},
    "videos": APP | {"videos"},
    "stories": APP | {"common", "stories"},
    "images": APP | {"images"},
}
LAYERS = set(ALLOWED)
LIBRARIES = re.compile(r"^(SDL|curl/|mpv/)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def problems(root):
    for layer, allowed in ALLOWED.items():
        folder = root / layer
        if not folder.is_dir():
            continue
        for path in sorted(folder.rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                kind, name = m.groups()
                where = f"{path.relative_to(root)}:{number}"
                if LIBRARIES.match(name) and layer != "platform":
                    yield f"{where}: {layer}/ includes the library header <{name}>; only platform/ may"
                    continue
                top = name.split("/")[0]
                if kind == '"' and "/" in name and top in LAYERS and top not in allowed:
                    yield f"{where}: {layer}/ includes {name}, a layer above it or beside it"


def self_test() -> bool:
    """The checker itself catches a library header below platform/ and an include upwards."""
    import tempfile
    files = {
        "engine/A.h": "#include <SDL.h>\n#include \"engine/B.h\"\n",
        "toolkit/T.cpp": "#include \"core/Utils.h\"\n#include <vector>\n",
        "core/C.cpp": "#include \"screens/MainController.h\"\n#include \"toolkit/Label.h\"\n",
        "stories/S.cpp": "#include \"karaoke/Player.h\"\n#include \"videos/V.h\"\n",
        "platform/P.cpp": "#include <SDL.h>\n#include <curl/curl.h>\n",
    }
    with tempfile.TemporaryDirectory() as tmp:
        for name, text in files.items():
            (Path(tmp) / name).parent.mkdir(parents=True, exist_ok=True)
            (Path(tmp) / name).write_text(text)
        found = sorted(problems(Path(tmp)))
    expected = ["core/C.cpp:1", "engine/A.h:1", "stories/S.cpp:1", "stories/S.cpp:2", "toolkit/T.cpp:1"]
    if [f.split(": ")[0] for f in found] != expected:
        print("the layer check itself is broken; it found:", *found, sep="\n  ")
        return False
    return True


def main() -> int:
    if not self_test():
        return 1
    found = list(problems(ROOT))
    for p in found:
        print(p)
    if not found:
        print("every include runs downwards")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
