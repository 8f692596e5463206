"""What the page says about a run, and the plot for those who cannot see it,
in headless Chromium:

- the equation as read, the hint at a decimal comma (none for `1,2,3`), and
  no typed text ever taken as markup;
- what is still awaited when the program waits with values missing, the
  equation with every coefficient read (a zero leading one too), a note
  for values left unread after the degree and after the coefficients;
- every report the page can bring about explained in both languages, by
  the statement it ended (the whole-number reports at the degree and at the
  coefficients), the exit status second;
- the banner as one short text, the dialogue marked Turkish and the reports
  English on either page, the terminal's input named in the page's language;
- the plot as one named image, said once, and a note in the live log when
  it is drawn; axe-core finds nothing serious, in both languages, and the
  plot's texts have the contrast axe cannot judge;
- the keyboard walk along a known cubic, a slider whose value is the point:
  its values checked against the coefficients, said in the spoken form and
  shown beside the plot, Ctrl+arrows to every root and turning point and a
  notice past the last, the Turkish page's decimal comma; and the sound: a
  tone whose frequency follows y, static where y is below the axis, a click
  at each root's time, a short tone of each step's y; Escape stops it;
- a parabola far from the axis and a triple root drawn as they are.

Run as test_page.py is, with --engine chromium.
"""

import json
import math
import re
import sys

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

import test_page
from test_page import CTRL_Z, RUN_SECONDS, wait_for

# Each report a typed run can bring about in the page: the report's code,
# the statement it ends and the lines typed. The whole-number reports come
# at the degree and, from a repeat count, at the coefficients, where they
# mean another thing. The others (a refused or failed write, a failed read,
# no memory) cannot happen there; page_logic_test.mjs checks their texts.
REPORT_RUNS = [
    ("F6100", "degree", ["99999999999"]),
    ("F6100", "coefficients", ["2", "99999999999*1 1 1"]),
    ("F6101", "degree", ["x"]),
    ("F6101", "coefficients", ["2", "1.5*2 1 1"]),
    ("F6102", "coefficients", ["2", "1e400 1 1"]),
    ("F6103", "coefficients", ["2", "1 x 1"]),
    ("F6104", "coefficients", ["2", "1e39 1 1"]),
    ("F6302", "degree", ["2#1#1"]),
    ("F6302", "coefficients", ["2", "2#1#1*1 1 1"]),
    ("F6303", "degree", ["99#1"]),
    ("F6303", "coefficients", ["2", "99#1*1 1 1"]),
    ("F6407", "degree", ["1" * 131]),
    ("F6501", "degree", [CTRL_Z]),
    ("F6502", "degree", ["0*1"]),
    ("F6503", "degree", ["2*3*1"]),
    ("F6504", "degree", ["'a'"]),
    ("M6101", "", ["1", "0 0"]),
    ("M6103", "", ["1", "0 1"]),
    ("M6104", "", ["2", "3e38 -3e38 1"]),
]

# Each language's explanations, by code, from the page's own modules.
EXPLANATIONS = """
const done = arguments[arguments.length - 1];
// The module by the hashed name the page preloads it by.
import(document.querySelector('link[rel=modulepreload][href^="languages/index."]').href).then(
  (m) => done(Object.fromEntries(m.LANGUAGES.map((l) => [l.code, l.reports]))),
  (e) => done(String(e)));
"""

READ_LOG = """
return Array.from(document.querySelectorAll('#spoken-log span'),
                  (span) => ({text: span.textContent, kind: span.className, lang: span.lang}));
"""


def polynomial(coefficients, x):
    value = 0.0
    for coefficient in coefficients:
        value = value * x + coefficient
    return value


def correlation(first, second):
    mean_first = sum(first) / len(first)
    mean_second = sum(second) / len(second)
    both = sum((a - mean_first) * (b - mean_second) for a, b in zip(first, second))
    spread = math.sqrt(
        sum((a - mean_first) ** 2 for a in first) * sum((b - mean_second) ** 2 for b in second)
    )
    return both / spread


