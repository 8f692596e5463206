"""The page's layout, themes, print and keyboard, in Chromium.

- Chromium finds the page installable (Page.getInstallabilityErrors).
- Opened from a file, the page says at once, in its language, that it must
  be served.
- On a phone nothing above the terminal moves from the first prompt to the
  end of a run; the page then offers a link that brings the plot into view;
  a window narrowed under a half-typed line leaves the page no wider than
  the window, and the plot follows the width.
- At 1280x800 the terminal and the whole plot are in view together.
- The light and the dark theme both pass axe-core; in forced colours the
  terminal keeps its edge; printed, a solved run is the whole dialogue and
  the plot, black on white, on one page without the controls.
- Tab and Shift+Tab go round every control and the terminal after a run;
  "Yeni çalıştırma" during a run asks before a half-typed line is dropped,
  and leaving the page during a run asks first.

Run as test_page.py is run (the same options), with --engine chromium.
"""

import base64
import json
import os
import re
import sys
import time

from selenium.common.exceptions import NoAlertPresentException
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import test_page
from test_page import RUNS, RUN_SECONDS, START_SECONDS, wait_for

PHONE = {"width": 390, "height": 844, "deviceScaleFactor": 3, "mobile": True}
WIDE = {"width": 1280, "height": 800, "deviceScaleFactor": 1, "mobile": False}
SOLVED_CUBIC = RUNS[1]

# Where the controls above the terminal and the terminal itself are.
PLACES = """
const place = (element) => {
  const r = element.getBoundingClientRect();
  return [r.left, r.top + window.scrollY, r.width, r.height].map(Math.round);
};
return {terminal: place(document.getElementById('terminal-frame')),
        controls: Array.from(document.querySelectorAll('#bar, #bar button'), place)};
"""

# The box of an element in the viewport, and the viewport's size.
IN_VIEW = """
const r = document.querySelector(arguments[0]).getBoundingClientRect();
return {top: r.top, bottom: r.bottom, left: r.left, right: r.right,
        width: window.innerWidth, height: window.innerHeight};
"""

FOCUSED = """
const e = document.activeElement;
return e.classList.contains('xterm-helper-textarea') ? 'terminal' : (e.id || e.tagName);
"""


