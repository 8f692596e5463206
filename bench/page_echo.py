#!/usr/bin/python3
"""How fast the web page's terminal takes typed and pasted text, in headless Chromium.

    /usr/bin/python3 bench/page_echo.py build-browser/page [--keys 60] [--pastes 10]

- paste: 10,000 characters and an Enter pasted at the degree prompt (the
  clipboard, then Ctrl+Shift+V). Timed in the page from the paste event to
  the line reaching the program (the read returns it), to the program's
  answer, and to everything on the screen.
- paced keys: one key every 50 ms, sent as key events. Timed in the page
  from the keydown to the first change to the terminal's rows that shows the echo,
  on the page and on a bare terminal that echoes each key as it comes (the
  same xterm.js, `term.onData(d => term.write(d))`).

Prints the median and the spread; the goals are a paste within 200 ms and
a paced echo no later than 2 ms after the bare terminal's.
"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(
    0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "browser")
)
import test_page  # noqa: E402  (the tests' server and browser)
from selenium.webdriver.common.action_chains import ActionChains  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402

PASTED = "1" * 10000

BARE_PAGE = """<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>bare terminal</title>
<link rel="stylesheet" href="xterm/%(css)s"></head>
<body><div id="terminal"></div>
<script type="module">
import { Terminal } from './xterm/%(module)s';
import { MOST_COLUMNS, ROWS } from './%(size)s';
const term = new Terminal({ cols: MOST_COLUMNS, rows: ROWS, fontSize: 15 });
term.open(document.getElementById('terminal'));
term.onData((data) => term.write(data));
term.focus();
</script></body></html>
"""

# Each keydown's time, and the time of the first change the terminal makes
# to its rows on the screen after it that shows as many echoes as keys were
# pressed (the rows are the terminal's DOM, drawn once a frame).
WATCH_ECHO = """
window.echoTimes = [];
const rows = document.querySelector('.xterm-rows');
const echoes = () => (rows.textContent.match(/7/g) || []).length;
const start = echoes();
let pressed = 0;
let down = null;
document.addEventListener('keydown', () => { down = performance.now(); pressed += 1; }, true);
new MutationObserver(() => {
  if (down !== null && echoes() - start >= pressed) {
    window.echoTimes.push(performance.now() - down);
    down = null;
  }
}).observe(rows, {childList: true, subtree: true, characterData: true});
"""

# From the paste event to the read that hands the line to the program (the
# program no longer waits), to its answer (it has written more) and to the
# end of the run (everything on the screen), as the page's hook tells; looked
# at whenever the page is free, so each time is at most a few ms late.
WATCH_PASTE = """
window.pasteTimes = null;
const state = window.kokbulPage.state;
const written = state.written.length;
const times = {};
let started = null;
document.addEventListener('paste', () => { started = performance.now(); },
                          {capture: true, once: true});
const watch = () => {
  if (started !== null) {
    const since = performance.now() - started;
    if (!state.reading) times.delivered ??= since;
    if (state.written.length > written) times.answered ??= since;
    if (state.ended) {
      times.shown = since;
      window.pasteTimes = times;
      return;
    }
  }
  setTimeout(watch, 0);
};
watch();
"""


def paste(driver, text):
    """TEXT put on the clipboard and pasted into the terminal with Ctrl+Shift+V."""
    driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "navigator.clipboard.writeText(arguments[0]).then(done, done);",
        text,
    )
    terminal = driver.find_element(By.CSS_SELECTOR, ".xterm-helper-textarea")
    driver.execute_script("arguments[0].focus()", terminal)
    ActionChains(driver).key_down(Keys.CONTROL).key_down(Keys.SHIFT).send_keys("v").key_up(
        Keys.SHIFT
    ).key_up(Keys.CONTROL).perform()


def spread(values):
    values = sorted(values)
    return "median %.2f ms (min %.2f, max %.2f, n=%d)" % (
        statistics.median(values),
        values[0],
        values[-1],
        len(values),
    )


def paced_echo(driver, url, keys, wait_ready):
    driver.get(url)
    wait_ready()
    driver.execute_script(WATCH_ECHO)
    for _ in range(keys):
        driver.execute_cdp_cmd(
            "Input.dispatchKeyEvent",
            {
                "type": "keyDown",
                "key": "7",
                "code": "Digit7",
                "text": "7",
                "windowsVirtualKeyCode": 55,
            },
        )
        driver.execute_cdp_cmd(
            "Input.dispatchKeyEvent",
            {"type": "keyUp", "key": "7", "code": "Digit7", "windowsVirtualKeyCode": 55},
        )
        time.sleep(0.05)
    time.sleep(0.2)
    return driver.execute_script("return window.echoTimes")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("--keys", type=int, default=60)
    parser.add_argument("--pastes", type=int, default=10)
    arguments = parser.parse_args()

    folder = tempfile.mkdtemp(prefix="kokbul-bench-page-")
    try:
        shutil.copytree(arguments.page, folder, dirs_exist_ok=True)
        with open(os.path.join(folder, "bare.html"), "w") as bare:
            # The page's build names its files by their content's hash.
            xterm = os.listdir(os.path.join(folder, "xterm"))
            size = next(
                n
                for n in os.listdir(folder)
                if n.startswith("terminal_size.") and n.endswith(".js")
            )
            bare.write(
                BARE_PAGE
                % {
                    "css": next(n for n in xterm if n.startswith("xterm.") and n.endswith(".css")),
                    "module": next(
                        n for n in xterm if n.startswith("xterm.") and n.endswith(".mjs")
                    ),
                    "size": size,
                }
            )
        with test_page.served(folder) as url, test_page.headless_chromium() as driver:

            def page_ready():
                test_page.wait_for(
                    "the prompt",
                    lambda: driver.execute_script(
                        "return window.kokbulPage && kokbulPage.state.reading"
                    ),
                    20,
                )

            def bare_ready():
                test_page.wait_for(
                    "the bare terminal",
                    lambda: driver.execute_script("return !!document.querySelector('.xterm-rows')"),
                    20,
                )

            driver.execute_cdp_cmd(
                "Browser.grantPermissions",
                {"origin": url.rstrip("/"), "permissions": ["clipboardReadWrite"]},
            )
            pastes = []
            for _ in range(arguments.pastes):
                driver.get(url)
                page_ready()
                driver.execute_script(WATCH_PASTE)
                paste(driver, PASTED + "\r")
                pastes.append(
                    test_page.wait_for(
                        "the pasted run's end",
                        lambda: driver.execute_script("return window.pasteTimes"),
                        20,
                    )
                )
            page_echo = paced_echo(driver, url, arguments.keys, page_ready)
            bare_echo = paced_echo(driver, url + "bare.html", arguments.keys, bare_ready)
    finally:
        shutil.rmtree(folder, ignore_errors=True)

    for what in ("delivered", "answered", "shown"):
        print(
            "paste of %d characters, %s: %s"
            % (len(PASTED), what, spread([times[what] for times in pastes]))
        )
    print("paced key to echo drawn, page: %s" % spread(page_echo))
    print("paced key to echo drawn, bare terminal: %s" % spread(bare_echo))
    print(
        "page minus bare terminal, medians: %.2f ms"
        % (statistics.median(page_echo) - statistics.median(bare_echo))
    )


if __name__ == "__main__":
    main()
