#!/usr/bin/env python3
"""What the build cannot see of the layers.

The build holds each layer to what it may include (each is a library that sees only its own
folder and those below it: tests/layers_build_test.py). A file can still name another folder's
header by a path of its own, "../screens/MainController.h" or "/home/.../core/Utils.h", which the
compiler opens beside the file whatever the library's include folders are; and platform/web/ is
compiled only by the browser's build. So this refuses any include that climbs out of its folder
or names an absolute path, in every layer, and holds platform/web/ to the platform layer's rule.

Prints each include that breaks the rule (file:line) and exits 1 when there is one.
"""

import re
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]

FOLDERS = ("engine", "toolkit", "platform", "core", "common", "screens", "karaoke", "videos", "stories", "images")
APP_FOLDERS = set(FOLDERS) - {"engine", "platform"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def problems(root):
    for layer in FOLDERS:
        folder = root / layer
        if not folder.is_dir():
            continue
        for path in sorted(folder.rglob("*")):
            if path.suffix not in (".h", ".cpp"):
                continue
            browser = path.relative_to(root).parts[:2] == ("platform", "web")
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                name = m.group(2)
                where = f"{path.relative_to(root)}:{number}"
                if ".." in name.replace("\\", "/").split("/") or name.startswith(("/", "\\")) or re.match(r"[A-Za-z]:", name):
                    yield f"{where}: includes {name}, a path out of its folder; name the header by its layer (\"engine/Log.h\")"
                elif browser and name.split("/")[0] in APP_FOLDERS:
                    yield f"{where}: platform/web/ includes {name}, a layer above it"


def self_test() -> bool:
    """The checker itself catches every way out of a folder, and leaves the ordinary includes."""
    import tempfile
    files = {
        "core/C.cpp": "#include \"../screens/MainController.h\"\n#include \"core/Utils.h\"\n",
        "engine/A.h": "#include \"Log.h\"\n#  include <../karaoke/K.h>\n",
        "toolkit/sub/T.cpp": "#include \"../Label.h\"\n#include \"/work/main/core/Utils.h\"\n",
        "platform/web/W.cpp": "#include \"engine/Log.h\"\n#include \"core/Utils.h\"\n#include <emscripten.h>\n",
        "karaoke/K.cpp": "#include \"common/SongItemController.h\"\n#include <nlohmann/json.hpp>\n",
    }
    with tempfile.TemporaryDirectory() as tmp:
        for name, text in files.items():
            (Path(tmp) / name).parent.mkdir(parents=True, exist_ok=True)
            (Path(tmp) / name).write_text(text)
        found = sorted(problems(Path(tmp)))
    expected = ["core/C.cpp:1", "engine/A.h:2", "platform/web/W.cpp:2", "toolkit/sub/T.cpp:1", "toolkit/sub/T.cpp:2"]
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
        print("no include leaves its folder by a path of its own")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