class PageExplains(test_page.PageTest):
    def setUp(self):
        self.scripts = []

    def tearDown(self):
        for identifier in self.scripts:
            self.cdp("Page.removeScriptToEvaluateOnNewDocument", {"identifier": identifier})

    def cdp(self, command, arguments):
        return self.engine.driver.execute_cdp_cmd(command, arguments)

    def in_language(self, languages):
        """The page from now on opened with these browser languages."""
        self.tearDown()
        self.scripts = []
        script = self.cdp(
            "Page.addScriptToEvaluateOnNewDocument",
            {
                "source": "Object.defineProperty(navigator, 'languages', {get: () => %s});"
                % json.dumps(languages)
            },
        )
        self.scripts.append(script["identifier"])

    def run_typed(self, lines, first=True):
        self.start_run(first)
        for number, keys in enumerate(lines, start=1):
            if not self.wait_for_read(number, "the run"):
                break
            self.engine.type_line(keys)

    def finish(self):
        """Enter at the closing pause, and the end of the run."""
        if not self.state("page.state.ended"):
            self.wait_for_read(self.state("page.state.readsShown"), "the pause")
            self.engine.type_line("")
        wait_for("the end", lambda: self.state("page.state.ended"), RUN_SECONDS)

    def text_of(self, element_id):
        return self.engine.script(
            "return document.getElementById(%s).textContent" % json.dumps(element_id)
        )

    def test_the_equation_as_read_and_a_hint_at_a_decimal_comma(self):
        unread = "Gereken katsayılardan sonra yazılan değerler okunmadan atıldı."
        # (typed line, equation as read or None, the hint's end or None,
        # whether values were left unread)
        cases = [
            (
                "1 -2,5 1",
                "Okunan denklem: 1·x² − 2·x + 5 = 0",
                "belki 1 -2.5 1 yazmak istediniz.",
                True,
            ),
            ("1,2,3", "Okunan denklem: 1·x² + 2·x + 3 = 0", None, False),
            # The page's own numbers have its decimal comma.
            ("1 -2.5 1", "Okunan denklem: 1·x² − 2,5·x + 1 = 0", None, False),
            ("1 <b>2,5</b> 3,5", None, None, False),
            (
                "1 2,5e1 <img src=x onerror=window.hacked=1>",
                "Okunan denklem: 1·x² + 2·x + 50 = 0",
                None,
                True,
            ),
        ]
        self.in_language(["tr"])
        for index, (line, read, hint, left_unread) in enumerate(cases):
            with self.subTest(line=line):
                self.run_typed(["2", line], first=index == 0)
                wait_for(
                    "the dialogue",
                    lambda: self.state("page.state.ended || page.state.readsShown >= 3"),
                    RUN_SECONDS,
                )
                shown = self.engine.script(
                    """
                    const readBack = document.getElementById('read-back');
                    return {hidden: readBack.hidden,
                            parts: Array.from(readBack.children,
                                         (c) => c.tagName + ' ' + c.textContent),
                            markup: document.querySelectorAll('main b, main img').length,
                            hacked: window.hacked === 1};"""
                )
                self.assertEqual(shown["markup"], 0)
                self.assertFalse(shown["hacked"])
                if read is None:
                    self.assertTrue(shown["hidden"])
                    continue
                parts = list(shown["parts"])
                self.assertEqual(parts.pop(0), "SPAN " + read)
                if hint is not None:
                    said_hint = parts.pop(0)
                    self.assertTrue(said_hint.endswith(hint), said_hint)
                    self.assertIn("Virgül değerleri ayırır", said_hint)
                self.assertEqual(parts, ["SPAN " + unread] if left_unread else [])
                self.finish()
                said = [
                    line["text"] for line in self.engine.script(READ_LOG) if line["kind"] == "page"
                ]
                # The equation is said with its numbers in words; the hint
                # and the note as written.
                parts = [part[5:] for part in shown["parts"]]
                spoken = " ".join([self.spoken(parts[0], "tr")] + parts[1:])
                self.assertEqual(said.count(spoken), 1, said)
        self.assertEqual(self.engine.errors(), [])

    def spoken(self, text, language):
        """`text` as the page says it: its numbers in their spoken form."""
        return self.engine.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            # The module by the hashed name the page preloads it by.
            "import(document.querySelector('link[rel=modulepreload]"
            '[href^="spoken_form."]\').href).then('
            "  (m) => done(m.spokenLine(arguments[0], arguments[1])), (e) => done(String(e)));",
            text,
            language,
        )

    def read_back(self, expected):
        """Waits for the sentences below the terminal to be `expected`."""

        def shown():
            parts = self.engine.script(
                "return Array.from(document.getElementById('read-back').children,"
                " (c) => c.textContent)"
            )
            return parts == expected

        wait_for("the words below the terminal: %s" % expected, shown, RUN_SECONDS)

    def said_by_page(self):
        return [line["text"] for line in self.engine.script(READ_LOG) if line["kind"] == "page"]

    def test_what_was_read_what_is_awaited_and_what_was_left_unread(self):
        self.in_language(["en-GB"])
        # Too few values: the pause tells what was read and what comes next.
        self.run_typed(["3", "1 -6 11"])
        awaited = "A, B, C read; D next."
        self.read_back([awaited])
        # Said while the program waits, not once the next line is typed.
        wait_for("the awaited line said", lambda: awaited in self.said_by_page(), RUN_SECONDS)
        self.engine.type_line("-6")
        self.read_back(["Equation as read: 1·x³ − 6·x² + 11·x − 6 = 0"])
        self.finish()
        self.assertEqual(self.said_by_page().count(awaited), 1, self.said_by_page())
        # A zero leading coefficient is shown, as the report that follows blames it.
        self.run_typed(["3", "0 1 -3 2"], first=False)
        self.read_back(["Equation as read: 0·x³ + 1·x² − 3·x + 2 = 0"])
        wait_for("the end", lambda: self.state("page.state.ended"), RUN_SECONDS)
        self.assertTrue(self.text_of("status").startswith("The computation reached an undefined"))
        # Too many values: a note after the degree, and after the coefficients.
        self.run_typed(["2 5"], first=False)
        after_degree = "The values typed after the degree were left unread."
        self.read_back([after_degree])
        self.engine.type_line("1 -3 2 7")
        after_coefficients = "The values typed beyond the coefficients needed were left unread."
        self.read_back(["Equation as read: 1·x² − 3·x + 2 = 0", after_coefficients])
        self.finish()
        said = self.said_by_page()
        self.assertEqual(said.count(after_degree), 1, said)
        # The equation is said in its spoken form, the note as written.
        spoken = self.spoken("Equation as read: 1·x² − 3·x + 2 = 0", "en")
        self.assertEqual(said.count(spoken + " " + after_coefficients), 1, said)
        # The right number of values leaves no note and no awaited line.
        self.run_typed(["2", "1 -3 2"], first=False)
        self.read_back(["Equation as read: 1·x² − 3·x + 2 = 0"])
        self.finish()
        self.assertEqual(self.engine.errors(), [])

    def test_every_report_is_explained_in_both_languages(self):
        for languages, language, exit_status in (
            (["tr"], "tr", "Çıkış durumu 1"),
            (["en-GB"], "en", "Exit status 1"),
        ):
            self.in_language(languages)
            table = None
            for index, (code, statement, lines) in enumerate(REPORT_RUNS):
                with self.subTest(language=language, code=code, statement=statement):
                    self.run_typed(lines, first=index == 0)
                    if table is None:
                        table = self.engine.driver.execute_async_script(EXPLANATIONS)[language]
                    wait_for("the end", lambda: self.state("page.state.ended"), RUN_SECONDS)
                    self.assertIn(
                        ("run-time error %s:" % code).encode(),
                        bytes(self.state("page.state.written")),
                    )
                    entry = table[code]
                    sentences = entry[statement] if isinstance(entry, dict) else entry
                    status = self.text_of("status")
                    self.assertEqual(status, " ".join(sentences) + " " + exit_status)
        self.assertEqual(self.engine.errors(), [])

    def test_the_banner_is_one_text_and_the_languages_are_marked(self):
        for languages, banner, input_name in (
            (["tr"], "KOKBUL başlığı, Kokbul Takimi", "Programa yazılan satır"),
            (["en-GB"], "KOKBUL banner, Kokbul Takimi", "The line typed to the program"),
        ):
            with self.subTest(languages=languages):
                self.in_language(languages)
                self.run_typed(["x"])
                wait_for("the report", lambda: self.state("page.state.ended"), RUN_SECONDS)
                said = self.engine.script(READ_LOG)
                # A name of the log would be said before each of its entries.
                self.assertFalse(
                    self.engine.script(
                        "return document.getElementById('spoken-log').hasAttribute('aria-label')"
                    )
                )
                self.assertEqual(said[0], {"text": banner, "kind": "page", "lang": ""})
                self.assertFalse([line for line in said if "*" in line["text"]])
                program = [
                    (line["text"], line["lang"]) for line in said if line["kind"] == "program"
                ]
                self.assertEqual(
                    program,
                    [
                        ("Kacinci dereceden kok bulacaksiniz?", "tr"),
                        ("(Programdan cikmak icin 0 degerini giriniz)", "tr"),
                        ("run-time error F6101: READ(CON)", "en"),
                        ("- not a valid integer: expected digits with an optional sign", "en"),
                    ],
                )
                self.assertEqual(
                    self.engine.script(
                        "return document.querySelector('.xterm-helper-textarea')"
                        ".getAttribute('aria-label')"
                    ),
                    input_name,
                )

    def plot_run(self, lines):
        self.run_typed(lines)
        wait_for("the plot", lambda: self.state("page.state.plot"), RUN_SECONDS)
        return self.state("page.state.plot")

    def accessible_names(self):
        tree = self.cdp("Accessibility.getFullAXTree", {})["nodes"]
        return [
            (node.get("role", {}).get("value"), node.get("name", {}).get("value", ""))
            for node in tree
            if not node.get("ignored")
        ]

    def test_the_plot_is_one_named_image_said_once(self):
        self.in_language(["en-GB"])
        self.plot_run(["3", "1 -6 11 -6"])
        name = "y = 1·x³ minus 6·x² + 11·x minus 6. Roots: 1, 3, 2."
        svg = self.engine.script(
            """
            const svg = document.querySelector('#plot svg');
            return {role: svg.getAttribute('role'), name: svg.getAttribute('aria-label'),
                    inner: svg.querySelectorAll('title, desc').length,
                    figure: document.getElementById('plot').getAttribute('aria-label'),
                    picture: Array.from(document.getElementById('plot-picture').attributes,
                                        (attribute) => attribute.name)};"""
        )
        self.assertEqual(
            svg,
            {
                "role": "img",
                "name": name,
                "inner": 0,
                "figure": "Plot of the roots",
                "picture": ["id", "style"],
            },
        )
        names = self.accessible_names()
        self.assertEqual([role for role, text in names if name in text], ["image"])
        self.assertIn(("figure", "Plot of the roots"), names)
        self.assertIn(("slider", "Point on the curve"), names)
        for tick in ("0.5", "1.5", "2.5"):
            self.assertNotIn(("StaticText", tick), names)
        self.finish()
        said = [line["text"] for line in self.engine.script(READ_LOG)]
        self.assertEqual(said.count("Plot drawn: 3 roots"), 1)
        self.assertLess(
            said.index("x1=       1 x2=       3 x3=       2"),
            said.index("Plot drawn: 3 roots"),
        )

    def test_axe_finds_nothing_serious_and_the_plot_texts_have_contrast(self):
        for languages in (["tr"], ["en-GB"]):
            for scheme in ("light", "dark"):
                with self.subTest(languages=languages, scheme=scheme):
                    self.in_language(languages)
                    self.cdp(
                        "Emulation.setEmulatedMedia",
                        {"features": [{"name": "prefers-color-scheme", "value": scheme}]},
                    )
                    try:
                        self.plot_run(["2", "1 -3 2"])
                        self.assertEqual(self.axe_found(), [])
                        contrasts = self.engine.script(CONTRASTS)
                        for text, ratio in contrasts:
                            self.assertGreaterEqual(ratio, 4.5, text)
                        self.assertGreater(len(contrasts), 5)
                    finally:
                        self.cdp("Emulation.setEmulatedMedia", {"features": []})

    def axe_found(self):
        """axe-core's violations and incomplete items of impact serious or critical."""
        with open("%s/node_modules/axe-core/axe.min.js" % test_page.options.npm) as axe:
            self.engine.script(axe.read() + "\nwindow.axe = axe; return true;")
        self.engine.script(
            "window.axeFound = null;"
            "axe.run(document, {resultTypes: ['violations', 'incomplete']}).then("
            "  (r) => { window.axeFound = r.violations.concat(r.incomplete).filter("
            "    (v) => v.impact === 'serious' || v.impact === 'critical').filter("
            # axe cannot judge the contrast of SVG text: CONTRASTS does.
            "    (v) => !(v.id === 'color-contrast' && v.nodes.every("
            "      (n) => document.querySelector(n.target[0]) instanceof SVGElement)))"
            "    .map((v) => ({id: v.id, impact: v.impact,"
            "                  nodes: v.nodes.map((n) => n.target.join(' '))})); },"
            "  (e) => { window.axeFound = [{id: String(e)}]; });"
        )
        return wait_for(
            "axe-core",
            lambda: self.engine.script("return window.axeFound && {found: window.axeFound}"),
            RUN_SECONDS,
        )["found"]

    def walk(self, key, modifier=None):
        """A key pressed on the walk's slider, and then the slider's value and
        text, the readout beside the plot and the walk's last notice."""
        slider = self.engine.driver.find_element(By.ID, "plot-walk")
        if modifier is None:
            slider.send_keys(key)
        else:
            slider.send_keys(modifier, key, modifier)  # a second press lets the modifier go
        return self.engine.script(WALK_STATE)

    def test_the_keyboard_walks_along_a_cubic(self):
        self.in_language(["en-GB"])
        plot = self.plot_run(["3", "1 -6 11 -6"])
        coefficients = plot["coefficients"]
        self.engine.script("document.getElementById('plot-walk').focus()")
        self.assertEqual(self.engine.script("return document.activeElement.id"), "plot-walk")
        shown_point = re.compile(r"^(?:[\w -]+: )?x = (-?[0-9.]+), y = (-?[0-9.]+(?:E-?\d+)?)$")

        def check(state, x_expected=None):
            """The point shown is on the curve, and the slider holds it."""
            found = shown_point.match(state["shown"])
            self.assertIsNotNone(found, state)
            x, y = float(found.group(1)), float(found.group(2))
            if x_expected is not None:
                self.assertAlmostEqual(x, x_expected, places=9)
            self.assertAlmostEqual(y, polynomial(coefficients, x), delta=1e-5 * max(1, abs(y)))
            self.assertAlmostEqual(state["now"], x, places=9)
            # Said with the sign as a word, and nothing a voice reads wrong.
            self.assertNotRegex(state["text"], r"-\d|E")
            self.assertEqual(state["text"].startswith("x = minus"), x < 0)
            return x

        low, high = plot["range"]
        first = check(self.walk(Keys.HOME))
        self.assertGreaterEqual(first, low - 1e-9)
        step = check(self.walk(Keys.ARROW_RIGHT)) - first
        self.assertAlmostEqual(step, 0.05, places=9)  # the ticks are half a unit apart
        x = first + step
        for _ in range(7):
            x = check(self.walk(Keys.ARROW_RIGHT), x + step)
        x = check(self.walk(Keys.PAGE_UP), x + 10 * step)
        x = check(self.walk(Keys.ARROW_LEFT), x - step)
        x = check(self.walk(Keys.ARROW_UP), x + step)
        x = check(self.walk(Keys.ARROW_DOWN), x - step)
        last = check(self.walk(Keys.END))
        self.assertLessEqual(last, high + 1e-9)
        self.assertGreater(last + step, high)
        # Ctrl+Left goes from one point of interest to the one before: the
        # roots and where the curve turns; x = 0 is outside this plot.
        points = [self.walk(Keys.ARROW_LEFT, Keys.CONTROL) for _ in range(5)]
        self.assertEqual(points[4]["said"], "")
        kinds = [state["text"].split(":")[0] for state in points]
        self.assertEqual(kinds, ["Root", "Local minimum", "Root", "Local maximum", "Root"])
        self.assertEqual(points[0]["text"], "Root: x = 3, y = 0")
        self.assertEqual(points[0]["shown"], "Root: x = 3.000000, y = 0")
        for state, x in zip(points[1::2], (2 + 1 / math.sqrt(3), 2 - 1 / math.sqrt(3))):
            self.assertAlmostEqual(state["now"], x, places=5)
        # Past the last one, the page says so, and the point stays.
        beyond = self.walk(Keys.ARROW_LEFT, Keys.CONTROL)
        notice = "No more roots, turning points or intercepts to the left."
        self.assertEqual(beyond["said"], notice)
        self.assertEqual(beyond["text"], "Root: x = 1, y = 0")
        self.assertEqual(beyond["shown"], notice + " Root: x = 1.000000, y = 0")
        self.assertEqual(beyond["now"], points[4]["now"])
        # Said again as a new entry of the live region.
        entry = "return document.querySelector('#plot-said [role=table]')"
        first_entry = self.engine.driver.execute_script(entry)
        self.walk(Keys.ARROW_LEFT, Keys.CONTROL)
        self.assertNotEqual(self.engine.driver.execute_script(entry), first_entry)
        self.assertEqual(self.text_of("plot-said"), notice)
        # From the root the point goes on to the next mark of the grid.
        root = min(plot["roots"])
        check(self.walk(Keys.ARROW_RIGHT), (math.floor(root / step + 1e-9) + 1) * step)
        self.assertEqual(
            self.walk(Keys.ARROW_RIGHT, Keys.CONTROL)["text"].split(":")[0], "Local maximum"
        )
        self.assertEqual(self.walk(Keys.ARROW_RIGHT, Keys.CONTROL)["text"], "Root: x = 2, y = 0")
        self.assertEqual(self.engine.script("return document.activeElement.id"), "plot-walk")
        # Drawn again at another width, the plot keeps the keyboard and the point.
        width = self.engine.script(
            "return document.querySelector('#plot svg').viewBox.baseVal.width"
        )
        self.cdp(
            "Emulation.setDeviceMetricsOverride",
            {"width": 420, "height": 720, "deviceScaleFactor": 1, "mobile": False},
        )
        try:
            wait_for(
                "the plot drawn again",
                lambda: self.engine.script(
                    "return document.querySelector('#plot svg').viewBox.baseVal.width"
                )
                != width,
                RUN_SECONDS,
            )
            self.assertEqual(self.engine.script("return document.activeElement.id"), "plot-walk")
            self.assertEqual(self.engine.script(WALK_STATE)["text"], "Root: x = 2, y = 0")
            narrow_step = check(self.walk(Keys.ARROW_RIGHT)) - 2
            self.assertGreater(narrow_step, 0)
            self.assertLessEqual(narrow_step, 0.1 + 1e-9)
        finally:
            self.cdp("Emulation.clearDeviceMetricsOverride", {})

        # The Turkish page shows its own number form and says the spoken one.
        self.in_language(["tr"])
        self.plot_run(["2", "1 -3 2"])
        self.engine.script("document.getElementById('plot-walk').focus()")
        state = self.walk(Keys.HOME)
        self.assertEqual(
            (state["text"], state["shown"]), ("x = 0,8; y = 0,24", "x = 0,8; y = 0,24")
        )
        state = self.walk(Keys.ARROW_RIGHT, Keys.CONTROL)
        self.assertEqual(
            (state["text"], state["shown"]), ("Kök: x = 1; y = 0", "Kök: x = 1,000000; y = 0")
        )
        state = self.walk(Keys.ARROW_RIGHT, Keys.CONTROL)
        self.assertEqual(
            (state["text"], state["shown"]),
            ("Yerel en küçük: x = 1,5; y = eksi 0,25", "Yerel en küçük: x = 1,5; y = -0,25"),
        )
        state = self.walk(Keys.ARROW_RIGHT)
        expected = ("x = 1,52; y = eksi 0,2496", "x = 1,52; y = -0,2496")
        self.assertEqual((state["text"], state["shown"]), expected)
        ticks = self.engine.script(
            "return Array.from(document.querySelectorAll('#plot .tick-label'),"
            " (tick) => tick.textContent)"
        )
        self.assertIn("1,2", ticks)
        self.assertFalse([tick for tick in ticks if "." in tick])
        self.finish()
        self.assertTrue(
            self.text_of("status").startswith("Denklemin kökleri bulundu: 2,000000; 1,000000."),
            self.text_of("status"),
        )
        self.assertEqual(self.engine.errors(), [])

    def test_the_curve_is_heard(self):
        self.in_language(["en-GB"])
        plot = self.plot_run(["3", "1 -6 11 -6"])
        self.engine.script(LISTEN_IN)
        self.engine.click("listen")
        heard = wait_for(
            "the sound",
            lambda: self.engine.script("return window.heard.curves.length > 0 && window.heard"),
            RUN_SECONDS,
        )
        # Two curves of values: the tone's frequency and the static's loudness.
        (frequencies, start, seconds), (loudness, static_start, static_seconds) = sorted(
            heard["curves"], key=lambda curve: -max(curve[0])
        )
        self.assertAlmostEqual(seconds, 3, places=6)
        self.assertEqual((static_start, static_seconds), (start, seconds))
        low, high = plot["range"]
        count = len(frequencies)
        ys = [
            polynomial(plot["coefficients"], low + (high - low) * i / (count - 1))
            for i in range(count)
        ]
        self.assertGreaterEqual(correlation(frequencies, ys), 0.95)
        self.assertEqual(frequencies.index(max(frequencies)), ys.index(max(ys)))
        # The static sounds where the curve is below the axis, and only there.
        self.assertEqual(len(loudness), count)
        self.assertEqual([gain > 0 for gain in loudness], [y < 0 for y in ys])
        self.assertEqual(heard["noises"], [start])
        # The tone starts with its curve; each other oscillator is a click.
        starts = sorted(at for at, _ in heard["starts"])
        self.assertAlmostEqual(starts[0], start, places=6)
        clicks = starts[1:]
        expected = sorted(start + (root - low) / (high - low) * seconds for root in plot["roots"])
        self.assertEqual(len(clicks), 3)
        for click, at in zip(clicks, expected):
            self.assertAlmostEqual(click, at, places=3)
        # H on the focused plot plays it again; Escape stops it.
        slider = self.engine.driver.find_element(By.ID, "plot-walk")
        self.engine.script("document.getElementById('plot-walk').focus()")
        slider.send_keys("h")
        wait_for(
            "the second playing",
            lambda: self.engine.script("return window.heard.curves.length === 4"),
            RUN_SECONDS,
        )
        slider.send_keys(Keys.ESCAPE)
        wait_for(
            "the sound to stop",
            lambda: self.engine.script("return window.heard.closed === 2"),
            RUN_SECONDS,
        )
        # Each step of the walk is a short tone of its y, higher for a
        # higher y, with the static below the axis.
        self.engine.script("window.heard.starts = []; window.heard.noises = [];")
        tones = []
        for key in (Keys.HOME, Keys.PAGE_UP, Keys.END):
            self.engine.script("window.heard.noises = [];")
            state = self.walk(key)
            y = float(re.search(r"y = (-?[0-9.]+)", state["shown"]).group(1))
            heard = wait_for(
                "the step's tone",
                lambda: self.engine.script(
                    "return window.heard.starts.length === %d && window.heard" % (len(tones) + 1)
                ),
                RUN_SECONDS,
            )
            tones.append((y, heard["starts"][-1][1], len(heard["noises"])))
        self.assertEqual(
            [(y < 0, noises) for y, _, noises in tones], [(True, 1), (False, 0), (False, 0)]
        )
        pitches = [hz for _, hz, _ in tones]
        self.assertEqual(pitches, sorted(pitches))
        self.assertLess(pitches[0], pitches[1])
        # Escape stops it on the button too.
        self.engine.click("listen")
        self.engine.driver.find_element(By.ID, "listen").send_keys(Keys.ESCAPE)
        wait_for(
            "the sound to stop",
            lambda: self.engine.script(
                "return window.heard.curves.length === 6 && window.heard.closed === 3"
            ),
            RUN_SECONDS,
        )
        self.assertEqual(self.engine.errors(), [])

    def test_the_plot_shows_only_what_is_there(self):
        # No root: the parabola stays clear of the axis, and the walk along
        # its tiny range says finite values.
        self.in_language(["en-GB"])
        self.plot_run(["2", "1e30 1 1"])
        drawn = self.engine.script(CURVE_AND_AXIS)
        self.assertGreater(drawn["axis"] - max(drawn["ys"]), 20)
        self.engine.script("document.getElementById('plot-walk').focus()")
        for key in (Keys.HOME, Keys.ARROW_RIGHT, Keys.PAGE_UP, Keys.END):
            state = self.walk(key)
            self.assertRegex(state["shown"], r"^x = -?[0-9.]+(E-?\d+)?, y = [0-9.]+$")
            self.assertRegex(
                state["text"],
                r"^x = (minus )?[0-9.]+ times ten to the power minus \d+, y = [0-9.]+$",
            )
        self.assertEqual(
            self.walk(Keys.ARROW_RIGHT, Keys.CONTROL)["said"],
            "No more roots, turning points or intercepts to the right.",
        )
        # Its turning point and the y-intercept are one place at this scale.
        self.assertRegex(
            self.walk(Keys.ARROW_LEFT, Keys.CONTROL)["text"], r"^Local minimum and y-intercept: "
        )
        # (x − 1000)³: the curve rises all along, with no rounding noise.
        self.plot_run(["3", "1 -3000 3e6 -1e9"])
        ys = self.engine.script(CURVE_AND_AXIS)["ys"]
        self.assertTrue(all(later <= earlier for earlier, later in zip(ys, ys[1:])))
        self.assertGreater(ys[0] - ys[-1], 200)
        # A run without a plot: H and the plot's keys find nothing to act on.
        self.run_typed(["x"])
        wait_for("the end", lambda: self.state("page.state.ended"), RUN_SECONDS)
        self.assertTrue(self.engine.script("return document.getElementById('plot').hidden"))
        self.engine.driver.find_element(By.ID, "new-run").send_keys("h")
        self.assertEqual(self.engine.errors(), [])


