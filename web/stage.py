#!/usr/bin/env python3
"""Completes the page in the output folder: the service worker (with this build's version), the
manifest, the icons, and the packaged assets with their index (assets/index.txt, one path a line).
Only files that changed are copied again."""
import argparse
import hashlib
import os
import shutil
import subprocess
import sys


def copy_if_changed(src, dst):
    if os.path.exists(dst):
        s, d = os.stat(src), os.stat(dst)
        if s.st_size == d.st_size and int(s.st_mtime) == int(d.st_mtime):
            return
    os.makedirs(os.path.dirname(dst), exist_ok=True)
    shutil.copy2(src, dst)


def stage_assets(assets, out):
    target = os.path.join(out, "assets")
    listed = []
    for folder, dirs, files in os.walk(assets):
        dirs[:] = sorted(d for d in dirs if not d.startswith("."))
        for name in sorted(files):
            if ".tmp" in name or name.startswith("."):
                continue
            src = os.path.join(folder, name)
            rel = os.path.relpath(src, assets).replace(os.sep, "/")
            listed.append(rel)
            copy_if_changed(src, os.path.join(target, rel))
    wanted = set(listed)
    for folder, _, files in os.walk(target):
        for name in files:
            rel = os.path.relpath(os.path.join(folder, name), target).replace(os.sep, "/")
            if rel != "index.txt" and rel not in wanted:
                os.remove(os.path.join(folder, name))
    with open(os.path.join(target, "index.txt"), "w") as f:
        f.write("".join(p + "\n" for p in listed))
    return listed


def stage_icons(assets, out):
    icons = os.path.join(out, "icons")
    os.makedirs(icons, exist_ok=True)
    svg = os.path.join(assets, "Icon", "cantaluz.svg")
    for size in (48, 192, 512):
        dst = os.path.join(icons, f"cantaluz_{size}.png")
        if not os.path.exists(dst) or os.path.getmtime(dst) < os.path.getmtime(svg):
            subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", dst, svg], check=True)
    shutil.copy2(svg, os.path.join(icons, "cantaluz.svg"))


def build_version(out, assets_listed):
    h = hashlib.sha256()
    for name in ("index.html", "index.js", "index.wasm"):
        with open(os.path.join(out, name), "rb") as f:
            h.update(f.read())
    h.update("\n".join(assets_listed).encode())
    with open(os.path.join(out, "assets", "index.txt"), "rb") as f:
        h.update(f.read())
    return h.hexdigest()[:16]


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--web", required=True, help="the web/ sources")
    p.add_argument("--assets", required=True, help="the packaged assets")
    p.add_argument("--out", required=True, help="the page's folder")
    a = p.parse_args()
    if not os.path.isfile(os.path.join(a.assets, "scenes", "Loading.json")):
        sys.exit(f"stage: {a.assets} holds no packaged assets (scenes/Loading.json)")
    listed = stage_assets(a.assets, a.out)
    stage_icons(a.assets, a.out)
    shutil.copy2(os.path.join(a.web, "manifest.webmanifest"), os.path.join(a.out, "manifest.webmanifest"))
    with open(os.path.join(a.web, "sw.js")) as f:
        sw = f.read().replace("@VERSION@", build_version(a.out, listed))
    with open(os.path.join(a.out, "sw.js"), "w") as f:
        f.write(sw)


if __name__ == "__main__":
    main()
