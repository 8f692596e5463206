"""The built page on a server: web/serve.py, the quick local one, or nginx
with packaging/web/kokbul.conf, as a host runs it.

Every file of the page is served with its type, its compressed copy where
the browser accepts that encoding (brotli first; quality parameters read in
any case), a year's caching for a hashed name and `no-cache` for the rest,
and the page's security headers, those of web/serve.py. Nothing else is
served: no dot-file (a checkout's .git/config), no file out of the folder
through a symbolic link, no name of another type, no folder, no compressed
copy by its own name. In Chromium, the page served so runs a typed run to
the Linux build's screen and its plot, opens and runs again after one visit
with the server gone, logs no error (so its content security policy forbids
nothing it does), and Lighthouse gives its best practices 100.

web/serve.py also lets go of half-sent requests, even one that trickles a
byte a second, within its 30 s, and holds at most its 32 connections in as
many threads, refusing more at once.

nginx runs as whoever runs the test: a prefix, pid file, temporary and log
folders of its own in a temporary folder, one process, on a free port of
127.0.0.1, with Debian's brotli module and kokbul-brotli.conf where the
module is installed.

Run with a Python that has Selenium: --server quick|nginx --page FOLDER
--linux-binary PATH --npm FOLDER [--nginx PROGRAM].
"""

import argparse
import contextlib
import gzip
import http.client
import json
import os
import pathlib
import re
import select
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import linux_console
import test_page
from test_page import RUN_SECONDS, START_SECONDS, wait_for

SOURCE = pathlib.Path(__file__).resolve().parent.parent.parent
sys.path.insert(0, str(SOURCE / "web"))
import serve  # noqa: E402  (the quick server's own headers, which nginx must send too)

SITE = SOURCE / "packaging" / "web" / "kokbul.conf"
BROTLI_SITE = SOURCE / "packaging" / "web" / "kokbul-brotli.conf"
BROTLI_MODULE = "ngx_http_brotli_static_module.so"
SECRET = b"url = https://kokbul:a-token@example.org/kokbul.git\n"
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
HASHED = re.compile(r"\.[0-9a-f]{10}\.[a-z]+$")
YEAR = "public, max-age=31536000, immutable"
# Accept-Encoding, and the encodings it lets a server use, in its order.
ACCEPTED = [
    ("br, gzip", ["br", "gzip"]),
    ("gzip, deflate", ["gzip"]),
    ("", []),
    ("identity", []),
    ("br;q=0, gzip", ["gzip"]),
    ("GZIP", ["gzip"]),
    ("GZIP;Q=0", []),
    ("BR;Q=0, gzip;Q=0.5", ["gzip"]),
    ("gzip;Q=0, br;Q=0", []),
]
# Debian's brotli module for nginx reads q in lower case only: it sends
# brotli for these. No browser writes Q.
BROTLI_MODULE_MISREADS = {"BR;Q=0, gzip;Q=0.5", "gzip;Q=0, br;Q=0"}
DECODE = {
    "br": lambda body: subprocess.run(
        [shutil.which("brotli") or "brotli", "--decompress", "--stdout"],
        input=body,
        capture_output=True,
        check=True,
    ).stdout,
    "gzip": gzip.decompress,
    None: lambda body: body,
}
# What a host must refuse, beside the page's files: (path, what it is).
REFUSED = [
    ("/.git/config", "a checkout's .git/config"),
    ("/%2egit/config", "the same, its dot escaped"),
    ("/xterm/.hidden.js", "a dot-file of a known type"),
    ("/out/secret.html", "a file through a link to a folder outside"),
    ("/secret.html", "a link to a file outside"),
    ("/README", "a name without a type"),
    ("/notes.md", "a name of another type"),
    ("/index.html.br", "a compressed copy by its own name"),
    ("/service_worker.js.gz", "another"),
    ("/xterm/", "a folder"),
    ("/xterm", "a folder, without its slash"),
    ("/nothing.js", "a file the page does not have"),
]
options = None  # the command line, set by main()


def page_files(folder):
    """Each file of the published page by its path on the server."""
    return sorted(
        "/" + path.relative_to(folder).as_posix()
        for path in folder.rglob("*")
        if path.is_file() and path.suffix not in (".br", ".gz")
    )


