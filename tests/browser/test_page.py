"""The web page in a browser engine against the Linux build, typed run by typed run.

Each run is typed into the page's terminal one line at a time, each line once
the program waits for it, and typed the same way into the Linux build at a
console that ends lines with CR LF as the page does. Then:

- the bytes the page's program wrote to standard output and standard error,
  in their order, equal the bytes the Linux build wrote to its console;
- the exit statuses are equal;
- the terminal shows, line by line, what a console shows for those bytes with
  the typed lines echoed where they were typed: the Linux bytes with each
  CR LF a line break, and the cursor where they leave it;
- the plot shows the run's equation and roots, or is absent;
- the browser logged no error (in WebKitGTK, whose driver hands out no
  log, none from the moment each page has loaded);
- axe-core finds no violation of impact serious or critical.

The same runs go through Chromium (Selenium), Firefox (puppeteer-core over
WebDriver BiDi) and WebKitGTK (Selenium and WebKitWebDriver, under Xvfb).
In Chromium the page is also checked on a phone's screen, with axe-core, and
for copying, the transcript file, the page's languages and what typed and
pasted controls show.

Run with a Python that has Selenium (Debian installs it for the system's
Python): --engine chromium|firefox|webkit
--page FOLDER --linux-binary PATH --artefacts FOLDER --npm FOLDER. Every wait
has a time limit.
"""

import argparse
import collections
import contextlib
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import linux_console

START_SECONDS = 20
RUN_SECONDS = 20
POLL_SECONDS = 0.01
CTRL_Z = "\x1a"
BACKSPACE = "\b"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"

options = None  # the command line, set by main()

# `typed`: the keys of each line before its Enter, BACKSPACE erasing one.
# `shows`: what the Linux build's output must hold, so each run is the case
# it is named for. `plot`: the root texts the plot marks, or None for no
# plot. `linux_typed`: what the Linux build is given instead, where the page
# must behave as a console does for other input.
Run = collections.namedtuple("Run", "name typed shows plot linux_typed", defaults=(None,))

RUNS = [
    Run(
        "degree 2, with a typing slip",
        ["2", "1 -3 22" + BACKSPACE, ""],
        b"x1=       2.000000 x2=       1.000000",
        ["2.000000", "1.000000"],
    ),
    Run(
        "degree 3",
        ["3", "1 -6 11 -6", ""],
        b"x1=       1.000000 x2=       3.000000 x3=       2.000000",
        ["1.000000", "3.000000", "2.000000"],
    ),
    Run("no real root", ["2", "1 0 1", ""], b"reel kok yoktur!", []),
    Run("a bad value", ["2.5"], b"F6101: READ(CON)", None),
    Run("a refused degree", ["4", ""], b"3.dereceden daha buyuk", None),
    Run(
        "a line of 130 characters fits",
        [" " * 129 + "1", "2 -4", ""],
        b"x degeri=       2.000000",
        ["2.000000"],
    ),
    Run("a line of 131 characters is too long", ["1" * 131], b"F6407: READ(CON)", None),
    Run("Ctrl+Z then Enter ends the input", [CTRL_Z], b"F6501: READ(CON)", None),
    # A page has no command interpreter: the typed command runs nothing, as
    # after an empty line.
    Run("the pause runs nothing", ["-1", "echo hi"], b"enter a basiniz.\r\n", None, ["-1", ""]),
    # Nor does it say that a line too long to run was not run: no line is.
    Run(
        "the pause says nothing of a long line",
        ["-1", "echo " + "x" * 150],
        b"enter a basiniz.\r\n",
        None,
        ["-1", ""],
    ),
]

EQUATIONS = {
    "degree 2, with a typing slip": "y = 1·x² − 3·x + 2",
    "degree 3": "y = 1·x³ − 6·x² + 11·x − 6",
    "no real root": "y = 1·x² + 1",
}


def edited(keys):
    """The line a console hands over for `keys`, as bytes, with its CR LF."""
    line = []
    for key in keys:
        if key == BACKSPACE:
            line = line[:-1]
        else:
            line.append(key)
    return "".join(line).encode() + b"\r\n"


def echoed(keys):
    """What the terminal shows of the typed line: Ctrl+Z as ^Z."""
    return edited(keys).replace(CTRL_Z.encode(), b"^Z")


def console_screen(segments, typed):
    """The lines a console shows: output and typed lines in turn, each
    CR LF a line break. The last line is where the cursor stays."""
    shown = bytearray(segments[0])
    for keys, segment in zip(typed, segments[1:]):
        shown += echoed(keys) + segment
    text = shown.decode("ascii")
    lines = text.split("\r\n")
    for line in lines:
        assert line.isprintable(), "no control characters but CR LF expected: %r" % line
    return lines


def wait_for(what, condition, seconds):
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("%s: not within %.0f s" % (what, seconds))
        time.sleep(POLL_SECONDS)


SERVE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "serve.py")


