#!/usr/bin/env python3
"""A plain-HTTP server on 127.0.0.1 for the resumed-download test: serves the files under ROOT with
an ETag, answers `Range: bytes=N-` with a 206 when If-Range (if sent) matches (its body a second
late), cuts the first answer for each file halfway, and answers / with 204 (the connectivity check). It prints its port, then one
line "sent PATH FROM BYTES" for each answer, and stops on SIGTERM.

    range_server.py ROOT
"""
import http.server
import os
import sys
import time

ROOT = os.path.abspath(sys.argv[1])
cut_once = set()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status):
        self.send_response(status)
        self.send_header("Content-Length", "0")
        self.send_header("Connection", "close")
        self.end_headers()

    def do_GET(self):
        if self.path == "/":
            return self.answer(204)
        path = os.path.abspath(os.path.join(ROOT, self.path.lstrip("/")))
        if not path.startswith(ROOT + os.sep) or not os.path.isfile(path):
            return self.answer(404)
        with open(path, "rb") as f:
            data = f.read()
        etag = '"%d-%d"' % (len(data), int(os.path.getmtime(path)))
        start = 0
        asked, guard = self.headers.get("Range"), self.headers.get("If-Range")
        if asked and asked.startswith("bytes=") and asked.endswith("-") and guard in (None, etag):
            start = int(asked[6:-1])
        if start >= len(data):
            return self.answer(416)
        body = data[start:]
        self.send_response(206 if start else 200)
        if start:
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, len(data) - 1, len(data)))
        self.send_header("Content-Type", "video/mp4")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("ETag", etag)
        self.send_header("Connection", "close")
        self.end_headers()
        limit = len(body)
        if start:
            time.sleep(1)  # the percentage of the part alone shows for a second
        if self.path not in cut_once:  # the first answer for a file stops halfway
            cut_once.add(self.path)
            limit = len(data) // 2
        step = max(8192, len(data) // 40)  # about two seconds a whole file, whatever its size
        for at in range(0, limit, step):
            self.wfile.write(body[at:min(at + step, limit)])
            self.wfile.flush()
            time.sleep(0.05)  # slow enough for the script to see the percentage rise
        print("sent", self.path, start, limit, flush=True)
        self.close_connection = True


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
