"""The page kept for use without a network, in one browser engine.

After one visit the page's service worker holds every file of the build in
a cache named for it (the name index.html carries), and nothing else of the
page. With the server gone, the page then opens again and a typed degree-2
run writes the Linux build's bytes, shows them as a console does and plots
its roots, with no error logged.

A newer build published while a run is in progress installs beside the old
one and waits: the run goes on to its roots on the old build, whose cache
stays. "Yeni çalıştırma" after the run loads the page from the new build,
and only its cache is left.

With the page open alone in its tab, where the browser looks for no new
build by itself, "Yeni çalıştırma" after a run finds one published meanwhile
and loads the page from it. A first visit moves each file once: the worker
takes what the page fetched from the browser's cache, counted at a server of
the test's own (not in WebKitGTK, whose worker does not share that cache).

Where the worker cannot keep the build (here a file of its list is missing
on the server, as after a failed upload) the page still runs from the
network, keeps nothing and logs no error; and so it does, in Chromium,
where the browser has no service workers, refuses their storage or refuses
to register one.

Run as test_page.py is run (the same options).
"""

import contextlib
import functools
import importlib.util
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import threading
import time

import test_page
from test_page import RUNS, RUN_SECONDS, START_SECONDS, wait_for

PUBLISH = os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "publish_page.py"
)
SERVE_SPEC = importlib.util.spec_from_file_location("serve", test_page.SERVE)
serve = importlib.util.module_from_spec(SERVE_SPEC)
SERVE_SPEC.loader.exec_module(serve)


@contextlib.contextmanager
def counted(folder):
    """The folder served as web/serve.py serves it, in this process, with
    each request's path and the bytes of the body sent for it kept."""
    moved = []

    class CountedHandler(serve.PageHandler):
        def answer(self, send_body):
            self.body_bytes = 0
            super().answer(send_body)
            moved.append((self.path, self.body_bytes if send_body else 0))

        def send_header(self, keyword, value):
            if keyword == "Content-Length":
                self.body_bytes = int(value)
            super().send_header(keyword, value)

        def log_message(self, *arguments):
            pass

    handler = functools.partial(CountedHandler, folder=os.path.realpath(folder))
    with serve.PageServer(("127.0.0.1", 0), handler) as server:
        thread = threading.Thread(target=server.serve_forever, daemon=True)
        thread.start()
        try:
            yield "http://127.0.0.1:%d/" % server.server_address[1], moved
        finally:
            server.shutdown()
            thread.join(timeout=10)


KEPT = """
const build = document.querySelector('meta[name=kokbul-build]').content;
const registration = await navigator.serviceWorker.getRegistration();
const names = await caches.keys();
const kept = names.includes(build)
  ? (await (await caches.open(build)).keys()).map((request) => request.url) : [];
return {build, names, kept, state: registration?.active?.state ?? null};
"""


def publish(folder, change):
    """The page's build published into `folder`, with `change` at the end of
    its style sheet, which makes it another build."""
    with tempfile.TemporaryDirectory() as assembled:
        shutil.copytree(test_page.options.assembled, assembled, dirs_exist_ok=True)
        with open(os.path.join(assembled, "page.css"), "a") as style:
            style.write(change)
        subprocess.run([sys.executable, PUBLISH, assembled, folder], check=True)


# The build of the page and the page's caches, without opening one (which
# may keep WebKit from dropping it).
BUILDS = """
const build = document.querySelector('meta[name=kokbul-build]').content;
const names = (await caches.keys()).filter((name) => name.startsWith('kokbul-'));
return {build, names};
"""


