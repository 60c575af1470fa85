#!/usr/bin/env python3
"""The local content server (tools/content-server.sh, nginx with packaging/nginx/cantaluz-videos.conf)
serves the videos as a resumed download and a stream need them, and refuses what a server of
files must refuse: paths out of its folder, symbolic links, dotfiles, listings; slow clients
hold no one else's request; many ranges are not the file many times; a range past the end is 416.
When it is stopped, nginx stops with it and leaves nothing behind.

  content_server_test.py BUILD_DIR
"""

import http.client
import os
import signal
import socket
import ssl
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
VIDEO = bytes((i * 7 + i // 251) % 256 for i in range(300_000))
problems = []


def check(ok, what):
    if not ok:
        problems.append(what)
        print("FAIL:", what)


def start(build, served):
    env = dict(os.environ, CANTALUZ_NO_BUILD="1", CANTALUZ_BUILD=str(build))
    server = subprocess.Popen(["bash", str(ROOT / "tools/content-server.sh"), "0", "--root", str(served)],
                              stdout=subprocess.PIPE, env=env, text=True)
    line = server.stdout.readline().split()
    if len(line) != 2:
        server.kill()
        sys.exit("the content server did not start")
    return server, line[0], line[1]


class Client:
    def __init__(self, base, ca):
        self.host, self.port = base.removeprefix("https://").split(":")
        self.context = ssl.create_default_context(cafile=ca)

    def get(self, path, headers=None, method="GET"):
        c = http.client.HTTPSConnection(self.host, int(self.port), context=self.context, timeout=10)
        c.putrequest(method, path, skip_accept_encoding=True)  # the path as it is, never cleaned
        for k, v in (headers or {}).items():
            c.putheader(k, v)
        c.endheaders()
        r = c.getresponse()
        body = r.read()
        c.close()
        return r.status, dict((k.lower(), v) for k, v in r.getheaders()), body


def main():
    build = Path(sys.argv[1]).resolve()
    with tempfile.TemporaryDirectory() as work:
        served = Path(work) / "served"
        (served / "uploads/s100/1").mkdir(parents=True)
        (served / "uploads/s100/1/video.mp4").write_bytes(VIDEO)
        (served / "uploads/notes.json").write_text("{}")
        (served / ".secret").write_text("hidden")
        (served / "uploads/.git").mkdir()
        (served / "uploads/.git/config").write_text("hidden")
        (served / "passwd.mp4").symlink_to("/etc/passwd")
        (served / "etc").symlink_to("/etc")
        server, base, ca = start(build, served)
        client = Client(base, ca)
        video = "/uploads/s100/1/video.mp4"
        try:
            # What the app needs: the file, its type, the headers a resumed download sends back.
            status, h, body = client.get(video)
            check(status == 200 and body == VIDEO, f"GET the video: {status}, {len(body)} bytes")
            check(h.get("content-type") == "video/mp4", f"video type: {h.get('content-type')}")
            check("etag" in h and "last-modified" in h, f"no ETag or Last-Modified: {h}")
            check(h.get("accept-ranges") == "bytes", f"Accept-Ranges: {h.get('accept-ranges')}")
            status, h2, _ = client.get("/uploads/notes.json")
            check(h2.get("content-type") == "application/json", f"JSON type: {h2.get('content-type')}")
            status, _, body = client.get("/")
            check(status == 200, f"the root (the connectivity check): {status}")
            cases = [
                ("a range", {"Range": "bytes=1000-1999"}, 206, VIDEO[1000:2000]),
                ("a resumed range", {"Range": "bytes=299000-"}, 206, VIDEO[299000:]),
                ("If-Range with the ETag", {"Range": "bytes=10-19", "If-Range": h["etag"]}, 206, VIDEO[10:20]),
                ("If-Range with the date", {"Range": "bytes=10-19", "If-Range": h["last-modified"]}, 206, VIDEO[10:20]),
                ("If-Range with another ETag: the whole file", {"Range": "bytes=10-19", "If-Range": '"other"'}, 200, VIDEO),
                ("100 ranges: the file once", {"Range": "bytes=" + ",".join(f"0-{len(VIDEO) - 1}" for _ in range(100))}, 200, VIDEO),
                ("a range past the end", {"Range": f"bytes={len(VIDEO)}-"}, 416, None),
                ("a range far past the end", {"Range": "bytes=999999999-1000000000"}, 416, None),
            ]
            for name, headers, want, want_body in cases:
                status, rh, body = client.get(video, headers)
                check(status == want and (want_body is None or body == want_body),
                      f"{name}: {status} with {len(body)} bytes, expected {want}")
                if want == 206:
                    check(rh.get("content-range", "").startswith("bytes "), f"{name}: Content-Range {rh.get('content-range')}")

            # Nothing outside the folder, no links, no dotfiles, no listing, no other method.
            for path in ["//etc/passwd", "/%2Fetc%2Fpasswd", "/..%2F..%2F..%2Fetc%2Fpasswd", "/../../etc/passwd",
                         "/uploads/%2e%2e/%2e%2e/%2e%2e/etc/passwd", "/passwd.mp4", "/etc/passwd", "/.secret",
                         "/uploads/.git/config", "/uploads/", "/uploads", "/uploads/s100/"]:
                status, _, body = client.get(path)
                check(status >= 400 and b"root:" not in body and b"hidden" not in body and b"video.mp4" not in body,
                      f"GET {path}: {status} {body[:60]!r}")
            status, _, _ = client.get(video, method="DELETE")
            check(status in (403, 405), f"DELETE: {status}")

            # 20 clients stuck in the TLS handshake (half a ClientHello, then nothing) hold no one.
            host, port = client.host, int(client.port)
            stuck = []
            for _ in range(20):
                s = socket.create_connection((host, port))
                s.sendall(b"\x16\x03\x01\x02\x00\x01")
                stuck.append(s)
            t0 = time.monotonic()
            status, _, body = client.get(video, {"Range": "bytes=0-99"})
            waited = time.monotonic() - t0
            check(status == 206 and waited < 5, f"a request beside 20 slow handshakes: {status} after {waited:.1f} s")
            for s in stuck:
                s.close()
        finally:
            server.send_signal(signal.SIGTERM)
            try:
                server.wait(10)
            except subprocess.TimeoutExpired:
                server.kill()
                check(False, "the script did not end on SIGTERM")
        # Stopped: nothing listens on its port any more, and its run folder is gone.
        try:
            socket.create_connection((client.host, int(client.port)), timeout=1).close()
            check(False, f"something still listens on {client.port}")
        except OSError:
            pass
        runs = build / "content-server-run" / str(server.pid)
        check(not runs.exists(), f"{runs} is left behind")
    if problems:
        return 1
    print("the content server serves ranges, types and validators, and refuses paths out, links, dotfiles, "
          "listings, many ranges and ranges past the end; slow handshakes hold no one")
    return 0


if __name__ == "__main__":
    sys.exit(main())
