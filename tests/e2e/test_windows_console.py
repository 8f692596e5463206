"""kokbul.exe at a console: wine's console on a pseudo-terminal, typed at
line by line as a user would, each line once its prompt has shown.

wine's console puts the terminal in raw mode itself and draws what the
program writes, hiding the cursor while it draws; it echoes typed lines
with CR LF, as a Windows console does. Enter is a carriage return. The
cursor's hide and show sequences are taken out before comparing; every other
byte is the program's or the console's echo of the typed line.
"""

import fcntl
import os
import re
import select
import signal
import struct
import subprocess
import termios
import time
import tty
import unittest

from expected_console import (
    CRLF,
    LINEAR_PROMPT,
    PAUSE_MESSAGE,
    QUADRATIC_PROMPT,
    Screen,
    command_not_run,
    console_report,
    real,
)
from dialogue_cases import quadratic_roots
import kokbul_run

RUN_TIMEOUT = 30.0
POLL_SECONDS = 0.02
CURSOR_HIDE_AND_SHOW = re.compile(rb"\x1b\[\?25[lh]")
# Wide and tall enough that the console never wraps or scrolls a record.
WINDOW_ROWS, WINDOW_COLUMNS = 100, 250
ENTER = b"\r"
CTRL_Z = b"\x1a"
DEGREE_PROMPT_END = b"(Programdan cikmak icin 0 degerini giriniz)"


def run_at_console(steps, command=()):
    """Runs kokbul.exe (or `command`, a Windows program and its arguments,
    under the same wine) with standard input and output one console and
    standard error a pipe. `steps` are (shown, typed): once `shown` is on the
    screen, `typed` is typed. Returns (screen, stderr, exit status)."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", WINDOW_ROWS, WINDOW_COLUMNS, 0, 0))
    tty.setraw(slave)  # typed bytes wait, unechoed, until the console reads them
    program = kokbul_run.emulator_and_binary()
    if command:
        program = program[:-1] + list(command)
    process = subprocess.Popen(
        program, stdin=slave, stdout=slave, stderr=subprocess.PIPE, start_new_session=True
    )
    os.close(slave)
    screen = bytearray()
    deadline = time.monotonic() + RUN_TIMEOUT
    try:

        def show_until(ended):
            while not ended():
                if time.monotonic() > deadline:
                    raise AssertionError(
                        "no %r within %.0f s; screen %r" % (steps, RUN_TIMEOUT, bytes(screen))
                    )
                if select.select([master], [], [], POLL_SECONDS)[0]:
                    try:
                        data = os.read(master, 65536)
                    except OSError:  # the console has closed the terminal
                        data = b""
                    if not data:
                        return
                    screen.extend(data)

        start = 0
        for shown, typed in steps:
            show_until(
                lambda: CURSOR_HIDE_AND_SHOW.sub(b"", bytes(screen[start:])).find(shown) >= 0
            )
            start = len(screen)
            os.write(master, typed)
        show_until(lambda: process.poll() is not None)
        show_until(lambda: not select.select([master], [], [], POLL_SECONDS * 5)[0])
        stderr = process.stderr.read()
        return CURSOR_HIDE_AND_SHOW.sub(b"", bytes(screen)), stderr, process.wait()
    finally:
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
        process.stderr.close()
        os.close(master)


def typed(screen, line):
    """The console's echo of a typed line and its Enter."""
    screen.bytes += line + CRLF
    return screen