class PageOffline(test_page.PageTest):
    """A server of its own, of a folder of its own, which the test stops or
    publishes a new build into, and one engine."""

    @classmethod
    def setUpClass(cls):
        cls.folder = pathlib.Path(tempfile.mkdtemp(prefix="kokbul-page-"))
        publish(cls.folder, "/* the first build */\n")
        cls.server = contextlib.ExitStack()
        cls.server.callback(shutil.rmtree, cls.folder, True)
        cls.url = cls.server.enter_context(test_page.served(str(cls.folder)))
        with contextlib.ExitStack() as stack:
            cls.engine = stack.enter_context(test_page.engine_named(test_page.options.engine))
            cls.stack = stack.pop_all()

    @classmethod
    def tearDownClass(cls):
        cls.stack.close()
        cls.server.close()

    def kept(self):
        return self.engine.script("return (async () => {%s})()" % KEPT)

    def kept_when_active(self):
        return wait_for(
            "the page's files kept",
            lambda: (lambda k: k["state"] == "activated" and k)(self.kept()),
            START_SECONDS,
        )

    def test_a_new_build_takes_over_between_runs(self):
        self.open_page()
        first = self.kept_when_active()["build"]
        self.engine.type_line("2")
        self.wait_for_read(2, "the quadratic")

        publish(self.folder, "/* the second build */\n")
        self.engine.script(
            "return navigator.serviceWorker.getRegistration()"
            ".then((r) => r.update()).then(() => true)"
        )
        waiting = wait_for(
            "the second build installed",
            lambda: self.engine.script(
                "return navigator.serviceWorker.getRegistration()"
                ".then((r) => r.waiting?.state === 'installed')"
            ),
            START_SECONDS,
        )
        self.assertTrue(waiting)
        self.engine.type_line("1 -3 2")
        wait_for("the roots", lambda: self.state("page.state.plot"), RUN_SECONDS)
        self.assertEqual(self.state("page.state.plot.rootTexts"), ["2.000000", "1.000000"])
        kept = self.kept()
        self.assertEqual(kept["build"], first)
        self.assertEqual(len([name for name in kept["names"] if name.startswith("kokbul-")]), 2)

        self.engine.type_line("")
        wait_for("the end", lambda: self.state("page.state.ended"), RUN_SECONDS)
        self.engine.click("new-run")
        # The new build drops the old one's cache once it is in charge, which
        # may be a moment after the page has loaded from it.
        wait_for(
            "the page of the second build, and its cache alone",
            lambda: (
                lambda k: (
                    k["build"] != first
                    and self.state("page.state.reading")
                    and k["names"] == [k["build"]]
                )
            )(self.engine.script("return (async () => {%s})()" % BUILDS)),
            START_SECONDS,
        )
        self.assertEqual(self.engine.errors(), [])

    def test_with_one_tab_open_a_new_build_is_taken_at_a_new_run(self):
        # The browser looks for a new build by itself only when a page is
        # opened: here nothing but "Yeni çalıştırma" asks for it.
        folder = self.enterContext(tempfile.TemporaryDirectory())
        publish(folder, "/* the build opened in one tab */\n")
        self.engine.open(self.enterContext(test_page.served(folder)))
        wait_for("the first prompt", lambda: self.state("page.state.reading"), START_SECONDS)
        first = self.kept_when_active()["build"]
        publish(folder, "/* the build after the one open */\n")
        self.engine.type_line("0")
        wait_for("the end", lambda: self.state("page.state.ended"), RUN_SECONDS)
        self.engine.click("new-run")
        wait_for(
            "the page of the new build",
            lambda: (lambda k: k["build"] != first and k["names"] == [k["build"]])(
                self.engine.script("return (async () => {%s})()" % BUILDS)
            )
            and self.state("!page.state.ended && page.state.reading"),
            START_SECONDS,
        )
        self.assertEqual(self.engine.errors(), [])

    def test_a_first_visit_moves_each_file_once(self):
        if test_page.options.engine == "webkit":
            # Measured: WebKitGTK 2.50's service worker does not take what
            # the page fetched from the browser's cache (57 requests, 412 KB).
            self.skipTest("WebKitGTK's service worker has no share in the page's cache")
        with tempfile.TemporaryDirectory() as folder:
            publish(folder, "/* a build first visited */\n")
            with counted(folder) as (url, moved):
                self.engine.open(url)
                wait_for(
                    "the first prompt",
                    lambda: self.state("page.state.reading"),
                    START_SECONDS,
                )
                kept = self.kept_when_active()
                time.sleep(0.5)  # for a request that would come late
                requests = list(moved)
        paths = [path for path, _ in requests]
        kept_paths = ["/" + url_path.split("/", 3)[3] for url_path in kept["kept"]]
        total = sum(size for _, size in requests)
        report = "%s: a first visit: %d requests, %d bytes of bodies\n%s\n" % (
            test_page.options.engine,
            len(requests),
            total,
            "\n".join("%8d %s" % (size, path) for path, size in requests),
        )
        with open(
            os.path.join(
                test_page.options.artefacts, test_page.options.engine + "-first-visit.txt"
            ),
            "w",
        ) as kept_report:
            kept_report.write(report)
        print(report.split("\n")[0])
        self.assertEqual(sorted(set(paths)), sorted(paths), "asked for twice: %s" % report)
        # Nothing but the build's files, the worker, and the folder itself.
        self.assertLessEqual(set(paths), set(kept_paths) | {"/", "/service_worker.js"}, report)
        self.assertEqual(self.engine.errors(), [])

    def test_a_build_that_cannot_be_kept_still_runs(self):
        with tempfile.TemporaryDirectory() as folder:
            publish(folder, "/* a build missing a file */\n")
            os.remove(os.path.join(folder, "xterm", "LICENSE.txt"))
            url = self.enterContext(test_page.served(folder))
            self.engine.open(url)
            wait_for("the first prompt", lambda: self.state("page.state.reading"), START_SECONDS)
            wait_for(
                "the failed install",
                lambda: self.engine.script(
                    "return navigator.serviceWorker.getRegistration().then((r) => !r ||"
                    " (!r.installing && !r.waiting && !r.active))"
                ),
                START_SECONDS,
            )
            for keys in ("2", "1 -3 2"):
                self.engine.type_line(keys)
                time.sleep(0.1)
            wait_for("the roots", lambda: self.state("page.state.plot"), RUN_SECONDS)
            self.assertEqual(self.state("page.state.plot.rootTexts"), ["2.000000", "1.000000"])
            self.assertEqual(self.kept()["kept"], [])
            # What the browser itself says of the failed request is not the page's.
            self.assertEqual(
                [entry for entry in self.engine.errors() if "LICENSE" not in str(entry)], []
            )

    def test_without_service_workers_the_page_still_runs(self):
        if test_page.options.engine != "chromium":
            self.skipTest("the browser's refusals are played by a script Chromium runs first")
        refusals = {
            "none": "get: () => undefined",
            "storage refused": "get: () => { throw new DOMException('refused', 'SecurityError'); }",
            "registration refused": "value: {register: () => Promise.reject("
            "new DOMException('refused', 'SecurityError'))}",
        }
        driver = self.engine.driver
        for name, refusal in refusals.items():
            with self.subTest(name):
                script = driver.execute_cdp_cmd(
                    "Page.addScriptToEvaluateOnNewDocument",
                    {
                        "source": "Object.defineProperty(Navigator.prototype, 'serviceWorker',"
                        " {%s, configurable: true});" % refusal
                    },
                )
                try:
                    with tempfile.TemporaryDirectory() as folder:
                        publish(folder, "/* a build for %s */\n" % name)
                        with test_page.served(folder) as url:
                            self.engine.open(url)
                            for number, keys in enumerate(("2", "1 -3 2", ""), start=1):
                                self.wait_for_read(number, name)
                                self.engine.type_line(keys)
                            wait_for("the end", lambda: self.state("page.state.ended"), RUN_SECONDS)
                            self.engine.click("new-run")
                            wait_for(
                                "the new run",
                                lambda: self.state("!page.state.ended && page.state.reading"),
                                RUN_SECONDS,
                            )
                    self.assertEqual(self.engine.errors(), [])
                finally:
                    driver.execute_cdp_cmd(
                        "Page.removeScriptToEvaluateOnNewDocument",
                        {"identifier": script["identifier"]},
                    )

    def test_after_one_visit_the_page_solves_without_a_network(self):
        self.open_page()
        kept = self.kept_when_active()
        self.assertEqual(
            [name for name in kept["names"] if name.startswith("kokbul-")], [kept["build"]]
        )
        served = self.engine.script(
            "return Array.from(document.querySelectorAll('link[href], script[src]'),"
            " (e) => e.href || e.src)"
        )
        for url in served + [self.url + "index.html"]:
            self.assertIn(url, kept["kept"])
        self.engine.type_line("0")
        wait_for("the end", lambda: self.state("page.state.ended"), START_SECONDS)
        self.assertEqual(self.engine.errors(), [])

        self.server.close()
        time.sleep(0.2)
        self.check_run(RUNS[0], first=True, screenshot=False)
        self.assertEqual(
            self.engine.script("return document.querySelector('meta[name=kokbul-build]').content"),
            kept["build"],
        )
        # Offline the browser's own look for a newer service worker fails,
        # which it may report; the page itself logs nothing.
        self.assertEqual(
            [entry for entry in self.engine.errors() if "service_worker.js" not in str(entry)], []
        )


if __name__ == "__main__":
    test_page.main_with(sys.modules[__name__], [PageOffline])
