"""What a real screen reader says of the page: Orca, headless, with one browser.

Run inside a display and a session bus of its own, as the browser test does:

    xvfb-run -a -s "-screen 0 1280x1024x24" dbus-run-session -- \\
        python3 test_orca_speech.py --browser firefox|chromium --page FOLDER --artefacts FOLDER

Everything runs with a private HOME and runtime folder, sound goes nowhere,
and Orca's debug output, where it writes each text it sends to speech,
comes through a pseudo-terminal so that it arrives line by line. Each
dialogue is typed three times, each time in a fresh browser, and what Orca
sent to speech from the first key on must be

- the first prompt, the coefficient prompt, the roots line (or the report
  and its explanation) and the pause prompt, in that order, each once;
- no row of the banner's asterisks;
- the same in all three runs.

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
RUNS = int(os.environ.get("ORCA_RUNS", 3))

FIRST_PROMPT = "Kacinci dereceden kok bulacaksiniz?"
PAUSE_PROMPT = "Programi sonlandirmak icin enter a basiniz."
# Each dialogue: the lines typed, each after the text that asks for it, and
# the texts that must be spoken once each, in order, from the first key on.
DIALOGUES = {
    "degree 2": {
        "steps": [
            ("2", "Ax^2+Bx+C=0 seklindeki denklemdeki A,B ve C degerlerini sirasiyle giriniz:"),
            ("1 -3 2", PAUSE_PROMPT),
            ("", "Exit status 0"),
        ],
        "spoken": [
            "Ax^2+Bx+C=0 seklindeki denklemdeki A,B ve C degerlerini sirasiyle giriniz:",
            "x1= 2.000000 x2= 1.000000",
            PAUSE_PROMPT,
        ],
    },
    "a report": {
        "steps": [("x", "Exit status 1")],
        "spoken": [
            "run-time error F6101: READ(CON)",
            "- not a valid integer: expected digits with an optional sign",
            "The degree must be a whole number such as 2.",
        ],
    },
}

options = None  # the command line, set by main()


class Speech:
    """What Orca sent to speech, in order, read from its debug output. A
    text of several lines goes on in lines of the debug output indented
    under its first, up to the closing quote and the voice's settings."""

    BEGIN = "SPEECH OUTPUT: '"
    END = re.compile(r"' ?(\{.*\})?$")

    def __init__(self, stream, kept):
        self.kept = kept  # the whole debug output, for a failure's reader
        self.texts = []
        self.lock = threading.Lock()
        self.reader = threading.Thread(target=self.read, args=(stream,), daemon=True)
        self.reader.start()

    def read(self, stream):
        buffered = b""
        text = None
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
                    begins = line.find(self.BEGIN)
                    if begins < 0:
                        continue
                    text = []
                    line = line[begins + len(self.BEGIN) :]
                else:
                    line = line.strip()
                end = self.END.search(line)
                text.append(line[: end.start()] if end else line)
                if end:
                    with self.lock:
                        self.texts.append("\n".join(text))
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
        LANG="C.UTF-8",
    )
    with open(os.path.join(home, ".asoundrc"), "w") as sound:
        sound.write("pcm.!default { type null }\nctl.!default { type hw card 0 }\n")
    with open(os.path.join(config, "speech-dispatcher", "speechd.conf"), "w") as speech:
        speech.write(
            'AudioOutputMethod "alsa"\nDefaultModule espeak-ng\n'
            'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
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
                '"intl.accept_languages", "en-GB, en"',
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
        "--lang=en-GB",
        "--accept-lang=en-GB,en",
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
                os.path.join(options.artefacts, "orca-%s-debug.txt" % options.browser),
                "wb",
                buffering=0,
            )
            cls.main_side, cls.terminal_side = pty.openpty()
            cls.speech = Speech(cls.main_side, cls.debug)
            with open(
                os.path.join(options.artefacts, "orca-%s-output.txt" % options.browser), "w"
            ) as output:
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
            cls.speech.wait_for("Screen reader on", 0, START_SECONDS)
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
        """What Orca said in one run: from the browser's start, and from the
        first key on."""
        profile = os.path.join(self.home, "profile-%s-%d" % (dialogue.replace(" ", "-"), number))
        start = self.speech.count()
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
            for typed, answer in DIALOGUES[dialogue]["steps"]:
                self.type_line(typed)
                self.speech.wait_for(answer, first_key, STEP_SECONDS)
            self.speech.wait_for_quiet(QUIET_SECONDS)
            return self.speech.since(start), self.speech.since(first_key)
        finally:
            self.started.stop(browser)

    def check_dialogue(self, dialogue):
        runs = [self.hear_run(dialogue, number) for number in range(RUNS)]
        with open(
            os.path.join(
                options.artefacts, "orca-%s-%s.txt" % (options.browser, dialogue.replace(" ", "-"))
            ),
            "w",
        ) as kept:
            for number, (texts, _) in enumerate(runs):
                kept.write("-- run %d\n%s\n" % (number + 1, "\n".join(texts)))
        for texts, _ in runs:
            places = []
            for expected in [FIRST_PROMPT] + DIALOGUES[dialogue]["spoken"]:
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
        heard = [from_first_key for _, from_first_key in runs]
        for later in heard[1:]:
            self.assertEqual(later, heard[0])

    def test_a_degree_2_run(self):
        self.check_dialogue("degree 2")

    def test_a_run_that_ends_in_a_report(self):
        self.check_dialogue("a report")


def main():
    global options
    parser = argparse.ArgumentParser()
    parser.add_argument("--browser", choices=("firefox", "chromium"), required=True)
    parser.add_argument("--page", required=True)
    parser.add_argument("--artefacts", required=True)
    options, rest = parser.parse_known_args()
    os.makedirs(options.artefacts, exist_ok=True)
    tests = unittest.TestLoader().loadTestsFromTestCase(OrcaHearsThePage)
    result = unittest.TextTestRunner(verbosity=2).run(tests)
    sys.exit(0 if result.wasSuccessful() else 1)


if __name__ == "__main__":
    main()
