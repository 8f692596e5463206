"""The web page in headless Chromium against the Linux build, typed run by typed run.

Each run is typed into the page's terminal one line at a time, each line once
the program waits for it, and typed the same way into the Linux build at a
console that ends lines with CR LF as the page does. Then:

- the bytes the page's program wrote to standard output and standard error,
  in their order, equal the bytes the Linux build wrote to its console;
- the exit statuses are equal;
- the terminal shows, line by line, what a console shows for those bytes with
  the typed lines echoed where they were typed: the Linux bytes with each
  CR LF a line break, and the cursor where they leave it.

Run with a Python that has Selenium (Debian installs it for the system's
Python): --page FOLDER --linux-binary
PATH --artefacts FOLDER. Every wait has a time limit.
"""

import argparse
import collections
import contextlib
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import linux_console

START_SECONDS = 20
RUN_SECONDS = 20
POLL_SECONDS = 0.01
COLUMNS = 80  # the page's terminal
CTRL_Z = "\x1a"
BACKSPACE = "\b"

options = None  # the command line, set by main()

# `typed`: the keys of each line before its Enter, BACKSPACE erasing one.
# `shows`: what the Linux build's output must hold, so each run is the case
# it is named for. `linux_typed`: what the Linux build is given instead,
# where the page must behave as a console does for other input.
Run = collections.namedtuple("Run", "name typed shows linux_typed", defaults=(None,))

RUNS = [
    Run("degree 2, with a typing slip", ["2", "1 -3 22" + BACKSPACE, ""],
        b"x1=       2.000000 x2=       1.000000"),
    Run("degree 3", ["3", "1 -6 11 -6", ""],
        b"x1=       1.000000 x2=       3.000000 x3=       2.000000"),
    Run("a bad value", ["2.5"], b"F6101: READ(CON)"),
    Run("a line of 130 characters fits", [" " * 129 + "1", "2 -4", ""],
        b"x degeri=       2.000000"),
    Run("a line of 131 characters is too long", ["1" * 131], b"F6407: READ(CON)"),
    Run("Ctrl+Z then Enter ends the input", [CTRL_Z], b"F6501: READ(CON)"),
    # A page has no command interpreter: the typed command runs nothing, as
    # after an empty line.
    Run("the pause runs nothing", ["-1", "echo hi"], b"enter a basiniz.\r\n", ["-1", ""]),
]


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