# The walk's slider value and text, the readout beside the plot, and the
# walk's notice.
WALK_STATE = """
const slider = document.getElementById('plot-walk');
return {now: Number(slider.getAttribute('aria-valuenow')),
        text: slider.getAttribute('aria-valuetext'),
        shown: document.getElementById('plot-readout').textContent,
        said: document.getElementById('plot-said').textContent};
"""

# The contrast of each text of the plot against the plot's background.
CONTRASTS = """
const rgb = (color) => color.match(/[\\d.]+/g).slice(0, 3).map(Number);
const luminance = (color) => {
  const [r, g, b] = rgb(color).map((c) => {
    const s = c / 255;
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
};
const svg = document.querySelector('#plot svg');
const background = luminance(getComputedStyle(svg).backgroundColor);
return Array.from(svg.querySelectorAll('text'), (text) => {
  const fore = luminance(getComputedStyle(text).fill);
  const [light, dark] = fore > background ? [fore, background] : [background, fore];
  return [text.textContent, (light + 0.05) / (dark + 0.05)];
});
"""

# Records what the page plays: each value curve set on an AudioParam, each
# oscillator's start time, and each audio context closed.
LISTEN_IN = """
window.heard = {curves: [], starts: [], noises: [], closed: 0};
const setCurve = AudioParam.prototype.setValueCurveAtTime;
AudioParam.prototype.setValueCurveAtTime = function (values, start, seconds) {
  window.heard.curves.push([Array.from(values), start, seconds]);
  return setCurve.call(this, values, start, seconds);
};
const start = OscillatorNode.prototype.start;
OscillatorNode.prototype.start = function (when) {
  window.heard.starts.push([when, this.frequency.value]);
  return start.call(this, when);
};
const noise = AudioBufferSourceNode.prototype.start;
AudioBufferSourceNode.prototype.start = function (when) {
  window.heard.noises.push(when);
  return noise.call(this, when);
};
const close = AudioContext.prototype.close;
AudioContext.prototype.close = function () {
  window.heard.closed += 1;
  return close.call(this);
};
return true;
"""

# The curve's points on the screen, in the order drawn, and the x axis.
CURVE_AND_AXIS = """
const svg = document.querySelector('#plot svg');
const ys = svg.querySelector('.curve').getAttribute('d').split(/[ML]/).filter(Boolean)
  .map((point) => Number(point.trim().split(' ')[1]));
return {ys, axis: Number(svg.querySelector('.axis').getAttribute('y1'))};
"""


def main():
    test_page.main_with(sys.modules[__name__], [PageExplains])


if __name__ == "__main__":
    main()