class PageLayout(test_page.PageTest):
    def cdp(self, command, arguments):
        return self.engine.driver.execute_cdp_cmd(command, arguments)

    def screen(self, metrics):
        self.cdp("Emulation.setDeviceMetricsOverride", metrics)
        self.addCleanup(self.cdp, "Emulation.clearDeviceMetricsOverride", {})

    def media(self, features, media=""):
        self.cdp("Emulation.setEmulatedMedia", {"media": media, "features": features})
        self.addCleanup(self.cdp, "Emulation.setEmulatedMedia", {"media": "", "features": []})

    def box(self, selector):
        return self.engine.driver.execute_script(IN_VIEW, selector)

    def in_view(self, box):
        return (
            box["top"] >= 0
            and box["left"] >= 0
            and box["bottom"] <= box["height"]
            and box["right"] <= box["width"]
        )

    def test_the_page_is_installable(self):
        self.open_page()
        wait_for(
            "the service worker",
            lambda: self.engine.script(
                "return navigator.serviceWorker.getRegistration()"
                ".then((r) => r?.active?.state === 'activated')"
            ),
            START_SECONDS,
        )
        errors = self.cdp("Page.getInstallabilityErrors", {})
        self.assertEqual(errors["installabilityErrors"], [])
        manifest = self.cdp("Page.getAppManifest", {})
        self.assertEqual(manifest["errors"], [])
        icons = json.loads(manifest["data"])["icons"]
        self.assertEqual(
            sorted((icon["sizes"], icon["purpose"]) for icon in icons),
            [("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")],
        )

    def test_opened_from_a_file_it_says_it_must_be_served(self):
        page = "file://" + os.path.abspath(os.path.join(test_page.options.page, "index.html"))
        for languages, words in ((["tr-TR"], "sunucudan açın"), (["en-US"], "from a server")):
            with self.subTest(languages=languages):
                script = self.cdp(
                    "Page.addScriptToEvaluateOnNewDocument",
                    {
                        "source": "Object.defineProperty(navigator, 'languages', {get: () => %s});"
                        % json.dumps(languages)
                    },
                )
                try:
                    self.engine.driver.get(page)
                    shown = self.engine.script(
                        "return {message: document.getElementById('file-message').innerText,"
                        " terminal: document.getElementById('terminal-frame').offsetHeight}"
                    )
                    self.assertIn(words, shown["message"])
                    self.assertIn("web/serve.py", shown["message"])
                    self.assertEqual(shown["terminal"], 0)
                finally:
                    self.cdp(
                        "Page.removeScriptToEvaluateOnNewDocument",
                        {"identifier": script["identifier"]},
                    )
        self.engine.driver.get_log("browser")  # the refused module script is the browser's

    def test_on_a_phone_nothing_moves_and_a_tap_shows_the_plot(self):
        self.screen(PHONE)
        self.open_page()
        at_first_prompt = self.engine.script(PLACES)
        self.assertTrue(
            self.engine.script(
                "return getComputedStyle(document.getElementById('to-plot')).visibility"
                " === 'hidden'"
            )
        )
        for number, keys in enumerate(SOLVED_CUBIC.typed, start=1):
            self.wait_for_read(number, SOLVED_CUBIC.name)
            self.engine.type_line(keys)
        wait_for("the end of the run", lambda: self.state("page.state.ended"), RUN_SECONDS)
        self.assertEqual(self.engine.script(PLACES), at_first_prompt)
        self.assertFalse(self.in_view(self.box("#plot svg")))

        self.engine.driver.find_element(By.ID, "to-plot").click()
        wait_for("the plot in view", lambda: self.in_view(self.box("#plot svg")), RUN_SECONDS)
        self.assertEqual(
            self.engine.script(
                "const page = document.documentElement; return page.scrollWidth <= page.clientWidth"
            ),
            True,
        )

    def test_a_narrowed_window_never_widens_the_page_and_the_plot_follows(self):
        self.screen(WIDE)
        self.check_run(RUNS[0], first=True, screenshot=False)
        widths = [
            self.engine.script(
                "return document.querySelector('#plot svg')" ".getBoundingClientRect().width"
            )
        ]
        self.start_run(False)
        self.engine.driver.find_element(By.CSS_SELECTOR, ".xterm-helper-textarea").send_keys("12")
        wide = self.state("page.state.cols")
        self.screen({"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": False})
        time.sleep(0.3)
        self.assertEqual(self.state("page.state.cols"), wide)
        self.assertEqual(
            self.engine.script(
                "const page = document.documentElement; return page.scrollWidth <= page.clientWidth"
            ),
            True,
        )

        self.engine.driver.find_element(By.CSS_SELECTOR, ".xterm-helper-textarea").send_keys(
            Keys.BACKSPACE, Keys.BACKSPACE
        )
        for keys in ("2", "1 -3 2"):
            self.engine.type_line(keys)
            time.sleep(0.1)
        wait_for("the plot", lambda: self.state("page.state.plot"), RUN_SECONDS)
        for metrics in (WIDE, {**WIDE, "width": 1920}):
            self.screen(metrics)
            time.sleep(0.3)
        widths += [
            self.engine.script(
                "return document.querySelector('#plot svg')" ".getBoundingClientRect().width"
            )
        ]
        self.assertGreater(widths[1], widths[0])

    def test_at_1280_by_800_the_terminal_and_the_whole_plot_are_in_view(self):
        self.screen(WIDE)
        self.check_run(SOLVED_CUBIC, first=True, screenshot=False)
        self.engine.screenshot(os.path.join(test_page.options.artefacts, "chromium-wide.png"))
        self.assertEqual(self.engine.script("return window.scrollY"), 0)
        for part in ("#terminal-frame", "#plot svg", "#plot figcaption"):
            with self.subTest(part):
                self.assertTrue(self.in_view(self.box(part)))

    def test_both_themes_pass_axe_and_forced_colours_keep_the_terminals_edge(self):
        backgrounds = {}
        for scheme in ("light", "dark"):
            with self.subTest(scheme):
                self.media([{"name": "prefers-color-scheme", "value": scheme}])
                self.check_run(SOLVED_CUBIC, first=True, screenshot=False)
                backgrounds[scheme] = self.engine.script(
                    "return [getComputedStyle(document.body).backgroundColor,"
                    " getComputedStyle(document.querySelector('.xterm-scrollable-element'))"
                    ".backgroundColor]"
                )
                self.engine.screenshot(
                    os.path.join(test_page.options.artefacts, "chromium-%s.png" % scheme)
                )
                self.assertEqual(self.axe_violations(), [])
        self.assertEqual(backgrounds["light"], ["rgb(245, 245, 245)", "rgb(255, 255, 255)"])
        self.assertEqual(backgrounds["dark"], ["rgb(32, 32, 32)", "rgb(0, 0, 0)"])

        self.media([{"name": "forced-colors", "value": "active"}])
        edge = self.engine.script(
            "const s = getComputedStyle(document.getElementById('terminal-frame'));"
            "return [s.borderTopStyle, parseFloat(s.borderTopWidth)]"
        )
        self.assertEqual(edge[0], "solid")
        self.assertGreaterEqual(edge[1], 2)

    def test_printed_the_dialogue_and_the_plot_fit_on_one_page_black_on_white(self):
        linux = self.check_run(SOLVED_CUBIC, first=True, screenshot=False)
        expected = "\n".join(test_page.console_screen(linux.segments, SOLVED_CUBIC.typed))
        pdf = base64.b64decode(self.cdp("Page.printToPDF", {"printBackground": True})["data"])
        with open(os.path.join(test_page.options.artefacts, "chromium-printed.pdf"), "wb") as out:
            out.write(pdf)
        self.assertEqual(len(re.findall(rb"/Type\s*/Page\b", pdf)), 1)

        self.media([], media="print")
        printed = self.engine.script(
            """
            const style = (selector) => getComputedStyle(document.querySelector(selector));
            return {text: document.getElementById('printed-transcript').textContent,
                    colour: style('#printed-transcript').color,
                    page: style('body').backgroundColor,
                    shown: ['#bar', '#terminal-frame', '#plot', '#printed-transcript'].map(
                        (selector) => style(selector).display !== 'none'),
                    buttons: Array.from(document.querySelectorAll('button, a'))
                        .filter((control) => control.getClientRects().length > 0)
                        .map((control) => control.id),
                    curve: style('#plot .curve').stroke};"""
        )
        self.assertEqual(printed["text"], expected)
        self.assertEqual(printed["colour"], "rgb(0, 0, 0)")
        self.assertEqual(printed["page"], "rgb(255, 255, 255)")
        self.assertEqual(printed["shown"], [False, False, True, True])
        self.assertEqual(printed["buttons"], [])
        self.assertEqual(printed["curve"], "rgb(0, 0, 0)")

    def test_tab_goes_round_every_control_and_the_terminal(self):
        self.check_run(SOLVED_CUBIC, first=True, screenshot=False)
        self.assertEqual(self.engine.script(FOCUSED), "new-run")
        # Round from the new-run button: the terminal, the link to the plot,
        # the plot and its sound, then back at the top of the page.
        order = ["terminal", "to-plot", "svg", "listen", "copy", "download", "new-run"]
        for key, expected in ((Keys.TAB, order), (Keys.SHIFT, order[-2::-1] + ["new-run"])):
            with self.subTest(key=key):
                seen = []
                for _ in range(12):
                    actions = ActionChains(self.engine.driver)
                    if key == Keys.SHIFT:
                        actions.key_down(Keys.SHIFT).send_keys(Keys.TAB).key_up(Keys.SHIFT)
                    else:
                        actions.send_keys(Keys.TAB)
                    actions.perform()
                    focused = self.engine.script(FOCUSED)
                    if focused not in ("BODY", "plot"):  # outside the page's controls
                        seen.append(focused)
                    if focused == "new-run":
                        break
                self.assertEqual(seen, expected)
        ring = self.engine.script(
            "document.querySelector('.xterm-helper-textarea').focus();"
            "const s = getComputedStyle(document.getElementById('terminal-frame'));"
            "return [s.outlineStyle, parseFloat(s.outlineWidth)]"
        )
        self.assertEqual(ring, ["solid", 3])

    def alert(self):
        try:
            return self.engine.driver.switch_to.alert
        except NoAlertPresentException:
            return None

    def test_a_new_run_or_leaving_asks_before_typed_input_is_lost(self):
        self.open_page()
        self.engine.type_line("2")
        self.wait_for_read(2, "the quadratic")
        # A prompt with nothing typed at it: a new run starts at once.
        self.engine.click("new-run")
        self.assertIsNone(self.alert())
        wait_for("the new run", lambda: self.state("page.state.readsShown === 1"), RUN_SECONDS)

        terminal = self.engine.driver.find_element(By.CSS_SELECTOR, ".xterm-helper-textarea")
        terminal.send_keys("1 -3")
        for answer, typed_after in (("dismiss", 4), ("accept", 0)):
            with self.subTest(answer):
                self.engine.click("new-run")
                alert = wait_for("the question", self.alert, RUN_SECONDS)
                getattr(alert, answer)()
                wait_for(
                    "the answer",
                    lambda: self.state(
                        "page.state.typed.length === %d && page.state.reading" % typed_after
                    ),
                    RUN_SECONDS,
                )

        # Leaving asks (the page cancels beforeunload) once something was
        # typed, until the run has ended.
        asks = (
            "const leaving = new Event('beforeunload', {cancelable: true});"
            "window.dispatchEvent(leaving); return leaving.defaultPrevented"
        )
        self.assertFalse(self.engine.script(asks))
        terminal.send_keys("2")
        self.assertTrue(self.engine.script(asks))
        terminal.send_keys(Keys.BACKSPACE)
        self.assertFalse(self.engine.script(asks))
        self.engine.type_line("2")
        self.assertTrue(self.engine.script(asks))
        self.engine.type_line("1 -3 2")
        self.wait_for_read(3, "the quadratic")
        self.engine.type_line("")
        wait_for("the end", lambda: self.state("page.state.ended"), RUN_SECONDS)
        self.assertFalse(self.engine.script(asks))


if __name__ == "__main__":
    test_page.main_with(sys.modules[__name__], [PageLayout])
