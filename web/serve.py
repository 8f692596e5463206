#!/usr/bin/env python3
"""Serves the built page on this machine, as a static host does: the quick
local server, for trying a build and for the page's tests.

    python3 web/serve.py build-browser/page            # http://127.0.0.1:8000/
    python3 web/serve.py --port 8080 build-browser/page

A file that has a compressed copy beside it (NAME.br, NAME.gz) is sent as
that copy to a browser that accepts its encoding, brotli first. Files whose
names carry their content's hash may be kept by the browser for a year;
every other file (index.html, the service worker) is asked for again each
time, so that a new build is seen at once. Every answer carries the headers
packaging/web/kokbul.conf has nginx send, the page's content security
policy among them.

Only the page's own files are served: a file of a type the page has, in the
folder, by a name without a part that starts with a dot, and whose real
place (symbolic links followed) is in the folder too. Nothing else: no
folder listings, no dot-files such as .git/, no compressed copy by its own
name. Each request must arrive and be answered within 30 s, and at most 32
connections are served at once; more are told to come back.
"""

import argparse
import email.utils
import functools
import http.server
import io
import os
import re
import threading
import time
import urllib.parse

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
    ".txt": "text/plain; charset=utf-8",
}
# What the page needs and no more: its own scripts, with WebAssembly
# compiled from its own code; inline styles, which xterm.js gives the
# terminal's rows; no plug-ins, frames, forms or foreign base address.
CONTENT_SECURITY_POLICY = "; ".join(
    (
        "default-src 'none'",
        "script-src 'self' 'wasm-unsafe-eval'",
        "style-src 'self' 'unsafe-inline'",
        "img-src 'self'",
        "connect-src 'self'",
        "manifest-src 'self'",
        "worker-src 'self'",
        "base-uri 'none'",
        "form-action 'none'",
        "frame-ancestors 'none'",
    )
)
SECURITY_HEADERS = (
    ("Content-Security-Policy", CONTENT_SECURITY_POLICY),
    ("X-Content-Type-Options", "nosniff"),
    ("Referrer-Policy", "no-referrer"),
)
REQUEST_SECONDS = 30
MAX_CONNECTIONS = 32
BUSY = (
    b"HTTP/1.1 503 Service Unavailable\r\nRetry-After: 1\r\n"
    b"Content-Length: 0\r\nConnection: close\r\n\r\n"
)
QUALITY = re.compile(r"^(0(\.[0-9]{0,3})?|1(\.0{0,3})?)$")


def accepted_encodings(header):
    """The content codings an Accept-Encoding header names with a quality
    above 0, in lower case. Names and the q parameter are read in any case."""
    accepted = set()
    for part in (header or "").split(","):
        coding, *parameters = part.split(";")
        quality = "1"
        for parameter in parameters:
            name, _, value = parameter.partition("=")
            if name.strip().lower() == "q":
                quality = value.strip()
        if QUALITY.match(quality) and float(quality) > 0:
            accepted.add(coding.strip().lower())
    return accepted


def plain_name(part):
    """Whether one part of a requested path may name a file of the page:
    not empty, not a dot-file or dot-folder (nor . or ..), no separator."""
    return part != "" and not part.startswith(".") and "\\" not in part and "\0" not in part


class DeadlineSocket(io.RawIOBase):
    """A connection whose reads and writes get only the time left until the
    deadline, so that a client sending or reading a byte at a time is let
    go at the deadline as one that sends nothing."""

    def __init__(self, connection):
        super().__init__()
        self.connection = connection
        self.deadline = time.monotonic() + REQUEST_SECONDS

    def _wait_at_most_until_deadline(self):
        left = self.deadline - time.monotonic()
        if left <= 0:
            raise TimeoutError("the request took longer than %d s" % REQUEST_SECONDS)
        self.connection.settimeout(left)

    def readable(self):
        return True

    def writable(self):
        return True

    def readinto(self, buffer):
        self._wait_at_most_until_deadline()
        return self.connection.recv_into(buffer)

    def write(self, data):
        self._wait_at_most_until_deadline()
        self.connection.sendall(data)
        return len(data)


