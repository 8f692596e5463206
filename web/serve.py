#!/usr/bin/env python3
"""Serves the built page as a static host does, on this machine only.

    python3 web/serve.py build-browser/page            # http://127.0.0.1:8000/
    python3 web/serve.py --port 8080 build-browser/page

A file that has a compressed copy beside it (NAME.br, NAME.gz) is sent as
that copy to a browser that accepts its encoding, brotli first. Files whose
names carry their content's hash may be kept by the browser for a year;
every other file (index.html, the service worker) is asked for again each
time, so that a new build is seen at once. Nothing else is served: no
folder listings, no file outside the folder.
"""

import argparse
import email.utils
import functools
import http.server
import os
import re

ENCODINGS = (("br", ".br"), ("gzip", ".gz"))
HASHED_NAME = re.compile(r"\.[0-9a-f]{10}\.[a-z]+$")
TYPES = {
    ".html": "text/html; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".svg": "image/svg+xml",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json",
    "": "text/plain; charset=utf-8",
}


def accepted_encodings(header):
    """The content codings an Accept-Encoding header accepts (q above 0)."""
    accepted = set()
    for part in (header or "").split(","):
        coding, _, parameters = part.strip().partition(";")
        quality = parameters.strip()
        if quality.startswith("q="):
            try:
                if float(quality[2:]) <= 0:
                    continue
            except ValueError:
                continue
        accepted.add(coding.strip().lower())
    return accepted


class PageHandler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"  # one connection for many files, as hosts keep them

    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split("?", 1)[0].endswith("/"):
                self.send_response(301)
                self.send_header("Location", self.path.split("?", 1)[0] + "/")
                self.send_header("Content-Length", "0")
                self.end_headers()
                return None
            path = os.path.join(path, "index.html")
        suffix = os.path.splitext(path)[1]
        if not os.path.isfile(path) or suffix in (".br", ".gz") or suffix not in TYPES:
            self.send_error(404)
            return None
        accepted = accepted_encodings(self.headers.get("Accept-Encoding"))
        sent, encoding = path, None
        for coding, ending in ENCODINGS:
            if coding in accepted and os.path.isfile(path + ending):
                sent, encoding = path + ending, coding
                break
        body = open(sent, "rb")
        size = os.fstat(body.fileno()).st_size
        self.send_response(200)
        self.send_header("Content-Type", TYPES[suffix])
        self.send_header("Content-Length", str(size))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header(
            "Last-Modified", email.utils.formatdate(os.path.getmtime(path), usegmt=True)
        )
        self.send_header(
            "Cache-Control",
            "public, max-age=31536000, immutable" if HASHED_NAME.search(path) else "no-cache",
        )
        self.end_headers()
        return body


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder", help="the built page, such as build-browser/page")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8000)
    arguments = parser.parse_args()
    handler = functools.partial(PageHandler, directory=arguments.folder)
    with http.server.ThreadingHTTPServer((arguments.bind, arguments.port), handler) as server:
        # The port the server has, which --port 0 leaves to the system.
        print(
            "Serving %s at http://%s:%d/"
            % (arguments.folder, arguments.bind, server.server_address[1]),
            flush=True,
        )
        server.serve_forever()


if __name__ == "__main__":
    main()