class Console(unittest.TestCase):
    def setUp(self):
        if not kokbul_run.runs_windows_build():
            self.skipTest("wine's console runs kokbul.exe")

    def test_whole_degree_2_run(self):
        shown, stderr, status = run_at_console(
            [
                (DEGREE_PROMPT_END, b"2" + ENTER),
                (QUADRATIC_PROMPT, b"1 -3 2" + ENTER),
                (PAUSE_MESSAGE, ENTER),
            ]
        )
        s = typed(Screen(shared=True).opening().begin_input(), b"2").finish_line()
        s = typed(s.record(QUADRATIC_PROMPT).begin_input(), b"1 -3 2").finish_line()
        s = typed(s.records(*quadratic_roots(b"2.000000", b"1.000000")).closing(), b"")
        self.assertEqual((shown, stderr, status), (s.end(), b"", 0))

    def test_typed_line_holds_130_characters(self):
        degree = b" " * 129 + b"1"
        shown, stderr, status = run_at_console(
            [
                (DEGREE_PROMPT_END, degree + ENTER),
                (LINEAR_PROMPT, b"2 -4" + ENTER),
                (PAUSE_MESSAGE, ENTER),
            ]
        )
        s = typed(Screen(shared=True).opening().begin_input(), degree).finish_line()
        s = typed(s.record(LINEAR_PROMPT).begin_input(), b"2 -4").finish_line()
        s = typed(s.record(b"x degeri=" + real(b"2.000000")).closing(), b"")
        self.assertEqual((shown, stderr, status), (s.end(), b"", 0))

    def test_typed_line_of_131_characters_is_too_long(self):
        degree = b" " * 130 + b"1"
        shown, stderr, status = run_at_console([(DEGREE_PROMPT_END, degree + ENTER)])
        expected = typed(Screen(shared=True).opening().begin_input(), degree).end()
        self.assertEqual((shown, stderr, status), (expected, console_report(6407, b"READ"), 1))

    def test_ctrl_z_and_enter_end_the_input(self):
        shown, stderr, status = run_at_console([(DEGREE_PROMPT_END, CTRL_Z + ENTER)])
        # The console shows the typed Ctrl+Z as ^Z.
        expected = typed(Screen(shared=True).opening().begin_input(), b"^Z").end()
        self.assertEqual((shown, stderr, status), (expected, console_report(6501, b"READ"), 1))

    def test_pause_runs_its_line_through_cmd_exe(self):
        shown, stderr, status = run_at_console(
            [(DEGREE_PROMPT_END, b"-1" + ENTER), (PAUSE_MESSAGE, b"echo hi" + ENTER)]
        )
        s = typed(Screen(shared=True).opening().begin_input(), b"-1").finish_line()
        # The typed line, then what cmd.exe wrote; the typed Enter ended the
        # line, so the program owes no line end after it.
        s = typed(s.pause(), b"echo hi")
        self.assertEqual((shown, stderr, status), (s.end() + b"hi" + CRLF, b"", 0))

    def test_pause_runs_no_line_longer_than_126_characters(self):
        line = b"echo " + b"x" * 195
        shown, stderr, status = run_at_console(
            [(DEGREE_PROMPT_END, b"-1" + ENTER), (PAUSE_MESSAGE, line + ENTER)]
        )
        s = typed(Screen(shared=True).opening().begin_input(), b"-1").finish_line()
        s = typed(s.pause(), line)
        self.assertEqual((shown, stderr, status), (s.end(), command_not_run(126), 0))

    def test_nothing_of_an_over_long_line_reaches_the_next_program(self):
        # cmd.exe at the console starts kokbul.exe and then reads its own next
        # line: the tail of the over-long line must not be that line.
        windows_binary = kokbul_run.windows_path(kokbul_run.emulator_and_binary()[-1])
        prompt = b">"
        shown, stderr, status = run_at_console(
            [
                (prompt, windows_binary.encode() + ENTER),
                (DEGREE_PROMPT_END, b" " * 140 + b"echo TAIL" + ENTER),
                (prompt, b"exit" + ENTER),
            ],
            command=["cmd.exe"],
        )
        self.assertEqual(stderr, console_report(6407, b"READ"))
        # Shown once, in the echo of the typed line; cmd.exe running the tail
        # would show it again.
        self.assertEqual(shown.count(b"TAIL"), 1)
        self.assertEqual(status, 0)


class ConsoleWithoutLineInput(unittest.TestCase):
    """Another program has turned the console's line input off: each key
    comes as it is typed, Enter as a carriage return alone, and nothing is
    echoed. A line is read whole all the same, to its Enter."""

    def setUp(self):
        if not kokbul_run.runs_windows_build() or not kokbul_run.line_input_off_program():
            self.skipTest("wine's console runs kokbul.exe, started without line input")

    def run_without_line_input(self, steps):
        kokbul = kokbul_run.windows_path(kokbul_run.emulator_and_binary()[-1])
        return run_at_console(steps, command=[kokbul_run.line_input_off_program(), kokbul])

    def test_enter_ends_each_typed_line(self):
        shown, stderr, status = self.run_without_line_input(
            [
                (DEGREE_PROMPT_END, b"2" + ENTER),
                (QUADRATIC_PROMPT, b"1 -3 2" + ENTER),
                (PAUSE_MESSAGE, ENTER),
            ]
        )
        s = Screen(shared=True).opening().read().record(QUADRATIC_PROMPT).read()
        s = s.records(*quadratic_roots(b"2.000000", b"1.000000")).closing()
        self.assertEqual((shown, stderr, status), (s.end(), b"", 0))

    def test_the_pause_runs_the_line_typed_to_its_enter(self):
        shown, stderr, status = self.run_without_line_input(
            [(DEGREE_PROMPT_END, b"-1" + ENTER), (PAUSE_MESSAGE, b"echo hi" + ENTER)]
        )
        s = Screen(shared=True).opening().read().pause()
        self.assertEqual((shown, stderr, status), (s.end() + b"hi" + CRLF, b"", 0))


if __name__ == "__main__":
    kokbul_run.main()
