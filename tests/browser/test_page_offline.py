"""The page kept for use without a network, in one browser engine.

After one visit the page's service worker holds every file of the build in
a cache named for it (the name index.html carries), and nothing else of the
page. With the server gone, the page then opens again and a typed degree-2
run writes the Linux build's bytes, shows them as a console does and plots
its roots, with no error logged.

Run as test_page.py is run (the same options).
"""

import contextlib
import sys
import time

import test_page
from test_page import RUNS, START_SECONDS, wait_for

KEPT = """
const build = document.querySelector('meta[name=kokbul-build]').content;
const registration = await navigator.serviceWorker.getRegistration();
const names = await caches.keys();
const kept = names.includes(build)
  ? (await (await caches.open(build)).keys()).map((request) => request.url) : [];
return {build, names, kept, state: registration?.active?.state ?? null};
"""


class PageOffline(test_page.PageTest):
    """A server of its own, which the test stops, and one engine."""

    @classmethod
    def setUpClass(cls):
        cls.server = contextlib.ExitStack()
        cls.url = cls.server.enter_context(test_page.served(test_page.options.page))
        with contextlib.ExitStack() as stack:
            cls.engine = stack.enter_context(test_page.engine_named(test_page.options.engine))
            cls.stack = stack.pop_all()

    @classmethod
    def tearDownClass(cls):
        cls.stack.close()
        cls.server.close()

    def kept(self):
        return self.engine.script("return (async () => {%s})()" % KEPT)

    def test_after_one_visit_the_page_solves_without_a_network(self):
        self.open_page()
        kept = wait_for("the page's files kept", lambda: (lambda k: k["state"] == "activated"
                                                          and k)(self.kept()), START_SECONDS)
        self.assertEqual([name for name in kept["names"] if name.startswith("kokbul-")],
                         [kept["build"]])
        served = self.engine.script(
            "return Array.from(document.querySelectorAll('link[href], script[src]'),"
            " (e) => e.href || e.src)")
        for url in served + [self.url + "index.html"]:
            self.assertIn(url, kept["kept"])
        self.engine.type_line("0")
        wait_for("the end", lambda: self.state("kokbulRun.ended"), START_SECONDS)
        self.assertEqual(self.engine.errors(), [])

        self.server.close()
        time.sleep(0.2)
        self.check_run(RUNS[0], first=True, screenshot=False)
        self.assertEqual(self.engine.script(
            "return document.querySelector('meta[name=kokbul-build]').content"), kept["build"])
        # Offline the browser's own look for a newer service worker fails,
        # which it may report; the page itself logs nothing.
        self.assertEqual([entry for entry in self.engine.errors()
                          if "service_worker.js" not in str(entry)], [])


if __name__ == "__main__":
    test_page.main([PageOffline], sys.modules[__name__])
