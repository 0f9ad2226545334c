#!/usr/bin/env python3
"""Serves the browser build on 127.0.0.1 and prints the address (port 0 picks a free one).

A file with a .br or .gz copy beside it (the build writes them) is sent as that copy, with its
Content-Encoding, to a browser that accepts it; the smaller acceptable copy wins."""
import argparse
import functools
import http.server
import os
import sys

ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


class Handler(http.server.SimpleHTTPRequestHandler):
    # The browser compiles wasm while it downloads only when it is served as such.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".scd": "application/octet-stream",
                      ".json": "application/json"}

    def accepted_encodings(self):
        accepted = set()
        for part in self.headers.get("Accept-Encoding", "").split(","):
            name, _, quality = part.strip().partition(";")
            if quality.strip() in ("q=0", "q=0.0", "q=0.00", "q=0.000"):
                continue
            accepted.add(name.strip().lower())
        return accepted

    def send_head(self):
        path = self.translate_path(self.path)
        self.content_encoding = None
        if os.path.isfile(path):
            accepted = self.accepted_encodings()
            best = os.path.getsize(path)
            for encoding, suffix in ENCODINGS:
                copy = path + suffix
                if encoding in accepted and os.path.isfile(copy) and os.path.getsize(copy) < best:
                    best = os.path.getsize(copy)
                    self.content_encoding = encoding
        if not self.content_encoding:
            return super().send_head()
        suffix = dict(ENCODINGS)[self.content_encoding]
        try:
            f = open(path + suffix, "rb")
        except OSError:
            self.send_error(404, "File not found")
            return None
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        self.send_header("Content-Encoding", self.content_encoding)
        self.send_header("Content-Length", str(os.fstat(f.fileno()).st_size))
        self.end_headers()
        return f

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        self.send_header("Vary", "Accept-Encoding")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("folder")
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    handler = functools.partial(Handler, directory=args.folder)
    with http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler) as server:
        print(f"Grimhollow is served at http://127.0.0.1:{server.server_address[1]}/ (Ctrl-C stops)", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