def with_outside_things(page, outside):
    """A copy of the page with what a careless upload leaves beside it."""
    copy = outside / "page"
    shutil.copytree(page, copy)
    (outside / "secret.html").write_bytes(SECRET)
    (copy / ".git").mkdir()
    (copy / ".git" / "config").write_bytes(SECRET)
    (copy / "xterm" / ".hidden.js").write_bytes(SECRET)
    (copy / "README").write_bytes(SECRET)
    (copy / "notes.md").write_bytes(SECRET)
    (copy / "out").symlink_to(outside)
    (copy / "secret.html").symlink_to(outside / "secret.html")
    return copy


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def request(url, path, headers=(), method="GET"):
    """The status, the headers (by lower-case name) and the body."""
    host, port = url.split("//")[1].rstrip("/").split(":")
    connection = http.client.HTTPConnection(host, int(port), timeout=START_SECONDS)
    try:
        connection.request(method, path, headers=dict(headers))
        response = connection.getresponse()
        return (
            response.status,
            {name.lower(): value for name, value in response.getheaders()},
            response.read(),
        )
    finally:
        connection.close()


def answers(url):
    try:
        return request(url, "/")[0] == 200
    except OSError:
        return False


@contextlib.contextmanager
def quick_server(folder):
    """web/serve.py on a port it takes itself; the URL and the process."""
    server = subprocess.Popen(
        [sys.executable, str(SOURCE / "web" / "serve.py"), "--port", "0", str(folder)],
        stdout=subprocess.PIPE,
        stderr=subprocess.DEVNULL,
        text=True,
    )
    try:
        url = test_page.server_address(server)
        wait_for("the page server", lambda: answers(url), START_SECONDS)
        yield url, server
    finally:
        server.terminate()
        server.wait(timeout=10)
        server.stdout.close()


def nginx_modules():
    """The folder Debian's nginx loads its modules from."""
    built = subprocess.run([options.nginx, "-V"], capture_output=True, text=True).stderr
    found = re.search(r"--modules-path=(\S+)", built)
    return pathlib.Path(found.group(1) if found else "/usr/lib/nginx/modules")


def site_for(folder, port):
    """packaging/web/kokbul.conf on `port` of 127.0.0.1, serving `folder`."""
    site = SITE.read_text()
    for pattern, replacement in (
        (r"\n    listen 80;", "\n    listen 127.0.0.1:%d;" % port),
        (r"\n    listen \[::\]:80;", ""),
        (r"\n    root /var/www/kokbul;", "\n    root %s;" % pathlib.Path(folder).resolve()),
    ):
        site, count = re.subn(pattern, lambda _: replacement, site)
        assert count == 1, "kokbul.conf has no line %r" % pattern
    return site


def nginx_config(prefix, brotli_module):
    """A whole nginx.conf whose every path is under `prefix`."""
    loading = "load_module %s;\n" % brotli_module if brotli_module else ""
    return loading + (
        "daemon off;\n"
        "master_process off;\n"
        "pid {p}/nginx.pid;\n"
        "error_log {p}/logs/error.log;\n"
        "events {{ worker_connections 256; }}\n"
        "http {{\n"
        "    access_log {p}/logs/access.log;\n"
        "    client_body_temp_path {p}/temp/body;\n"
        "    proxy_temp_path {p}/temp/proxy;\n"
        "    fastcgi_temp_path {p}/temp/fastcgi;\n"
        "    uwsgi_temp_path {p}/temp/uwsgi;\n"
        "    scgi_temp_path {p}/temp/scgi;\n"
        "    include kokbul.conf;\n"
        "}}\n"
    ).format(p=prefix)


@contextlib.contextmanager
def nginx_server(folder):
    """Debian's nginx with the page's site; the URL and the process. A port
    found free may be taken before nginx binds it: then another is tried."""
    with tempfile.TemporaryDirectory(prefix="kokbul-nginx-") as prefix:
        conf = pathlib.Path(prefix) / "conf"
        for name in ("conf/snippets", "logs", "temp"):
            (pathlib.Path(prefix) / name).mkdir(parents=True)
        module = nginx_modules() / BROTLI_MODULE
        if module.is_file():
            shutil.copy(BROTLI_SITE, conf / "snippets")
        (conf / "nginx.conf").write_text(nginx_config(prefix, module if module.is_file() else None))
        error_log = pathlib.Path(prefix) / "logs" / "error.log"
        for _ in range(5):
            port = free_port()
            (conf / "kokbul.conf").write_text(site_for(folder, port))
            server = subprocess.Popen(
                [options.nginx, "-p", prefix + "/", "-c", str(conf / "nginx.conf")]
                + ["-e", str(error_log)],
                stdout=subprocess.DEVNULL,
                stderr=subprocess.DEVNULL,
            )
            url = "http://127.0.0.1:%d/" % port
            deadline = time.monotonic() + START_SECONDS
            while server.poll() is None and not answers(url) and time.monotonic() < deadline:
                time.sleep(0.05)
            if server.poll() is None:
                break
            if "Address already in use" not in error_log.read_text():
                raise AssertionError("nginx did not start:\n" + error_log.read_text())
        try:
            if not answers(url):
                raise AssertionError("nginx does not answer:\n" + error_log.read_text())
            yield url, server
        finally:
            server.terminate()
            server.wait(timeout=10)


