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
- With a default font of 24 pixels the terminal's font and the plot's
  labels are half as large again; the plot follows the dark theme and forced
  colours, where axe-core finds nothing either; printed in either theme, the
  dialogue comes first, then the plot, then the outcome, black on white; the
  program's English stop line is marked English among the Turkish dialogue.
- Tab and Shift+Tab go round every control and the terminal after a run;
  "Yeni çalıştırma" during a run asks before a half-typed line is dropped,
  and leaving the page during a run asks first.

Run as test_page.py is run (the same options), with --engine chromium.
"""

import base64
import json
import os
import re
import shutil
import sys
import tempfile
import time

from selenium import webdriver
from selenium.common.exceptions import NoAlertPresentException
from selenium.webdriver.chrome.service import Service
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

# The sizes that follow the browser's text size: the root font, the
# terminal's and a tick label's on the screen, and the terminal's rows.
SIZES = """
const style = (element) => getComputedStyle(element);
const tick = document.querySelector('#plot .tick-label').getBoundingClientRect();
return {root: parseFloat(style(document.documentElement).fontSize),
        terminal: parseFloat(style(document.querySelector('.xterm-rows')).fontSize),
        tick: tick.height,
        rows: document.querySelector('.xterm-rows').children.length};
"""

# The colours of the plot: its background, a label's, the curve's, and the
# system's own Canvas and CanvasText for comparison.
PLOT_COLOURS = """
const probe = document.createElement('span');
probe.style.cssText = 'background: Canvas; color: CanvasText; forced-color-adjust: none';
document.body.append(probe);
const system = [getComputedStyle(probe).backgroundColor, getComputedStyle(probe).color];
probe.remove();
const style = (selector) => getComputedStyle(document.querySelector(selector));
return {plot: style('#plot svg').backgroundColor, text: style('#plot .tick-label').fill,
        curve: style('#plot .curve').stroke, canvas: system[0], canvasText: system[1]};
