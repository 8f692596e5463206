"""What a real screen reader says of the page: Orca, headless, with one browser.

Run inside a display and a session bus of its own, as the browser test does:

    xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- \\
        python3 test_orca_speech.py --browser firefox|chromium --language tr|en \\
            --page FOLDER --artefacts FOLDER

Orca, speech-dispatcher and the browser run as a student of that language
has them: the Turkish page under a Turkish locale, with a Turkish voice, the
English page under an English one. Everything runs with a private HOME and
runtime folder, sound goes nowhere, and Orca's debug output, where it writes
each text it sends to speech, comes through a pseudo-terminal so that it
arrives line by line. speech-dispatcher keeps Debian's symbol rules and logs
each text it hands to its voice; espeak-ng says what that voice makes of it.
Each dialogue is typed RUNS times, each time in a fresh browser, and what
Orca sent to speech from the first key on must be

- the first prompt, the coefficient prompt, the roots line (or the report)
  and the pause prompt, in that order, each once;
- no row of the banner's asterisks;
- the same in every run;

and what the voice says must hold every root once, in order, with its
minus word (once more in the run's outcome), no power of ten in letters,
no number read as thousands. The roots reach braille too.

Every wait has a time limit, and everything the test starts is stopped by
its process group at the end.
"""

import argparse
import contextlib
import json
import os
import pty
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import test_page

START_SECONDS = 30
OTHER_ORCA_SECONDS = 120
STEP_SECONDS = 20
QUIET_SECONDS = 1.5  # speech after the last expected text that still belongs to the run
RUNS = int(os.environ.get("ORCA_RUNS", 2))

FIRST_PROMPT = "Kacinci dereceden kok bulacaksiniz?"
PAUSE_PROMPT = "Programi sonlandirmak icin enter a basiniz."
PROMPT_2 = "Ax^2+Bx+C=0 seklindeki denklemdeki A,B ve C degerlerini sirasiyle giriniz:"
# The program cuts this one at 79 columns, inside "giriniz"; it is heard whole.
PROMPT_3 = "Ax^3+Bx^2+Cx+D=0 seklindeki denklemdeki A,B,C ve D degerlerini sirasiyle giriniz:"

# How each student has the desktop: the locale of Orca, speech-dispatcher
# and the browser, the browser's languages, the voice espeak-ng is asked
# for, and the page's words for a run's end.
STUDENTS = {
    "tr": {
        "locale": {"LANG": "tr_TR.UTF-8", "LANGUAGE": "tr"},
        "firefox languages": "tr-TR, tr",
        "chromium languages": ["--lang=tr", "--accept-lang=tr-TR,tr"],
        "voice": "tr",
        "screen reader on": "Ekran okuyucusu açık",
        "exit status": "Çıkış durumu",
    },
    "en": {
        "locale": {"LANG": "en_GB.UTF-8", "LANGUAGE": "en_GB:en"},
        "firefox languages": "en-GB, en",
        "chromium languages": ["--lang=en-GB", "--accept-lang=en-GB,en"],
        "voice": "en",
        "screen reader on": "Screen reader on",
        "exit status": "Exit status",
    },
}