def serving(folder):
    return (nginx_server if options.server == "nginx" else quick_server)(folder)


class FilesServed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.stack = contextlib.ExitStack()
        outside = pathlib.Path(cls.stack.enter_context(tempfile.TemporaryDirectory()))
        cls.folder = with_outside_things(pathlib.Path(options.page), outside)
        cls.url, cls.server = cls.stack.enter_context(serving(cls.folder))
        cls.brotli = options.server == "quick" or (nginx_modules() / BROTLI_MODULE).is_file()

    @classmethod
    def tearDownClass(cls):
        cls.stack.close()

    def test_every_file_with_its_type_encoding_cache_and_headers(self):
        files = page_files(pathlib.Path(options.page))
        self.assertIn("/index.html", files)
        self.assertIn("/xterm/LICENSE.txt", files)
        for path in files + ["/"]:
            name = "/index.html" if path == "/" else path
            content = (self.folder / name[1:]).read_bytes()
            copies = [
                coding
                for coding, suffix in serve.ENCODINGS
                if (self.folder / (name[1:] + suffix)).is_file() and (coding != "br" or self.brotli)
            ]
            for accept, encodings in ACCEPTED:
                with self.subTest(path=path, accept=accept):
                    if (
                        options.server == "nginx"
                        and self.brotli
                        and accept in BROTLI_MODULE_MISREADS
                    ):
                        self.skipTest("nginx's brotli module reads q in lower case only")
                    status, headers, body = request(self.url, path, [("Accept-Encoding", accept)])
                    self.assertEqual(status, 200)
                    sent = next((coding for coding in encodings if coding in copies), None)
                    self.assertEqual(headers.get("content-encoding"), sent)
                    self.assertEqual(DECODE[sent](body), content)
                    self.assertEqual(headers["content-type"], TYPES[os.path.splitext(name)[1]])
                    self.assertEqual(
                        headers["cache-control"], YEAR if HASHED.search(name) else "no-cache"
                    )
                    if copies:
                        self.assertIn("Accept-Encoding", headers.get("vary", ""))
                    for header, value in serve.SECURITY_HEADERS:
                        self.assertEqual(headers.get(header.lower()), value, header)

    def test_nothing_but_the_page(self):
        for path, what in REFUSED:
            with self.subTest(what, path=path):
                status, headers, body = request(self.url, path)
                self.assertEqual(status, 404)
                self.assertNotIn(b"a-token", body)
        # Out of the folder by its name: nginx refuses the request itself.
        for path in ("/../secret.html", "/xterm/../../secret.html", "/%2e%2e/secret.html"):
            with self.subTest("a path out of the folder", path=path):
                status, headers, body = request(self.url, path)
                self.assertIn(status, (400, 404))
                self.assertNotIn(b"a-token", body)

    def test_a_slow_client_is_let_go_and_does_not_hold_the_server(self):
        if options.server != "quick":
            self.skipTest("nginx lets go of slow clients by its own client_header_timeout")
        tasks = pathlib.Path("/proc/%d/task" % self.server.pid)
        threads_before = len(list(tasks.iterdir()))
        host, port = self.url.split("//")[1].rstrip("/").split(":")
        half_sent = b"GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        opened = time.monotonic()
        # One sends its request a byte a second, never finishing it.
        trickling = socket.create_connection((host, int(port)), timeout=60)
        trickled = threading.Event()

        def trickle():
            with contextlib.suppress(OSError):
                for byte in half_sent * 100:
                    trickling.send(bytes([byte]))
                    time.sleep(1)
            trickled.set()

        threading.Thread(target=trickle, daemon=True).start()
        clients = []
        for _ in range(200):
            client = socket.create_connection((host, int(port)), timeout=60)
            with contextlib.suppress(OSError):  # one refused may be closed already
                client.sendall(half_sent)
            clients.append(client)
        time.sleep(1)
        self.assertLessEqual(len(list(tasks.iterdir())), threads_before + serve.MAX_CONNECTIONS)

        # Beyond the limit a client is told at once to come back.
        answered, _, _ = select.select(clients, [], [], 0)
        refused = [client for client in answered if client.recv(100).startswith(b"HTTP/1.1 503 ")]
        self.assertGreaterEqual(len(refused), len(clients) - serve.MAX_CONNECTIONS)

        # The rest, the trickling one too, are let go at the limit.
        for client in clients + [trickling]:
            client.settimeout(max(0.1, opened + serve.REQUEST_SECONDS + 5 - time.monotonic()))
            try:
                while client.recv(100):
                    pass
            except ConnectionResetError:
                pass
            client.close()
        self.assertLess(time.monotonic() - opened, serve.REQUEST_SECONDS + 5)
        self.assertTrue(trickled.wait(5))
        started = time.monotonic()
        self.assertEqual(request(self.url, "/")[0], 200)
        self.assertLess(time.monotonic() - started, 1)