def server_address(server):
    """The http://... address the server's first line of output names."""
    said = []
    reader = threading.Thread(target=lambda: said.append(server.stdout.readline()), daemon=True)
    reader.start()
    reader.join(START_SECONDS)
    found = re.search(r"http://[0-9.]+:[0-9]+/", said[0] if said else "")
    if found is None:
        server.kill()
        raise AssertionError("the page server named no address: %r" % said)
    return found.group(0)


@contextlib.contextmanager
def served(folder):
    """The folder on a free port of 127.0.0.1, by the page's own server. The
    server takes the port and says which: a port only found free beforehand
    may be taken by another server meanwhile, which would then answer."""
    server = subprocess.Popen(
        [sys.executable, SERVE, "--port", "0", folder],
        stdout=subprocess.PIPE,
        stderr=subprocess.DEVNULL,
        text=True,
    )
    url = server_address(server)

    def answers():
        try:
            with urllib.request.urlopen(url, timeout=1) as response:
                return response.status == 200
        except OSError:
            return False

    try:
        wait_for("the page server", answers, START_SECONDS)
        yield url
    finally:
        server.terminate()
        server.wait(timeout=10)


# The terminal's lines from the top to the cursor's, rows the terminal
# wrapped joined again, each without the blanks a row is padded with (the
# page's hook, web/page_hook.js, reads them).
READ_SCREEN = "return window.kokbulPage.screen"


# WebKitWebDriver hands out no browser log: the page's errors and console
# warnings from the moment the page has loaded are kept in the page instead.
KEEP_ERRORS = """
if (!window.keptErrors) {
  window.keptErrors = [];
  const keep = (level, text) => window.keptErrors.push({level, text: String(text)});
  window.addEventListener('error', (event) => keep('pageerror', event.message));
  window.addEventListener('unhandledrejection', (event) => keep('pageerror', event.reason));
  for (const level of ['error', 'warn']) {
    const original = console[level].bind(console);
    console[level] = (...parts) => { keep(level, parts.join(' ')); original(...parts); };
  }
}
"""


class SeleniumEngine:
    """Chromium or WebKitGTK through Selenium."""

    def __init__(self, driver, logs_kept):
        self.driver = driver
        self.logs_kept = logs_kept
        self.kept_errors = []

    def open(self, url):
        if not self.logs_kept:
            self.kept_errors += self.driver.execute_script("return window.keptErrors || []")
        self.driver.get(url)
        if not self.logs_kept:
            self.driver.execute_script(KEEP_ERRORS)

    def script(self, body):
        return self.driver.execute_script(body)

    def type_line(self, keys):
        terminal = self.driver.find_element(By.CSS_SELECTOR, ".xterm-helper-textarea")
        self.driver.execute_script("arguments[0].focus()", terminal)
        plain = keys.replace(BACKSPACE, Keys.BACKSPACE).split(CTRL_Z)
        for index, part in enumerate(plain):
            if index > 0:
                ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("z").key_up(
                    Keys.CONTROL
                ).perform()
            if part:
                terminal.send_keys(part)
        terminal.send_keys(Keys.ENTER)

    def click(self, element_id):
        self.driver.find_element(By.ID, element_id).click()

    def screenshot(self, path):
        self.driver.save_screenshot(path)

    def errors(self):
        """What the browser logged as an error or a warning."""
        if not self.logs_kept:
            kept = self.kept_errors + self.driver.execute_script("return window.keptErrors || []")
            self.driver.execute_script("window.keptErrors = []")
            self.kept_errors = []
            return kept
        return [
            entry
            for entry in self.driver.get_log("browser")
            if entry["level"] in ("SEVERE", "WARNING")
        ]


class FirefoxEngine:
    """Firefox through firefox_bridge.mjs."""

    def __init__(self, bridge):
        self.bridge = bridge

    def ask(self, **request):
        self.bridge.stdin.write(json.dumps(request) + "\n")
        self.bridge.stdin.flush()
        answer = json.loads(self.bridge.stdout.readline() or '{"error": "the bridge ended"}')
        if "error" in answer:
            raise AssertionError("Firefox: %s: %s" % (request["op"], answer["error"]))
        return answer["value"]

    def open(self, url):
        self.ask(op="goto", url=url)

    def script(self, body):
        return self.ask(op="eval", body=body)

    def type_line(self, keys):
        for part in _key_parts(keys):
            if part == BACKSPACE:
                self.ask(op="press", key="Backspace")
            elif part == CTRL_Z:
                self.ask(op="chord", modifier="Control", key="z")
            else:
                self.ask(op="type", text=part)
        self.ask(op="press", key="Enter")

    def click(self, element_id):
        self.ask(op="click", selector="#" + element_id)

    def screenshot(self, path):
        self.ask(op="screenshot", path=path)

    def errors(self):
        return [
            entry
            for entry in self.ask(op="logs")
            if entry["level"] in ("error", "warn", "pageerror")
        ]


def _key_parts(keys):
    """Runs of plain characters, and each BACKSPACE and CTRL_Z on its own."""
    parts, plain = [], ""
    for key in keys:
        if key in (BACKSPACE, CTRL_Z):
            if plain:
                parts.append(plain)
            parts.append(key)
            plain = ""
        else:
            plain += key
    if plain:
        parts.append(plain)
    return parts