@contextlib.contextmanager
def served(folder):
    """The folder on a free port of 127.0.0.1, by Python's own server."""
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        port = probe.getsockname()[1]
    server = subprocess.Popen([sys.executable, "-m", "http.server", "--bind", "127.0.0.1",
                               "-d", folder, str(port)],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    url = "http://127.0.0.1:%d/" % port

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


@contextlib.contextmanager
def headless_chromium():
    profile = tempfile.mkdtemp(prefix="kokbul-chromium-")
    chrome = webdriver.ChromeOptions()
    chrome.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    if os.geteuid() == 0:
        chrome.add_argument("--no-sandbox")  # Chromium refuses to start as root otherwise
    for flag in ("--headless=new", "--disable-gpu", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update",
                 "--disable-sync", "--window-size=800,720", "--user-data-dir=" + profile):
        chrome.add_argument(flag)
    service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
    driver = webdriver.Chrome(service=service, options=chrome)
    try:
        driver.set_page_load_timeout(START_SECONDS)
        driver.set_script_timeout(START_SECONDS)
        yield driver
    finally:
        driver.quit()
        shutil.rmtree(profile, ignore_errors=True)


# The terminal's lines from the top to the cursor's, rows the terminal
# wrapped joined again, each without the blanks a row is padded with.
READ_SCREEN = """
const buffer = window.term.buffer.active;
const cursorRow = buffer.baseY + buffer.cursorY;
const lines = [];
for (let row = 0; row <= cursorRow; ++row) {
  const line = buffer.getLine(row);
  const text = line.translateToString(true);
  if (line.isWrapped) lines[lines.length - 1] += text;
  else lines.push(text);
}
return {lines, cursorX: buffer.cursorX};
"""


class PageRuns(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        os.makedirs(options.artefacts, exist_ok=True)
        with contextlib.ExitStack() as stack:
            cls.url = stack.enter_context(served(options.page))
            cls.driver = stack.enter_context(headless_chromium())
            cls.stack = stack.pop_all()

    @classmethod
    def tearDownClass(cls):
        cls.stack.close()

    def state(self, expression):
        return self.driver.execute_script("return window.kokbulRun && " + expression)

    def start_run(self, first):
        """A fresh run: the page opened anew for the first, the button after."""
        if first or not self.state("kokbulRun.ended"):
            opened = time.monotonic()
            self.driver.get(self.url)
            wait_for("the first prompt", lambda: self.state("kokbulRun.console.reading"),
                     START_SECONDS)
            if first:
                self.__class__.first_prompt_seconds = time.monotonic() - opened
                self.__class__.first_prompt_in_page_ms = self.state("kokbulRun.firstPromptMs")
        else:
            self.driver.find_element(By.ID, "new-run").click()

    def type_line(self, keys):
        terminal = self.driver.find_element(By.CSS_SELECTOR, ".xterm-helper-textarea")
        self.driver.execute_script("arguments[0].focus()", terminal)
        plain = keys.replace(BACKSPACE, Keys.BACKSPACE).split(CTRL_Z)
        for index, part in enumerate(plain):
            if index > 0:
                ActionChains(self.driver).key_down(Keys.CONTROL).send_keys("z").key_up(
                    Keys.CONTROL).perform()
            if part:
                terminal.send_keys(part)
        terminal.send_keys(Keys.ENTER)

    def run_in_page(self, run, first):
        self.start_run(first)
        for number, keys in enumerate(run.typed, start=1):
            wait_for("read %d of %s" % (number, run.name),
                     lambda: self.state("kokbulRun.ended || kokbulRun.console.readsShown >= %d"
                                        % number), RUN_SECONDS)
            if self.state("kokbulRun.ended"):
                break
            self.type_line(keys)
        wait_for("the end of " + run.name, lambda: self.state("kokbulRun.ended"), RUN_SECONDS)
        return (bytes(self.state("kokbulRun.console.written")), self.state("kokbulRun.status"),
                self.driver.execute_script(READ_SCREEN))

    def test_typed_runs_show_what_the_linux_build_writes(self):
        for index, run in enumerate(RUNS):
            with self.subTest(run.name):
                linux = linux_console.run_typed(
                    options.linux_binary, [edited(keys) for keys in run.linux_typed or run.typed],
                    RUN_SECONDS)
                linux_bytes = b"".join(linux.segments)
                self.assertIn(run.shows, linux_bytes)

                written, status, screen = self.run_in_page(run, first=index == 0)
                name = run.name.replace(" ", "_").replace(",", "")
                self.driver.save_screenshot(os.path.join(options.artefacts, name + ".png"))

                self.assertEqual(written, linux_bytes)
                self.assertEqual(status, linux.status)
                expected = console_screen(linux.segments, run.typed[:len(linux.segments) - 1])
                self.assertEqual(screen["lines"], expected)
                self.assertEqual(screen["cursorX"], len(expected[-1]) % COLUMNS)

        # The page's own count starts when the browser began to load it.
        report = ("page open to first prompt: %.3f s as Selenium sees it, %.3f s in the page\n"
                  % (self.first_prompt_seconds, self.first_prompt_in_page_ms / 1000))
        with open(os.path.join(options.artefacts, "timing.txt"), "w") as timing:
            timing.write(report)
        print(report, end="")


def main():
    global options
    parser = argparse.ArgumentParser()
    parser.add_argument("--page", required=True)
    parser.add_argument("--linux-binary", required=True)
    parser.add_argument("--artefacts", required=True)
    options, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