# Each dialogue: the lines typed, each after the text that asks for it; the
# texts that must be spoken once each, in order, from the first key on, in
# each page's language; and the roots, in the order the program writes
# them, as (sign, whole part, fraction, power of ten).
DIALOGUES = {
    "negative roots": {
        "steps": [("2", PROMPT_2), ("1 5 -3", PAUSE_PROMPT), ("", "exit status")],
        "spoken": {
            "tr": [
                PROMPT_2,
                "x1= 5,413814 çarpı on üzeri eksi 1 x2= eksi 5,541381",
                PAUSE_PROMPT,
            ],
            "en": [
                PROMPT_2,
                "x1= 5.413814 times ten to the power minus 1 x2= minus 5.541381",
                PAUSE_PROMPT,
            ],
        },
        "roots": [("", "5", "413814", "-1"), ("-", "5", "541381", None)],
        "typed negatives": [("-", "3", "", None)],
    },
    "degree 3": {
        "steps": [("3", PROMPT_3), ("1 0 -7 6", PAUSE_PROMPT), ("", "exit status")],
        "spoken": {
            "tr": [PROMPT_3, "x1= 1 x2= 2 x3= eksi 3", PAUSE_PROMPT],
            "en": [PROMPT_3, "x1= 1 x2= 2 x3= minus 3", PAUSE_PROMPT],
        },
        "roots": [("", "1", "", None), ("", "2", "", None), ("-", "3", "", None)],
        "typed negatives": [("-", "7", "", None)],
    },
    "a report in the coefficients": {
        "steps": [("2", PROMPT_2), ("1.5*2 1 1", "exit status")],
        "spoken": {
            language: [
                PROMPT_2,
                "run-time error F6101: READ(CON)",
                "- not a valid integer: expected digits with an optional sign",
            ]
            for language in STUDENTS
        },
        "roots": [],
        "typed negatives": [],
    },
}

options = None  # the command line, set by main()
SYSTEM_SPEECHD_CONF = "/etc/speech-dispatcher/speechd.conf"


class Speech:
    """What Orca sent to speech, in order, and what it would have shown on a
    braille display, read from its debug output. A text of several lines
    goes on in lines of the debug output indented under its first, up to
    the closing quote (and, for speech, the voice's settings)."""

    BEGINS = {"speech": "SPEECH OUTPUT: '", "braille": "BRAILLE LINE:  '"}
    END = re.compile(r"' ?(\{.*\})?$")

    def __init__(self, stream, kept):
        self.kept = kept  # the whole debug output, for a failure's reader
        self.texts = []
        self.braille = []
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self.read, args=(stream,), daemon=True)
        self.reader.start()

    def read(self, stream):
        buffered = b""
        text = None
        kind = None
        while True:
            try:
                chunk = os.read(stream, 65536)
            except OSError:
                return
            if not chunk:
                return
            self.kept.write(chunk)
            buffered += chunk
            *lines, buffered = buffered.split(b"\n")
            for line in lines:
                line = line.decode("utf-8", "replace").rstrip("\r")
                if text is None:
                    for kind, begin in self.BEGINS.items():
                        begins = line.find(begin)
                        if begins >= 0:
                            break
                    else:
                        continue
                    text = []
                    line = line[begins + len(begin) :]
                else:
                    line = line.strip()
                end = self.END.search(line)
                text.append(line[: end.start()] if end else line)
                if end:
                    with self.lock:
                        (self.texts if kind == "speech" else self.braille).append("\n".join(text))
                    text = None

    def count(self):
        with self.lock:
            return len(self.texts)

    def since(self, start):
        with self.lock:
            return self.texts[start:]

    def wait_for(self, text, start, seconds):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if any(text in said for said in self.since(start)):
                return
            time.sleep(0.05)
        raise AssertionError(
            "Orca did not say %r within %.0f s; it said %r" % (text, seconds, self.since(start))
        )

    def wait_for_quiet(self, seconds):
        """Until Orca has said nothing new for `seconds`, STEP_SECONDS at most."""
        heard = self.count()
        deadline = time.monotonic() + seconds
        latest = time.monotonic() + STEP_SECONDS
        while time.monotonic() < min(deadline, latest):
            time.sleep(0.1)
            if self.count() != heard:
                heard = self.count()
                deadline = time.monotonic() + seconds


class Voice:
    """What speech-dispatcher handed to espeak-ng, after its symbol rules,
    read from its log, and what espeak-ng says of it (its phonemes)."""

    SENT = re.compile(r"Command sent to output module: \|(<speak>.*?</speak>)\|", re.S)
    # Stress, length and pause marks, which change with a word's place.
    MARKS = re.compile(r"[\s'’,_|!:;]")

    def __init__(self, log, voice):
        self.log = log
        self.voice = voice

    def size(self):
        return os.path.getsize(self.log) if os.path.exists(self.log) else 0

    def texts_since(self, start):
        with open(self.log, "rb") as log:
            log.seek(start)
            return self.SENT.findall(log.read().decode("utf-8", "replace"))

    def phonemes(self, text):
        said = subprocess.run(
            ["espeak-ng", "-q", "-x", "-m", "-v", self.voice, "--", text],
            stdout=subprocess.PIPE,
            text=True,
            check=True,
            timeout=20,
        ).stdout
        return " ".join(said.split())

    def bare(self, text):
        """The phonemes of a text, its marks taken out, to find words in."""
        return self.MARKS.sub("", self.phonemes(text))