def chromium_options(profile, width=800, height=720):
    chrome = webdriver.ChromeOptions()
    chrome.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    if os.geteuid() == 0:
        chrome.add_argument("--no-sandbox")  # Chromium refuses to start as root otherwise
    for flag in (
        "--headless=new",
        "--disable-gpu",
        "--no-first-run",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--window-size=%d,%d" % (width, height),
        "--user-data-dir=" + profile,
    ):
        chrome.add_argument(flag)
    chrome.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    return chrome


@contextlib.contextmanager
def headless_chromium():
    profile = tempfile.mkdtemp(prefix="kokbul-chromium-")
    service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
    driver = webdriver.Chrome(service=service, options=chromium_options(profile))
    try:
        driver.set_page_load_timeout(START_SECONDS)
        driver.set_script_timeout(START_SECONDS)
        yield driver
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


@contextlib.contextmanager
def webkit():
    """MiniBrowser under WebKitWebDriver. A new session with no display
    hangs instead of failing, so it gets a time limit of its own."""
    settings = webdriver.WebKitGTKOptions()
    settings.binary_location = MINIBROWSER
    settings.add_argument("--automation")
    started = {}

    def start():
        try:
            started["driver"] = webdriver.WebKitGTK(
                executable_path="/usr/bin/WebKitWebDriver", options=settings
            )
        except Exception as error:  # reported below, in the test's thread
            started["error"] = error

    starter = threading.Thread(target=start, daemon=True)
    starter.start()
    starter.join(START_SECONDS * 3)
    if "driver" not in started:
        raise AssertionError(
            "WebKitWebDriver gave no session: %s"
            % started.get("error", "no answer (is there a display?)")
        )
    driver = started["driver"]
    try:
        driver.set_page_load_timeout(START_SECONDS)
        driver.set_script_timeout(START_SECONDS)
        driver.set_window_size(800, 720)
        yield driver
    finally:
        driver.quit()


@contextlib.contextmanager
def firefox():
    bridge = subprocess.Popen(
        ["node", os.path.join(os.path.dirname(__file__), "firefox_bridge.mjs"), options.npm],
        stdin=subprocess.PIPE,
        stdout=subprocess.PIPE,
        stderr=subprocess.DEVNULL,
        text=True,
        start_new_session=True,
    )
    # A watchdog: the bridge's answers are read without a time limit.
    watchdog = threading.Timer(300, lambda: os.killpg(bridge.pid, signal.SIGKILL))
    watchdog.daemon = True
    watchdog.start()
    try:
        ready = bridge.stdout.readline()
        if '"ready"' not in ready:
            raise AssertionError("Firefox did not start")
        yield FirefoxEngine(bridge)
    finally:
        watchdog.cancel()
        try:
            bridge.stdin.write(json.dumps({"op": "quit"}) + "\n")
            bridge.stdin.flush()
            bridge.wait(timeout=20)
        except (OSError, subprocess.TimeoutExpired):
            os.killpg(bridge.pid, signal.SIGKILL)
            bridge.wait()


@contextlib.contextmanager
def engine_named(name):
    if name == "chromium":
        with headless_chromium() as driver:
            yield SeleniumEngine(driver, logs_kept=True)
    elif name == "webkit":
        with webkit() as driver:
            yield SeleniumEngine(driver, logs_kept=False)
    else:
        with firefox() as engine:
            yield engine


