#!/usr/bin/env python3
"""Serves the browser build (build/web/) and the content build's videos (under videos/, the page's
own origin) on 127.0.0.1, with byte ranges for the <video> element and the page's files gzipped. Prints the page's URL as its
first line, then serves until stopped. Port 0 takes any free port."""
import argparse
import gzip
import io
import http.server
import os
import posixpath
import sys
import time
import urllib.parse

TYPES = {
    ".wasm": "application/wasm",
    ".webmanifest": "application/manifest+json",
    ".mp4": "video/mp4",
    ".ogg": "audio/ogg",
    ".js": "text/javascript",
    ".json": "application/json",
    ".svg": "image/svg+xml",
    ".txt": "text/plain; charset=utf-8",
}


# Sent gzipped to a browser that takes it, as a publisher's host would (kept once made).
COMPRESSED = (".wasm", ".js", ".html", ".json", ".txt", ".webmanifest", ".svg")
_gzipped = {}


def compressed(path):
    key = (path, os.path.getmtime(path))
    if key not in _gzipped:
        with open(path, "rb") as f:
            _gzipped[key] = gzip.compress(f.read(), 6)
    return _gzipped[key]


def handler(root, videos, tests, rate):
    class Handler(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

        def translate_path(self, path):
            path = posixpath.normpath(urllib.parse.unquote(urllib.parse.urlsplit(path).path))
            parts = [p for p in path.split("/") if p and p not in (".", "..")]
            if parts and parts[0] == "videos":
                return os.path.join(videos, *parts[1:])
            if parts and parts[0] == "tests" and tests:
                return os.path.join(tests, *parts[1:])
            return os.path.join(root, *parts)

        def end_headers(self):
            self.send_header("Cache-Control", "no-cache")
            self.send_header("Accept-Ranges", "bytes")
            super().end_headers()

        def send_head(self):
            path = self.translate_path(self.path)
            rng = self.headers.get("Range")
            if not rng and os.path.isfile(path) and path.endswith(COMPRESSED) and "gzip" in self.headers.get("Accept-Encoding", ""):
                body = compressed(path)
                self.send_response(200)
                self.send_header("Content-Type", self.guess_type(path))
                self.send_header("Content-Encoding", "gzip")
                self.send_header("Vary", "Accept-Encoding")
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self._remaining = None
                return io.BytesIO(body)
            if not rng or not os.path.isfile(path) or not rng.startswith("bytes="):
                return super().send_head()
            size = os.path.getsize(path)
            first, _, last = rng[6:].split(",")[0].partition("-")
            try:
                start = int(first) if first else max(0, size - int(last))
                end = min(int(last), size - 1) if first and last else size - 1
            except ValueError:
                return super().send_head()
            if start >= size or start > end:
                self.send_response(416)
                self.send_header("Content-Range", f"bytes */{size}")
                self.end_headers()
                return None
            f = open(path, "rb")
            f.seek(start)
            self.send_response(206)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Range", f"bytes {start}-{end}/{size}")
            self.send_header("Content-Length", str(end - start + 1))
            self.end_headers()
            self._remaining = end - start + 1
            return f

        def copyfile(self, source, outputfile):
            # A video is sent at `rate` KiB/s when asked (so that a download can be watched rising).
            remaining = getattr(self, "_remaining", None)
            slow = rate and self.path.startswith("/videos/")
            chunk_size = 16384 if slow else 65536
            start, sent = time.monotonic(), 0
            while remaining is None or remaining > 0:
                chunk = source.read(chunk_size if remaining is None else min(chunk_size, remaining))
                if not chunk:
                    break
                outputfile.write(chunk)
                if remaining is not None:
                    remaining -= len(chunk)
                if slow:  # paced from the start, so that the time spent sending counts
                    sent += len(chunk)
                    time.sleep(max(0.0, start + sent / (rate * 1024) - time.monotonic()))

        def handle(self):
            try:
                super().handle()
            except (BrokenPipeError, ConnectionResetError):
                pass  # the <video> element drops a stream it has enough of

        def log_message(self, format, *args):
            if os.environ.get("CANTALUZ_SERVE_LOG"):
                super().log_message(format, *args)

    return Handler


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--root", required=True)
    p.add_argument("--videos", required=True)
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--rate", type=int, default=0, help="KiB/s for the videos (default: unlimited)")
    p.add_argument("--tests", help="a folder served under tests/ (the browser tests' scripts)")
    a = p.parse_args()
    if not os.path.isfile(os.path.join(a.root, "index.html")):
        sys.exit(f"serve: {a.root} holds no page (tools/web.sh builds it)")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", a.port), handler(a.root, a.videos, a.tests, a.rate))
    print(f"http://127.0.0.1:{server.server_address[1]}/index.html", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