# What a voice says for the parts of a number, as its phonemes without marks.
NUMBER_WORDS = {
    "tr": {"minus": "eksi", "power": "çarpı on üzeri", "mark": "(?:viRgYl|vIRJYl)"},
    "en": {"minus": "minus", "power": "times ten to the power", "mark": "(?:pOInt|d0t)"},
}
# Words that say a number is read in thousands or hundreds (the program's
# values here have no more than one digit before the point).
REPORT_CODE = re.compile(r"\b[FM]\d{4}\b")
GROUPING_WORDS = {"tr": ["bin", "miljon", "jyz"], "en": ["TaUz@nd", "mIli@n", "hVndrI2d"]}


def value_pattern(voice, language, value):
    """A regular expression for the phonemes of one value (sign, whole part,
    fraction, power of ten) as a person reads it aloud: the sign as a word,
    the digits after the mark one by one, the power of ten in words."""
    words = NUMBER_WORDS[language]
    minus = re.escape(voice.bare(words["minus"]))
    digits = lambda text: "".join(re.escape(voice.bare(digit)) for digit in text)  # noqa: E731
    sign, whole, fraction, power = value
    pattern = (minus if sign == "-" else "(?<!%s)" % minus) + digits(whole)
    if fraction:
        pattern += words["mark"] + digits(fraction)
    if power:
        pattern += re.escape(voice.bare(words["power"]))
        pattern += (minus if power.startswith("-") else "") + digits(power.lstrip("-"))
    return pattern


class Started:
    """Processes started here, each in a process group of its own, stopped
    by that group's id."""

    def __init__(self):
        self.processes = []

    def start(self, command, **settings):
        process = subprocess.Popen(
            command, start_new_session=True, stdin=subprocess.DEVNULL, **settings
        )
        self.processes.append(process)
        return process

    def stop(self, process):
        if process.poll() is None:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(process.pid, signal.SIGTERM)
            try:
                process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                with contextlib.suppress(ProcessLookupError):
                    os.killpg(process.pid, signal.SIGKILL)
                process.wait(timeout=5)
        with contextlib.suppress(ProcessLookupError, PermissionError):
            os.killpg(process.pid, signal.SIGKILL)  # whatever the group left behind

    def stop_all(self):
        for process in reversed(self.processes):
            self.stop(process)


def debian_symbol_rules():
    """The lines of Debian's speechd.conf that choose the symbol rules: a
    user's own speechd.conf replaces that file whole."""
    with open(SYSTEM_SPEECHD_CONF) as system:
        return "".join(line for line in system if line.startswith("SymbolsPreproc"))


def private_session(home):
    """A HOME, configuration and runtime folder of its own, sound to nowhere."""
    environment = dict(os.environ)
    runtime = os.path.join(home, "runtime")
    config = os.path.join(home, "config")
    os.makedirs(runtime, mode=0o700)
    os.makedirs(os.path.join(config, "speech-dispatcher"))
    environment.update(
        HOME=home,
        XDG_CONFIG_HOME=config,
        XDG_RUNTIME_DIR=runtime,
        XDG_CACHE_HOME=os.path.join(home, "cache"),
        XDG_DATA_HOME=os.path.join(home, "data"),
        GNOME_ACCESSIBILITY="1",
        NO_AT_BRIDGE="0",
        **STUDENTS[options.language]["locale"],
    )
    with open(os.path.join(home, ".asoundrc"), "w") as sound:
        sound.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
    with open(os.path.join(config, "speech-dispatcher", "speechd.conf"), "w") as speech:
        speech.write(
            'AudioOutputMethod "alsa"\nDefaultModule espeak-ng\n'
            'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
            'LogLevel 5\nLogDir "%s"\n%s' % (home, debian_symbol_rules())
        )
    for schema, key in (
        ("org.gnome.desktop.interface", "toolkit-accessibility"),
        ("org.gnome.desktop.a11y.applications", "screen-reader-enabled"),
    ):
        subprocess.run(
            ["gsettings", "set", schema, key, "true"],
            env=environment,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            timeout=20,
        )
    return environment