class PageTest(unittest.TestCase):
    """A served page and one engine for the whole class."""

    @classmethod
    def setUpClass(cls):
        os.makedirs(options.artefacts, exist_ok=True)
        with contextlib.ExitStack() as stack:
            cls.url = stack.enter_context(served(options.page))
            cls.engine = stack.enter_context(engine_named(options.engine))
            cls.stack = stack.pop_all()

    @classmethod
    def tearDownClass(cls):
        cls.stack.close()

    def state(self, expression):
        """The value of a JavaScript expression of `page`, the page's hook
        (web/page_hook.js); None before the page has set it."""
        return self.engine.script(
            "const page = window.kokbulPage; return page && (%s)" % expression
        )

    def open_page(self):
        self.engine.open(self.url)
        wait_for("the first prompt", lambda: self.state("page.state.reading"), START_SECONDS)

    def start_run(self, first):
        """A fresh run: the page opened anew for the first, the button after."""
        if first or not self.state("page.state.ended"):
            opened = time.monotonic()
            self.open_page()
            if first:
                self.__class__.first_prompt_seconds = time.monotonic() - opened
                self.__class__.first_prompt_in_page_ms = self.state("page.state.firstPromptMs")
        else:
            self.engine.click("new-run")
            wait_for(
                "the new run's prompt",
                lambda: self.state("!page.state.ended && page.state.reading"),
                START_SECONDS,
            )

    def wait_for_read(self, number, name):
        wait_for(
            "read %d of %s" % (number, name),
            lambda: self.state("page.state.ended || page.state.readsShown >= %d" % number),
            RUN_SECONDS,
        )
        return not self.state("page.state.ended")

    def run_in_page(self, run, first):
        self.start_run(first)
        for number, keys in enumerate(run.typed, start=1):
            if not self.wait_for_read(number, run.name):
                break
            self.engine.type_line(keys)
        wait_for("the end of " + run.name, lambda: self.state("page.state.ended"), RUN_SECONDS)
        return (
            bytes(self.state("page.state.written")),
            self.state("page.state.status"),
            self.engine.script(READ_SCREEN),
        )

    def check_run(self, run, first, screenshot):
        linux = linux_console.run_typed(
            options.linux_binary,
            [edited(keys) for keys in run.linux_typed or run.typed],
            RUN_SECONDS,
        )
        linux_bytes = b"".join(linux.segments)
        self.assertIn(run.shows, linux_bytes)

        written, status, screen = self.run_in_page(run, first)
        if screenshot:
            name = run.name.replace(" ", "_").replace(",", "")
            self.engine.screenshot(
                os.path.join(options.artefacts, options.engine + "-" + name + ".png")
            )
        self.assertEqual(written, linux_bytes)
        self.assertEqual(status, linux.status)
        expected = console_screen(linux.segments, run.typed[: len(linux.segments) - 1])
        self.assertEqual(screen["lines"], expected)
        self.assertEqual(screen["cursorX"], len(expected[-1]) % screen["cols"])

        plot = self.state("page.state.plot")
        if run.plot is None:
            self.assertIsNone(plot)
            self.assertTrue(self.engine.script("return document.getElementById('plot').hidden"))
        else:
            self.assertEqual(plot["rootTexts"], run.plot)
            self.assertEqual(
                self.engine.script("return document.querySelectorAll('#plot circle.root').length"),
                len(run.plot),
            )
            if run.name in EQUATIONS:
                self.assertEqual(plot["equation"], EQUATIONS[run.name])
            caption = self.engine.script(
                "return document.getElementById('plot-caption').textContent"
            )
            for text in run.plot:
                self.assertIn(self.page_number(text), caption)
        return linux

    def page_number(self, text):
        """A number the program wrote as the page shows it: with the decimal
        comma on the Turkish page."""
        turkish = self.engine.script("return document.documentElement.lang") == "tr"
        return text.replace(".", ",") if turkish else text

    def axe_violations(self):
        """axe-core's violations of impact serious or critical on the page."""
        with open(os.path.join(options.npm, "node_modules", "axe-core", "axe.min.js")) as axe:
            self.engine.script(axe.read() + "\nwindow.axe = axe; return true;")
        self.engine.script(
            "window.axeFound = null;"
            "axe.run(document, {resultTypes: ['violations']}).then("
            "  (r) => { window.axeFound = r.violations.map((v) => ({id: v.id, impact: v.impact,"
            "                                                      nodes: v.nodes.length})); },"
            "  (e) => { window.axeFound = [{id: String(e), impact: 'critical'}]; });"
        )
        found = wait_for(
            "axe-core",
            lambda: self.engine.script("return window.axeFound && {violations: window.axeFound}"),
            RUN_SECONDS,
        )
        return [v for v in found["violations"] if v["impact"] in ("serious", "critical")]


class PageRuns(PageTest):
    def test_typed_runs_show_what_the_linux_build_writes(self):
        for index, run in enumerate(RUNS):
            with self.subTest(run.name):
                self.check_run(run, first=index == 0, screenshot=True)
        self.assertEqual(self.engine.errors(), [])
        self.assertEqual(self.axe_violations(), [])

        # The page's own count starts when the browser began to load it.
        report = (
            "%s: page open to first prompt: %.3f s as the driver sees it, %.3f s in the "
            "page\n"
            % (options.engine, self.first_prompt_seconds, self.first_prompt_in_page_ms / 1000)
        )
        with open(os.path.join(options.artefacts, options.engine + "-timing.txt"), "w") as timing:
            timing.write(report)
        print(report, end="")

    def test_the_plot_shows_every_root_and_turning_point(self):
        # x³ - 3x has turning points at -1 and 1, roots at 0 and ±1.732.
        self.start_run(True)
        for number, keys in enumerate(["3", "1 0 -3 0"], start=1):
            self.wait_for_read(number, "the cubic")
            self.engine.type_line(keys)
        wait_for("the plot", lambda: self.state("page.state.plot"), RUN_SECONDS)
        shown = self.engine.script(
            """
            const svg = document.querySelector('#plot svg');
            const ticks = Array.from(svg.querySelectorAll('.tick-label'), (t) => t.textContent);
            return {ticks, name: svg.getAttribute('aria-label'),
                    width: svg.viewBox.baseVal.width,
                    marks: Array.from(svg.querySelectorAll('circle.root'),
                                      (c) => Number(c.getAttribute('cx'))),
                    labels: Array.from(svg.querySelectorAll('.root-label'), (t) => t.textContent),
                    axisLabels: Array.from(svg.querySelectorAll('.axis-label'),
                                           (t) => t.textContent)};"""
        )
        plot = self.state("page.state.plot")
        self.assertRegex(shown["name"], r"^y = 1·x³ (minus|eksi) 3·x\. ")
        self.assertEqual(len(shown["marks"]), 3)
        self.assertEqual(sorted(shown["labels"]), sorted(map(self.page_number, plot["rootTexts"])))
        self.assertEqual(shown["axisLabels"], ["x", "y"])
        ticks = [float(t.replace(",", ".")) for t in shown["ticks"]]
        self.assertLessEqual(min(ticks), -1.732)  # the x ticks span the roots
        # The image's name has the roots as they are said: no E-notation.
        said = {
            "en": ["5.960464 times ten to the power minus 8", "minus 1.732051"],
            "tr": ["5,960464 çarpı on üzeri eksi 8", "eksi 1,732051"],
        }
        for text in said[self.engine.script("return document.documentElement.lang")]:
            self.assertIn(text, shown["name"])
        self.assertNotIn("E-", shown["name"])
        # Every mark inside the frame, with room to the edges.
        for x in shown["marks"]:
            self.assertGreater(x, 64 + 10)
            self.assertLess(x, shown["width"] - 16 - 10)