"""

# Where each part of the page is from the top, and its colours.
PRINTED_PARTS = """
const top = (selector) => document.querySelector(selector).getBoundingClientRect().top;
const style = (selector) => getComputedStyle(document.querySelector(selector));
return {order: ['#printed-transcript', '#plot', '#read-back', '#status'].map(top),
        colours: [style('html').backgroundColor, style('body').backgroundColor,
                  style('#printed-transcript').color, style('#status').color,
                  style('#plot svg').backgroundColor, style('#plot .tick-label').fill,
                  style('#plot .curve').stroke]};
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

    def test_a_larger_default_font_enlarges_the_terminal_and_the_plot(self):
        self.check_run(SOLVED_CUBIC, first=True, screenshot=False)
        usual = self.engine.script(SIZES)
        profile = self.enterContext(tempfile.TemporaryDirectory(prefix="kokbul-chromium-"))
        chrome = test_page.chromium_options(profile)
        chrome.add_experimental_option("prefs", {"webkit.webprefs.default_font_size": 24})
        driver = webdriver.Chrome(
            service=Service(shutil.which("chromedriver") or "/usr/bin/chromedriver"),
            options=chrome,
        )
        self.addCleanup(driver.quit)
        driver.set_script_timeout(START_SECONDS)
        self.engine = test_page.SeleniumEngine(driver, logs_kept=True)
        self.addCleanup(delattr, self, "engine")
        self.check_run(SOLVED_CUBIC, first=True, screenshot=False)
        self.engine.screenshot(os.path.join(test_page.options.artefacts, "chromium-24px.png"))
        large = self.engine.script(SIZES)
        self.assertEqual((usual["root"], large["root"]), (16, 24))
        self.assertEqual((usual["terminal"], large["terminal"]), (15, 23))
        self.assertAlmostEqual(large["tick"] / usual["tick"], 1.5, delta=0.1)
        self.assertEqual(large["rows"], usual["rows"])
        self.assertEqual(self.engine.errors(), [])

    def test_the_plot_follows_the_dark_theme_and_forced_colours_and_axe_finds_nothing(self):
        cases = {
            "dark": [{"name": "prefers-color-scheme", "value": "dark"}],
            "forced colours": [{"name": "forced-colors", "value": "active"}],
            "forced colours, dark": [
                {"name": "forced-colors", "value": "active"},
                {"name": "prefers-color-scheme", "value": "dark"},
            ],
        }
        for name, features in cases.items():
            with self.subTest(name):
                self.media(features)
                self.check_run(SOLVED_CUBIC, first=True, screenshot=False)
                self.engine.screenshot(
                    os.path.join(
                        test_page.options.artefacts, "chromium-%s.png" % name.replace(" ", "-")
                    )
                )
                colours = self.engine.script(PLOT_COLOURS)
                if name == "dark":
                    self.assertEqual(colours["plot"], "rgb(18, 18, 18)")
                    self.assertEqual(colours["text"], "rgb(232, 232, 232)")
                else:
                    self.assertEqual(colours["plot"], colours["canvas"])
                    self.assertEqual(colours["text"], colours["canvasText"])
                self.assertNotEqual(colours["curve"], colours["plot"])
                self.assertEqual(self.axe_violations(), [])

    def test_printed_in_every_theme_the_dialogue_then_the_plot_then_the_outcome(self):
        for scheme in ("light", "dark"):
            with self.subTest(scheme):
                self.media([{"name": "prefers-color-scheme", "value": scheme}])
                self.check_run(SOLVED_CUBIC, first=True, screenshot=False)
                self.engine.script("window.dispatchEvent(new Event('beforeprint'))")
                self.media([{"name": "prefers-color-scheme", "value": scheme}], media="print")
                printed = self.engine.script(PRINTED_PARTS)
                self.assertEqual(printed["order"], sorted(printed["order"]), printed)
                white, black = "rgb(255, 255, 255)", "rgb(0, 0, 0)"
                self.assertEqual(
                    printed["colours"], [white, white, black, black, white, black, black]
                )
                pdf = base64.b64decode(
                    self.cdp("Page.printToPDF", {"printBackground": True})["data"]
                )
                with open(
                    os.path.join(test_page.options.artefacts, "chromium-printed-%s.pdf" % scheme),
                    "wb",
                ) as out:
                    out.write(pdf)

    def test_every_part_is_marked_with_its_language(self):
        # "Stop - Program terminated." is the program's own English, on
        # standard output among the Turkish dialogue.
        for languages, lang in ((["tr"], "tr"), (["en-GB"], "en")):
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
                finally:
                    self.cdp(
                        "Page.removeScriptToEvaluateOnNewDocument",
                        {"identifier": script["identifier"]},
                    )
                self.engine.type_line("0")
                wait_for("the end", lambda: self.state("page.state.ended"), RUN_SECONDS)
                self.engine.script("window.dispatchEvent(new Event('beforeprint'))")
                marked = self.engine.script(
                    "const langOf = (e) => e.closest('[lang]')?.lang ?? '';"
                    "return {page: document.documentElement.lang,"
                    " log: Array.from(document.querySelectorAll('#spoken-log span.program'),"
                    "                 (line) => [line.textContent, langOf(line)]),"
                    " printed: langOf(document.getElementById('printed-transcript'))}"
                )
                self.assertEqual(marked["page"], lang)
                self.assertEqual(
                    marked["log"][-1], ["Stop - Program terminated.", "en"], marked["log"]
                )
                self.assertEqual(
                    {line_lang for text, line_lang in marked["log"][:-1]}, {"tr"}, marked["log"]
                )
                self.assertEqual(marked["printed"], "tr")

    def test_tab_goes_round_every_control_and_the_terminal(self):
        self.check_run(SOLVED_CUBIC, first=True, screenshot=False)
        self.assertEqual(self.engine.script(FOCUSED), "new-run")
        # Round from the new-run button: the terminal, the link to the plot,
        # the plot and its sound, then back at the top of the page.
        order = ["terminal", "to-plot", "plot-walk", "listen", "copy", "download", "new-run"]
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