def serve(folder, started):
    """The folder as the page's tests serve it, by the page's own server on
    the port it takes and names."""
    server = started.start(
        [sys.executable, test_page.SERVE, "--port", "0", folder],
        stdout=subprocess.PIPE,
        stderr=subprocess.DEVNULL,
        text=True,
    )
    return test_page.server_address(server)


def browser_command(name, profile, url):
    if name == "firefox":
        os.makedirs(profile)
        with open(os.path.join(profile, "user.js"), "w") as prefs:
            for pref in (
                '"browser.shell.checkDefaultBrowser", false',
                '"browser.startup.homepage_override.mstone", "ignore"',
                '"browser.aboutwelcome.enabled", false',
                '"datareporting.policy.dataSubmissionEnabled", false',
                '"toolkit.telemetry.reportingpolicy.firstRun", false',
                '"browser.newtab.preload", false',
                '"app.update.auto", false',
                '"extensions.update.enabled", false',
                '"intl.accept_languages", "%s"' % STUDENTS[options.language]["firefox languages"],
            ):
                prefs.write("user_pref(%s);\n" % pref)
        return ["firefox-esr", "--no-remote", "--new-instance", "--profile", profile, url]
    command = [
        shutil.which("chromium") or "/usr/bin/chromium",
        "--user-data-dir=" + profile,
        "--no-first-run",
        "--disable-gpu",
        "--force-renderer-accessibility",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        *STUDENTS[options.language]["chromium languages"],
        url,
    ]
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")  # Chromium refuses to start as root otherwise
    return command


# Orca's echo of each typed key goes with the typing's speed and the
# machine's load, not with the page: it is turned off, so that the runs
# compare what the page has said. The typed lines are said by the page.
NO_KEY_ECHO = {
    "enableKeyEcho": False,
    "enableEchoByCharacter": False,
    "enableEchoByWord": False,
    "enableEchoBySentence": False,
}


def orca_preferences(folder):
    os.makedirs(folder)
    with open(os.path.join(folder, "user-settings.conf"), "w") as settings:
        json.dump(
            {
                "general": NO_KEY_ECHO,
                "pronunciations": {},
                "keybindings": {},
                "profiles": {
                    "default": {
                        "profile": ["Default", "default"],
                        "pronunciations": {},
                        "keybindings": {},
                        **NO_KEY_ECHO,
                    }
                },
            },
            settings,
        )
    return folder


def other_orcas():
    found = subprocess.run(
        ["pgrep", "-u", str(os.getuid()), "-x", "orca"],
        stdout=subprocess.PIPE,
        text=True,
        timeout=10,
    )
    return found.stdout.split()


