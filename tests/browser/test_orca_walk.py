"""The plot walked with a real screen reader's own keys: Orca, headless, with
one browser, set up as test_orca_speech.py sets it up.

    xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- \\
        python3 test_orca_walk.py --browser firefox|chromium --language tr|en \\
            --page FOLDER --artefacts FOLDER

A degree-2 run with a negative root and one in E-notation (1 5 -3 gives
-5.541381 and 5.413814E-01) ends; then Tab alone brings the keyboard to the
plot's walk, and Orca, without its own key, hands the arrows to it: Right
says a point, and Ctrl+Right goes to each point of interest in turn, every
root among them, each said with its minus as a word and no E-notation,
then the notice that none is left. Orca must say them in that order, in the
page's language, with the student's locale and voice.
"""

import argparse
import os
import sys
import unittest

import test_orca_speech as orca

MOST_TABS = 6
# In each page's language: the slider's name, the first step's words, what
# Ctrl+Right says from the plot's left end, in order (every point of
# interest of x² + 5x − 3, then that none is left), and Orca's words for
# its browse mode.
WALKS = {
    "en": {
        "slider": "Point on the curve",
        "first step": "x = minus 6.",
        "points": [
            "Root: x = minus 5.541381, y = 0",
            "Local minimum: x = minus 2.5, y = minus 9.25",
            "Y-intercept: x = 0, y = minus 3",
            "Root: x = 5.413814 times ten to the power minus 1, y = 0",
            "No more roots, turning points or intercepts to the right.",
        ],
        "browse mode": "Browse mode",
    },
    "tr": {
        "slider": "Eğri üzerindeki nokta",
        "first step": "x = eksi 6,",
        "points": [
            "Kök: x = eksi 5,541381; y = 0",
            "Yerel en küçük: x = eksi 2,5; y = eksi 9,25",
            "Y eksenini kestiği nokta: x = 0; y = eksi 3",
            "Kök: x = 5,413814 çarpı on üzeri eksi 1; y = 0",
            "Sağda başka kök, dönüm noktası ya da kesim noktası yok.",
        ],
        "browse mode": "Göz atma kipi",
    },
}


class OrcaWalksThePlot(unittest.TestCase):
    """One Orca for the class, as for the dialogue's test."""

    setUpClass = classmethod(orca.OrcaHearsThePage.setUpClass.__func__)
    tearDownClass = classmethod(orca.OrcaHearsThePage.tearDownClass.__func__)
    start_orca = classmethod(orca.OrcaHearsThePage.start_orca.__func__)
    xdotool = orca.OrcaHearsThePage.xdotool
    type_line = orca.OrcaHearsThePage.type_line

    def said_since(self, start):
        return [" ".join(text.split()) for text in self.speech.since(start)]

    def test_tab_then_the_arrows_walk_to_every_root(self):
        profile = os.path.join(self.home, "profile-walk")
        start = self.speech.count()
        browser = self.started.start(
            orca.browser_command(options.browser, profile, self.url),
            env=self.environment,
            stdout=orca.subprocess.DEVNULL,
            stderr=orca.subprocess.DEVNULL,
        )
        try:
            self.speech.wait_for(orca.FIRST_PROMPT, start, orca.START_SECONDS)
            self.speech.wait_for_quiet(orca.QUIET_SECONDS)
            walk = WALKS[options.language]
            for typed, answer in (
                ("2", orca.PROMPT_2),
                ("1 5 -3", orca.PAUSE_PROMPT),
                ("", orca.STUDENTS[options.language]["exit status"]),
            ):
                self.type_line(typed)
                self.speech.wait_for(answer, start, orca.STEP_SECONDS)
            self.speech.wait_for_quiet(orca.QUIET_SECONDS)

            # Tab alone, until Orca names the slider.
            tabbed = self.speech.count()
            for _ in range(MOST_TABS):
                self.xdotool("key", "Tab")
                self.speech.wait_for_quiet(orca.QUIET_SECONDS)
                if any(walk["slider"] in said for said in self.said_since(tabbed)):
                    break
            else:
                self.fail(
                    "Tab never reached the plot's walk: Orca said %r" % self.said_since(tabbed)
                )

            # Right, with no Orca key: the page moves the point, Orca says it.
            walked = self.speech.count()
            self.xdotool("key", "Right")
            self.speech.wait_for(walk["first step"], walked, orca.STEP_SECONDS)
            for point in walk["points"]:
                self.xdotool("key", "ctrl+Right")
                self.speech.wait_for(point, walked, orca.STEP_SECONDS)
            self.speech.wait_for_quiet(orca.QUIET_SECONDS)
            said = self.said_since(walked)
        finally:
            self.started.stop(browser)
        with open(
            os.path.join(
                options.artefacts, "orca-%s-%s-walk.txt" % (options.browser, options.language)
            ),
            "w",
        ) as kept:
            kept.write("\n".join(self.said_since(start)) + "\n")
        places = []
        for point in walk["points"]:
            found = [index for index, text in enumerate(said) if point in text]
            self.assertTrue(found, "%r never said in %r" % (point, said))
            places.append(found[0])
        self.assertEqual(places, sorted(places), "out of order: %r" % said)
        # Orca stayed in focus mode: it never said it had left it.
        self.assertFalse([text for text in said if walk["browse mode"] in text], said)
        self.assertFalse([text for text in said if "E-0" in text or "-5" in text], said)


options = None  # the command line, set by main()


def main():
    global options
    parser = argparse.ArgumentParser()
    parser.add_argument("--browser", choices=("firefox", "chromium"), required=True)
    parser.add_argument("--language", choices=sorted(WALKS), required=True)
    parser.add_argument("--page", required=True)
    parser.add_argument("--artefacts", required=True)
    options, rest = parser.parse_known_args()
    orca.options = options
    os.makedirs(options.artefacts, exist_ok=True)
    tests = unittest.TestLoader().loadTestsFromTestCase(OrcaWalksThePlot)
    result = unittest.TextTestRunner(verbosity=2).run(tests)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