class PageHandler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"  # one connection for many files, as hosts keep them
    server_version = "kokbul-serve"
    sys_version = ""

    def __init__(self, *arguments, folder, **keywords):
        self.folder = folder
        super().__init__(*arguments, **keywords)

    def setup(self):
        self.connection = self.request
        self.socket_io = DeadlineSocket(self.connection)
        self.rfile = io.BufferedReader(self.socket_io)
        self.wfile = self.socket_io

    def handle_one_request(self):
        # The next request on this connection, and its answer, get their own time.
        self.socket_io.deadline = time.monotonic() + REQUEST_SECONDS
        super().handle_one_request()

    def end_headers(self):
        for name, value in SECURITY_HEADERS:
            self.send_header(name, value)
        super().end_headers()

    def do_HEAD(self):
        self.answer(send_body=False)

    def do_GET(self):
        self.answer(send_body=True)

    def page_file(self, parts):
        """The real path of the page's file named by `parts`, or None."""
        found = os.path.realpath(os.path.join(self.folder, *parts))
        if os.path.commonpath((self.folder, found)) != self.folder or not os.path.isfile(found):
            return None
        return found

    def answer(self, send_body):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        parts = ("/index.html" if path == "/" else path).split("/")
        name = parts[-1]
        found = None
        if (
            parts[0] == ""
            and os.path.splitext(name)[1] in TYPES
            and all(map(plain_name, parts[1:]))
        ):
            found = self.page_file(parts[1:])
        if found is None:
            self.send_error(404)
            return
        accepted = accepted_encodings(self.headers.get("Accept-Encoding"))
        sent, encoding = found, None
        for coding, ending in ENCODINGS:
            compressed = coding in accepted and self.page_file(parts[1:-1] + [name + ending])
            if compressed:
                sent, encoding = compressed, coding
                break
        with open(sent, "rb") as body:
            content = body.read()
        self.send_response(200)
        self.send_header("Content-Type", TYPES[os.path.splitext(name)[1]])
        self.send_header("Content-Length", str(len(content)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header(
            "Last-Modified", email.utils.formatdate(os.path.getmtime(found), usegmt=True)
        )
        self.send_header(
            "Cache-Control",
            "public, max-age=31536000, immutable" if HASHED_NAME.search(name) else "no-cache",
        )
        self.end_headers()
        if send_body:
            self.wfile.write(content)


class PageServer(http.server.ThreadingHTTPServer):
    """A thread for each connection, up to MAX_CONNECTIONS of them; a
    connection beyond those is answered 503 at once and closed."""

    request_queue_size = 64

    def __init__(self, *arguments, **keywords):
        self.free_connections = threading.BoundedSemaphore(MAX_CONNECTIONS)
        super().__init__(*arguments, **keywords)

    def process_request(self, request, client_address):
        if not self.free_connections.acquire(blocking=False):
            try:
                request.setblocking(False)
                request.send(BUSY)
            except OSError:
                pass
            self.shutdown_request(request)
            return
        try:
            super().process_request(request, client_address)
        except BaseException:
            self.free_connections.release()
            raise

    def process_request_thread(self, request, client_address):
        try:
            super().process_request_thread(request, client_address)
        finally:
            self.free_connections.release()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder", help="the built page, such as build-browser/page")
    parser.add_argument("--bind", default="127.0.0.1")
    parser.add_argument("--port", type=int, default=8000)
    arguments = parser.parse_args()
    folder = os.path.realpath(arguments.folder)
    handler = functools.partial(PageHandler, folder=folder)
    with PageServer((arguments.bind, arguments.port), handler) as server:
        # The port the server has, which --port 0 leaves to the system.
        print(
            "Serving %s at http://%s:%d/"
            % (arguments.folder, arguments.bind, server.server_address[1]),
            flush=True,
        )
        server.serve_forever()


if __name__ == "__main__":
    main()