# The terminal's rows as the page's DOM shows them, blanks at their ends cut.
SCREEN = """
return Array.from(document.querySelectorAll('#terminal .xterm-rows > div'),
                  (row) => row.textContent.replaceAll('\\u00a0', ' ').trimEnd());
"""
TYPED = ["2", "1 -3 2", ""]


class PageInChromium(unittest.TestCase):
    """The page as a browser finds it on the server."""

    @classmethod
    def setUpClass(cls):
        cls.linux = linux_console.run_typed(
            options.linux_binary, [test_page.edited(keys) for keys in TYPED], RUN_SECONDS
        )

    def screen_shows(self, engine, lines):
        shown = engine.script(SCREEN)
        expected = [line.rstrip() for line in lines]
        return shown[: len(expected)] == expected and not any(shown[len(expected) :])

    def run_typed(self, engine):
        """The typed run, each line once the screen shows the program's
        wait for it; then the whole screen, the status and the plot."""
        segments = self.linux.segments
        for number, keys in enumerate(TYPED, start=1):
            wait_for(
                "read %d" % number,
                lambda: self.screen_shows(
                    engine, test_page.console_screen(segments[:number], TYPED[: number - 1])
                ),
                RUN_SECONDS,
            )
            engine.type_line(keys)
        wait_for(
            "the end of the run",
            lambda: re.search(
                r"(Çıkış durumu|Exit status) %d$" % self.linux.status,
                engine.script("return document.getElementById('status').textContent"),
            ),
            RUN_SECONDS,
        )
        self.assertTrue(self.screen_shows(engine, test_page.console_screen(segments, TYPED)))
        self.assertEqual(
            engine.script(
                "return Array.from(document.querySelectorAll('#plot .root-label'),"
                " (label) => label.textContent).sort()"
            ),
            ["1.000000", "2.000000"],
        )

    def test_a_run_then_again_without_the_server(self):
        with contextlib.ExitStack() as stack:
            url, server = stack.enter_context(serving(options.page))
            engine = test_page.SeleniumEngine(
                stack.enter_context(test_page.headless_chromium()), logs_kept=True
            )
            engine.open(url)
            self.run_typed(engine)
            self.assertEqual(engine.errors(), [])
            build = engine.script(
                "return document.querySelector('meta[name=kokbul-build]').content"
            )
            wait_for(
                "the page kept",
                lambda: engine.script(
                    "return navigator.serviceWorker.ready.then(async (r) => r.active.state"
                    " === 'activated' && (await caches.keys()).includes(%s))" % json.dumps(build)
                ),
                START_SECONDS,
            )
            server.send_signal(signal.SIGTERM)
            server.wait(timeout=10)
            engine.open(url)
            self.run_typed(engine)
            # Offline the browser's own look for a newer service worker
            # fails, which it may report; the page itself logs nothing.
            self.assertEqual(
                [entry for entry in engine.errors() if "service_worker.js" not in str(entry)], []
            )

    def test_lighthouse_best_practices(self):
        with serving(options.page) as (url, _):
            flags = ["--headless=new", "--disable-gpu", "--no-first-run"]
            if os.geteuid() == 0:
                flags.append("--no-sandbox")  # Chromium refuses to start as root otherwise
            with tempfile.TemporaryDirectory() as home:
                found = subprocess.run(
                    [
                        "node",
                        os.path.join(options.npm, "node_modules", "lighthouse", "cli", "index.js"),
                        url,
                        "--output=json",
                        "--output-path=stdout",
                        "--quiet",
                        "--only-categories=best-practices",
                        "--chrome-flags=" + " ".join(flags),
                    ],
                    env=dict(
                        os.environ,
                        HOME=home,
                        CHROME_PATH=shutil.which("chromium") or "/usr/bin/chromium",
                    ),
                    check=True,
                    capture_output=True,
                    text=True,
                    timeout=180,
                ).stdout
        report = json.loads(found)
        failed = [
            "%s: %s" % (reference["id"], report["audits"][reference["id"]]["title"])
            for reference in report["categories"]["best-practices"]["auditRefs"]
            if reference["weight"] > 0
            and report["audits"][reference["id"]]["score"] not in (1, None)
        ]
        self.assertEqual(report["categories"]["best-practices"]["score"], 1, failed)


def main():
    global options
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", choices=("quick", "nginx"), required=True)
    parser.add_argument("--page", required=True)
    parser.add_argument("--linux-binary", required=True)
    parser.add_argument("--npm", required=True, help="where npm ci put the tests' packages")
    parser.add_argument("--nginx", default=shutil.which("nginx") or "/usr/sbin/nginx")
    options, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