class PageInChromium(PageTest):
    """What needs Chromium's own controls: a phone's screen and touch, the
    clipboard, downloads and the browser's languages."""

    def cdp(self, command, arguments):
        return self.engine.driver.execute_cdp_cmd(command, arguments)

    def allow_the_clipboard(self):
        self.cdp(
            "Browser.grantPermissions",
            {
                "origin": self.url.rstrip("/"),
                "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"],
            },
        )

    def paste(self, text):
        """TEXT pasted into the terminal as a person pastes it there: put on
        the clipboard, then Ctrl+Shift+V (Ctrl+V alone types ^V). The text
        goes in the script as a literal, since WebDriver's JSON refuses a
        lone surrogate."""
        driver = self.engine.driver
        written = driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "navigator.clipboard.writeText(%s).then(() => done(true), (e) => done(String(e)));"
            % json.dumps(text)
        )
        self.assertIs(written, True)
        terminal = driver.find_element(By.CSS_SELECTOR, ".xterm-helper-textarea")
        driver.execute_script("arguments[0].focus()", terminal)
        ActionChains(driver).key_down(Keys.CONTROL).key_down(Keys.SHIFT).send_keys("v").key_up(
            Keys.SHIFT
        ).key_up(Keys.CONTROL).perform()

    def select(self, row, column, count):
        """COUNT cells of the terminal's ROW from COLUMN on, selected as a
        person does, with the mouse: pressed just inside the first cell,
        released just inside the cell after the last."""
        box = self.engine.script(
            "const screen = document.querySelector('.xterm-screen').getBoundingClientRect();"
            "const row = document.querySelector('.xterm-rows').children[%d]"
            "  .getBoundingClientRect();"
            "return {left: screen.left, width: screen.width / window.kokbulPage.state.cols,"
            "        middle: row.top + row.height / 2};" % row
        )

        def inside(cell):
            return round(box["left"] + (cell + 0.25) * box["width"])

        y = round(box["middle"])
        actions = ActionBuilder(self.engine.driver)
        actions.pointer_action.move_to_location(inside(column), y).pointer_down()
        actions.pointer_action.move_to_location(inside(column + count), y).pointer_up()
        actions.perform()

    def wait_for_dom(self, what, expression):
        return wait_for(what, lambda: self.engine.script("return " + expression), RUN_SECONDS)

    def test_a_paste_never_holds_the_page(self):
        self.allow_the_clipboard()
        self.engine.open(self.url)
        self.wait_for_dom(
            "the first prompt",
            "document.querySelector('.xterm-rows').textContent.includes('0 degerini giriniz)')",
        )
        # A whole run and 40 more lines: the run's end shows when the
        # program ends, while the spoken log joins what waits to be said.
        pasted = time.monotonic()
        self.paste("2\n1 5 -3\n\n" + "1 2 3\n" * 40)
        status = self.wait_for_dom(
            "the run's end",
            "/(Exit status|Çıkış durumu) 0$/.test(document.getElementById('status').textContent)"
            " && document.getElementById('status').textContent",
        )
        self.assertLess(time.monotonic() - pasted, 3, status)
        entries = self.wait_for_dom(
            "the status said last",
            "(() => { const entries = Array.from("
            "  document.querySelectorAll('#spoken-log [role=cell]'), (cell) => cell.textContent);"
            " return entries.at(-1).endsWith(' 0') && entries; })()",
        )
        self.assertLess(len(entries), 12, entries)
        said = sum(entry.count("1 2 3") for entry in entries)
        left_out = sum(
            int(count)
            for entry in entries
            for count in re.findall(r"(\d+) (?:more lines|satır daha)", entry)
        )
        self.assertEqual(said + left_out, 40, entries)
        # A line longer than a screen is said as its length and beginning.
        self.engine.click("new-run")
        self.wait_for_dom(
            "the new run's prompt",
            "document.querySelector('.xterm-rows').textContent.includes('0 degerini giriniz)')",
        )
        self.paste("7" * 100000 + "\n")
        said = self.wait_for_dom(
            "the long line said",
            "Array.from(document.querySelectorAll('#spoken-log span.typed'),"
            " (span) => span.textContent).find((text) => text.includes('100000'))",
        )
        self.assertLess(len(said), 200, said)
        self.assertIn("7" * 79, said)
        self.assertEqual(self.engine.errors(), [])

    def test_a_phone_reads_every_line_and_taps_into_the_terminal(self):
        self.cdp(
            "Emulation.setDeviceMetricsOverride",
            {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True},
        )
        self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        try:
            run = RUNS[1]  # degree 3: its result record is the widest line
            self.check_run(run, first=True, screenshot=False)
            layout = self.engine.script(
                """
                const screen = document.querySelector('.xterm-screen').getBoundingClientRect();
                return {scrollWidth: document.documentElement.scrollWidth,
                        innerWidth: window.innerWidth, right: screen.right,
                        cols: window.kokbulPage.state.cols,
                        font: parseFloat(getComputedStyle(
                            document.querySelector('.xterm-rows')).fontSize)};"""
            )
            self.assertLessEqual(layout["scrollWidth"], layout["innerWidth"])
            self.assertLessEqual(layout["right"], layout["innerWidth"])
            self.assertLess(layout["cols"], 79)  # so the wide records did wrap
            self.assertGreaterEqual(layout["font"], 12)
            self.engine.screenshot(os.path.join(options.artefacts, "chromium-narrow.png"))
            self.assertEqual(self.axe_violations(), [])

            # A tap on the terminal, with the keyboard elsewhere before it.
            self.start_run(False)
            self.engine.script("document.getElementById('copy').focus()")
            box = self.engine.script(
                "const r = document.getElementById('terminal').getBoundingClientRect();"
                "return {x: r.left + r.width / 2, y: r.top + r.height / 2};"
            )
            point = [{"x": box["x"], "y": box["y"]}]
            self.cdp("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
            self.cdp("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
            wait_for(
                "the tap to focus the terminal",
                lambda: self.engine.script(
                    "return document.activeElement.classList.contains('xterm-helper-textarea')"
                ),
                RUN_SECONDS,
            )
        finally:
            self.cdp("Emulation.clearDeviceMetricsOverride", {})
            self.cdp("Emulation.setTouchEmulationEnabled", {"enabled": False})

    def test_a_screen_reader_hears_the_dialogue_and_the_keyboard_does_everything(self):
        linux = self.check_run(RUNS[0], first=True, screenshot=False)
        self.assertEqual(self.axe_violations(), [])
        # The live log has the console's lines, whole, the typed ones too,
        # each in its spoken form, but for the banner's rows and blank
        # lines; the page's own words come between them.
        spoken = self.engine.script(
            "const log = document.querySelector('[role=log][aria-live]');"
            "return Array.from(log.querySelectorAll('span.program, span.typed'),"
            "                  (line) => line.textContent);"
        )
        expected = console_screen(linux.segments, RUNS[0].typed)
        self.assertEqual(
            spoken,
            self.engine.driver.execute_async_script(
                "const [lines, done] = arguments;"
                # The module by the hashed name the page preloads it by.
                "import(document.querySelector('link[rel=modulepreload]"
                '[href^="spoken_form."]\').href).then((form) => done(lines.map((line) =>'
                "  form.spokenLine(line, document.documentElement.lang, 'program'))),"
                "  (error) => done(String(error)));",
                [line for line in expected[8:-1] if line.strip()],
            ),
        )
        self.assertIn("x1=       2 x2=       1", spoken)
        # At the end the keyboard is on the new-run button; during a run
        # Shift+Tab leaves the terminal for the buttons.
        self.assertEqual(self.engine.script("return document.activeElement.id"), "new-run")
        ActionChains(self.engine.driver).send_keys(Keys.ENTER).perform()
        wait_for(
            "the new run",
            lambda: self.state("!page.state.ended && page.state.reading"),
            RUN_SECONDS,
        )
        self.assertTrue(
            self.engine.script(
                "return document.activeElement.classList.contains('xterm-helper-textarea')"
            )
        )
        ActionChains(self.engine.driver).key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(
            Keys.SHIFT
        ).perform()
        self.assertEqual(self.engine.script("return document.activeElement.tagName"), "BUTTON")
        self.assertEqual(self.state("page.state.typed.length"), 0)

    def test_a_narrower_window_waits_for_the_half_typed_line(self):
        self.start_run(True)
        terminal = self.engine.driver.find_element(By.CSS_SELECTOR, ".xterm-helper-textarea")
        wide = self.state("page.state.cols")
        terminal.send_keys("12")
        try:
            self.cdp(
                "Emulation.setDeviceMetricsOverride",
                {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": False},
            )
            time.sleep(0.3)
            self.assertEqual(self.state("page.state.cols"), wide)
            terminal.send_keys(Keys.BACKSPACE)
            time.sleep(0.1)
            self.assertEqual(self.state("page.state.cols"), wide)
            terminal.send_keys(Keys.BACKSPACE)  # the line is empty: the width follows
            wait_for(
                "the narrower terminal",
                lambda: self.state("page.state.cols") < wide,
                RUN_SECONDS,
            )
            self.engine.type_line("2")
            self.wait_for_read(2, "the narrow run")
            self.engine.type_line("1 -3 2")
            self.wait_for_read(3, "the narrow run")
            self.assertEqual(self.state("page.state.plot.rootTexts"), ["2.000000", "1.000000"])
        finally:
            self.cdp("Emulation.clearDeviceMetricsOverride", {})

    def test_copy_and_download_keep_the_transcript(self):
        self.allow_the_clipboard()
        downloads = tempfile.mkdtemp(prefix="kokbul-downloads-")
        self.addCleanup(shutil.rmtree, downloads, True)
        self.cdp("Browser.setDownloadBehavior", {"behavior": "allow", "downloadPath": downloads})
        read_clipboard = (
            "const done = arguments[arguments.length - 1];"
            "navigator.clipboard.readText().then(done, (e) => done('! ' + e));"
        )
        driver = self.engine.driver

        linux = self.check_run(RUNS[0], first=True, screenshot=False)
        expected = console_screen(linux.segments, RUNS[0].typed)
        transcript = "\r\n".join(expected)
        self.assertEqual(self.state("page.transcript"), transcript)

        self.engine.click("copy")
        wait_for(
            "the copied transcript",
            lambda: driver.execute_async_script(read_clipboard) == transcript,
            RUN_SECONDS,
        )
        self.engine.click("download")
        path = os.path.join(downloads, "kokbul.txt")
        wait_for("the downloaded transcript", lambda: os.path.exists(path), RUN_SECONDS)
        with open(path, "rb") as saved:
            self.assertEqual(saved.read(), transcript.encode())

        # A selection is copied by each copy key and types nothing.
        self.start_run(False)
        terminal = driver.find_element(By.CSS_SELECTOR, ".xterm-helper-textarea")
        for chord in ([Keys.CONTROL], [Keys.CONTROL, Keys.SHIFT]):
            self.engine.script("navigator.clipboard.writeText('')")
            self.select(8, 0, 10)  # "Kacinci de"
            driver.execute_script("arguments[0].focus()", terminal)
            actions = ActionChains(driver)
            for key in chord:
                actions.key_down(key)
            actions.send_keys("c")
            for key in reversed(chord):
                actions.key_up(key)
            actions.perform()
            wait_for(
                "the copied selection",
                lambda: driver.execute_async_script(read_clipboard) == "Kacinci de",
                RUN_SECONDS,
            )
        self.assertEqual(self.state("page.transcript").count("^C"), 0)
        self.engine.type_line("0")
        wait_for("the end", lambda: self.state("page.state.ended"), RUN_SECONDS)
        self.assertEqual(self.engine.errors(), [])

    def test_controls_show_as_typed_and_are_handed_over_unchanged(self):
        # (what is pasted or typed, what the screen shows of it, the line)
        cases = [
            ("\u009b2J\u009b31mRED", "U+009B2JU+009B31mRED", "\u009b2J\u009b31mRED"),
            ("a\x1b[Hb\x07\x01\x7f\b\x00", "a^[[Hb^G^A^?^H^@", "a\x1b[Hb\x07\x01\x7f\b\x00"),
            ("\ud800x", "\ufffdx", "\ufffdx"),
            (
                "\u00e7ok g\u00fczel \u4e2d\u6587",
                "\u00e7ok g\u00fczel \u4e2d\u6587",
                "\u00e7ok g\u00fczel \u4e2d\u6587",
            ),
        ]
        self.allow_the_clipboard()
        self.start_run(True)
        terminal = self.engine.driver.find_element(By.CSS_SELECTOR, ".xterm-helper-textarea")
        for pasted, shown, line in cases:
            with self.subTest(pasted=pasted):
                before = self.engine.script(READ_SCREEN)["lines"][-1]
                self.paste(pasted)
                wait_for(
                    "the echo",
                    lambda: self.engine.script(READ_SCREEN)["lines"][-1] == before + shown,
                    RUN_SECONDS,
                )
                self.assertEqual(
                    bytes(self.state("Array.from(new TextEncoder().encode(page.transcript))"))
                    .decode()
                    .split("\r\n")[-1],
                    before + shown,
                )
                self.assertEqual(
                    self.state(
                        "page.state.typed.map((bytes) => new TextDecoder().decode("
                        "new Uint8Array(bytes))).join('')"
                    ),
                    line,
                )
                terminal.send_keys(Keys.BACKSPACE * len(line))
                wait_for(
                    "the erased line",
                    lambda: self.engine.script(READ_SCREEN)["lines"][-1] == before,
                    RUN_SECONDS,
                )

        # A combining mark and the Backspace after it: the screen shows the
        # line the program gets, the mark gone from both.
        before = self.engine.script(READ_SCREEN)["lines"][-1]
        terminal.send_keys("e\u0301")
        terminal.send_keys(Keys.BACKSPACE)
        terminal.send_keys("2")
        wait_for(
            "the edited line",
            lambda: self.engine.script(READ_SCREEN)["lines"][-1] == before + "e2",
            RUN_SECONDS,
        )
        screen = self.engine.script(READ_SCREEN)
        self.assertEqual(screen["cursorRow"][screen["cursorX"] - 2], "e")
        self.assertEqual(self.state("page.state.typed.length"), 2)

    def test_the_page_puts_only_its_read_only_hook_on_window(self):
        # What the page's own scripts added to its window by the end of its
        # load, before any script of the driver's, kept in the document.
        watch = self.cdp(
            "Page.addScriptToEvaluateOnNewDocument",
            {
                "source": "const before = new Set(Object.getOwnPropertyNames(window));"
                "addEventListener('load', () => { document.documentElement.dataset.added ="
                "  JSON.stringify(Object.getOwnPropertyNames(window)"
                "    .filter((name) => !before.has(name))); });"
            },
        )
        try:
            self.open_page()
        finally:
            self.cdp(
                "Page.removeScriptToEvaluateOnNewDocument", {"identifier": watch["identifier"]}
            )
        added = self.engine.script("return document.documentElement.dataset.added")
        self.assertEqual(json.loads(added), ["kokbulPage"])
        found = self.engine.script(
            """
            'use strict';
            const page = window.kokbulPage;
            const hook = Object.getOwnPropertyDescriptor(window, 'kokbulPage');
            const refused = (change) => {
              try { change(); } catch (error) { return error instanceof TypeError; }
              return false;
            };
            return {frozen: Object.isFrozen(page) && Object.isFrozen(page.state),
                    replaceable: hook.writable || hook.configurable,
                    refused: [refused(() => { page.state.ended = true; }),
                              refused(() => { page.transcript = ''; })],
                    ended: page.state.ended,
                    copies: page.state.written !== page.state.written};"""
        )
        self.assertTrue(found["frozen"])
        self.assertFalse(found["replaceable"])
        self.assertEqual(found["refused"], [True, True])
        self.assertFalse(found["ended"])
        self.assertTrue(found["copies"])

    def test_the_page_speaks_the_browsers_language(self):
        cases = [
            (["tr-TR", "en"], "tr", "Yeni çalıştırma", "Çıkış durumu 0"),
            (["en-GB", "tr"], "en", "New run", "Exit status 0"),
            (["de-DE", "fr"], "tr", "Yeni çalıştırma", "Çıkış durumu 0"),
        ]
        for languages, lang, button, status in cases:
            with self.subTest(languages=languages):
                script = self.cdp(
                    "Page.addScriptToEvaluateOnNewDocument",
                    {
                        "source": "Object.defineProperty(navigator, 'languages', {get: () => %s});"
                        % json.dumps(languages)
                    },
                )
                try:
                    self.open_page()
                    self.engine.type_line("0")
                    wait_for("the end", lambda: self.state("page.state.ended"), RUN_SECONDS)
                    page = self.engine.script(
                        "return {lang: document.documentElement.lang, title: document.title,"
                        " h1: document.querySelector('h1').textContent,"
                        " intro: document.getElementById('intro').textContent,"
                        " button: document.getElementById('new-run').textContent.trim(),"
                        " status: document.getElementById('status').textContent,"
                        " focused: document.activeElement.id,"
                        " icon: document.querySelector('link[rel=icon]').href}"
                    )
                    self.assertEqual(page["lang"], lang)
                    self.assertEqual(page["button"], button)
                    self.assertTrue(page["status"].endswith(" " + status), page["status"])
                    self.assertEqual(page["focused"], "new-run")
                    self.assertNotEqual(page["title"], "kokbul")
                    self.assertTrue(page["h1"] and page["intro"])
                    with urllib.request.urlopen(page["icon"], timeout=5) as icon:
                        self.assertEqual(icon.status, 200)
                finally:
                    self.cdp(
                        "Page.removeScriptToEvaluateOnNewDocument",
                        {"identifier": script["identifier"]},
                    )
        self.assertEqual(self.engine.errors(), [])


def main():
    main_with(sys.modules[__name__], None)


def main_with(module, cases):
    """Runs the tests of `module`, or `cases` (this file's by engine)."""
    global options
    parser = argparse.ArgumentParser()
    parser.add_argument("--engine", choices=("chromium", "firefox", "webkit"), default="chromium")
    parser.add_argument("--page", required=True)
    parser.add_argument("--linux-binary", required=True)
    parser.add_argument("--artefacts", required=True)
    parser.add_argument("--npm", required=True, help="where npm ci put the tests' packages")
    parser.add_argument("--assembled", help="the page's files before publish_page.py named them")
    options, rest = parser.parse_known_args()
    loader = unittest.TestLoader()
    if rest:  # named tests, as in `PageInChromium.test_the_page_speaks_the_browsers_language`
        tests = loader.loadTestsFromNames(rest, module)
    else:
        if cases is None:
            cases = (PageRuns, PageInChromium) if options.engine == "chromium" else (PageRuns,)
        tests = unittest.TestSuite()
        for case in cases:
            tests.addTests(loader.loadTestsFromTestCase(case))
    result = unittest.TextTestRunner(verbosity=2).run(tests)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