class OrcaHearsThePage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        # Orca runs once for each user: it ends at once if another is running.
        deadline = time.monotonic() + OTHER_ORCA_SECONDS
        while other_orcas():
            if time.monotonic() > deadline:
                raise AssertionError("another Orca of this user still runs: %s" % other_orcas())
            time.sleep(1)
        cls.home = tempfile.mkdtemp(prefix="kokbul-orca-")
        cls.started = Started()
        try:
            cls.environment = private_session(cls.home)

            def run(command):
                cls.started.start(
                    command,
                    env=cls.environment,
                    stdout=subprocess.DEVNULL,
                    stderr=subprocess.DEVNULL,
                )

            run(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
            run(["speech-dispatcher", "--run-single", "--timeout", "0"])
            # Orca's debug output through a terminal, so that it comes line
            # by line instead of in blocks. The terminal side stays open
            # here: once nobody holds it, reading the other side fails.
            cls.debug = open(
                artefact("debug.txt"),
                "wb",
                buffering=0,
            )
            cls.main_side, cls.terminal_side = pty.openpty()
            cls.speech = Speech(cls.main_side, cls.debug)
            with open(artefact("output.txt"), "w") as output:
                cls.started.start(
                    [
                        "orca",
                        "--debug-file",
                        os.ttyname(cls.terminal_side),
                        "-u",
                        orca_preferences(os.path.join(cls.home, "orca")),
                    ],
                    env=cls.environment,
                    stdout=output,
                    stderr=subprocess.STDOUT,
                )
            cls.speech.wait_for(STUDENTS[options.language]["screen reader on"], 0, START_SECONDS)
            cls.voice = Voice(
                os.path.join(cls.home, "speech-dispatcher.log"),
                STUDENTS[options.language]["voice"],
            )
            cls.url = serve(options.page, cls.started)
        except BaseException:
            cls.tearDownClass()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.started.stop_all()
        if hasattr(cls, "terminal_side"):
            os.close(cls.terminal_side)  # which ends the reader
            cls.speech.reader.join(timeout=5)
            os.close(cls.main_side)
        if hasattr(cls, "debug"):
            cls.debug.close()
        shutil.rmtree(cls.home, ignore_errors=True)

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=self.environment, check=True, timeout=20)

    def type_line(self, text):
        if text:
            self.xdotool("type", "--delay", "60", text)
        self.xdotool("key", "Return")

    def hear_run(self, dialogue, number):
        """One run: what Orca said from the browser's start and from the
        first key on, what the voice was given from the first key on, and
        what braille would have shown."""
        profile = os.path.join(self.home, "profile-%s-%d" % (dialogue.replace(" ", "-"), number))
        start = self.speech.count()
        braille_start = len(self.speech.braille)
        browser = self.started.start(
            browser_command(options.browser, profile, self.url),
            env=self.environment,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        try:
            self.speech.wait_for(FIRST_PROMPT, start, START_SECONDS)
            self.speech.wait_for_quiet(QUIET_SECONDS)
            first_key = self.speech.count()
            voice_start = self.voice.size()
            for typed, answer in DIALOGUES[dialogue]["steps"]:
                self.type_line(typed)
                if answer == "exit status":
                    answer = STUDENTS[options.language]["exit status"]
                self.speech.wait_for(answer, first_key, STEP_SECONDS)
            self.speech.wait_for_quiet(QUIET_SECONDS)
            return {
                "said": self.speech.since(start),
                "from first key": self.speech.since(first_key),
                "voice": self.voice.texts_since(voice_start),
                "braille": self.speech.braille[braille_start:],
            }
        finally:
            self.started.stop(browser)

    def check_dialogue(self, dialogue):
        runs = [self.hear_run(dialogue, number) for number in range(RUNS)]
        with open(artefact(dialogue.replace(" ", "-") + ".txt"), "w") as kept:
            for number, run in enumerate(runs):
                kept.write("-- run %d\n%s\n" % (number + 1, "\n".join(run["said"])))
                kept.write("-- its voice\n%s\n" % "\n".join(run["voice"]))
                kept.write("-- its braille\n%s\n" % "\n".join(run["braille"]))
        for run in runs:
            texts = run["said"]
            places = []
            for expected in [FIRST_PROMPT] + DIALOGUES[dialogue]["spoken"][options.language]:
                found = [
                    index
                    for index, said in enumerate(texts)
                    if " ".join(expected.split()) in " ".join(said.split())
                ]
                self.assertEqual(
                    len(found), 1, "%r said %d times in %r" % (expected, len(found), texts)
                )
                places += found
            self.assertEqual(places, sorted(places), "out of order: %r" % texts)
            self.assertFalse([said for said in texts if "* *" in said or "***" in said])
            self.check_voice(dialogue, run["voice"])
            self.check_minus_words(run["from first key"], run["voice"])
            self.check_braille(dialogue, run["braille"])
        heard = [run["from first key"] for run in runs]
        for later in heard[1:]:
            self.assertEqual(later, heard[0])

    def check_minus_words(self, said, texts):
        """Every minus Orca was given, as a sign or as a word, is a word the
        voice says: a symbol rule that drops a minus loses a value's sign."""
        minus = NUMBER_WORDS[options.language]["minus"]
        word = re.compile(r"\b%s\b" % minus)
        sign = re.compile(r"(?<!\w)[-−]\s*(?=\.?\d)")
        given = sum(len(word.findall(text)) + len(sign.findall(text)) for text in said)
        voiced = sum(len(word.findall(text)) for text in texts)
        self.assertGreaterEqual(voiced, given, "a minus went unsaid: %r\n%r" % (said, texts))

    def check_voice(self, dialogue, texts):
        """What the voice makes of every text Orca sent, after speech-
        dispatcher's rules: a minus before a digit, which the voice does
        not say, a power of ten in letters, a value read in thousands, and
        the roots, each with its sign, in order, in the one roots line."""
        language = options.language
        self.assertTrue(texts, "speech-dispatcher logged no text for its voice")
        spoken = [(text, self.voice.bare(text)) for text in texts]
        for text, bare in spoken:
            self.assertNotRegex(text, r"(?<!\w)[-−]\s*\.?\d", "a minus the voice does not say")
            self.assertNotRegex(text, r"\d\s*[eE]\s*[-+]?\s*\d", "a power of ten in letters")
            # A report's code is a name, which a voice may say as a number.
            values = self.voice.bare(REPORT_CODE.sub("", text))
            for word in GROUPING_WORDS[language]:
                self.assertNotIn(word, values, "%r is read in thousands or hundreds" % text)
        roots = DIALOGUES[dialogue]["roots"]
        if roots:
            pattern = ".*?".join(value_pattern(self.voice, language, root) for root in roots)
            lines = [bare for text, bare in spoken if "x1" in text]
            self.assertEqual(len(lines), 1, "the roots line is said once: %r" % texts)
            self.assertRegex(lines[0], pattern, "the roots, in order, with their signs")
        for value in DIALOGUES[dialogue]["typed negatives"]:
            pattern = value_pattern(self.voice, language, value)
            self.assertTrue(
                [bare for _, bare in spoken if re.search(pattern, bare)],
                "the typed %r is said with its minus" % (value,),
            )

    def check_braille(self, dialogue, shown):
        """Each root reaches braille as it is said."""
        said = DIALOGUES[dialogue]["spoken"][options.language]
        if DIALOGUES[dialogue]["roots"]:
            roots_line = " ".join(said[1].split())
            self.assertTrue(
                [line for line in shown if roots_line in " ".join(line.split())],
                "no braille line shows %r" % roots_line,
            )

    def test_a_run_with_negative_roots_and_a_power_of_ten(self):
        self.check_dialogue("negative roots")

    def test_a_degree_3_run(self):
        self.check_dialogue("degree 3")

    def test_a_report_while_reading_the_coefficients(self):
        self.check_dialogue("a report in the coefficients")


def artefact(name):
    return os.path.join(
        options.artefacts, "orca-%s-%s-%s" % (options.browser, options.language, name)
    )


def main():
    global options
    parser = argparse.ArgumentParser()
    parser.add_argument("--browser", choices=("firefox", "chromium"), required=True)
    parser.add_argument("--language", choices=sorted(STUDENTS), required=True)
    parser.add_argument("--page", required=True)
    parser.add_argument("--artefacts", required=True)
    options, rest = parser.parse_known_args()
    os.makedirs(options.artefacts, exist_ok=True)
    # Further arguments name the tests to run, all of them otherwise.
    loader = unittest.TestLoader()
    if rest:
        tests = loader.loadTestsFromNames(rest, sys.modules[__name__])
    else:
        tests = loader.loadTestsFromTestCase(OrcaHearsThePage)
    result = unittest.TextTestRunner(verbosity=2).run(tests)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
