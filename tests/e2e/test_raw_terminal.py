"""A terminal out of canonical mode (left raw by another program, `stty
-icanon`, a driver that feeds a pseudo-terminal): its reads return whatever
has arrived, not a line. Lines typed a key at a time or sent in pieces are
still read as lines, the pause runs its line whole or not at all, and no
part of a line is left for the shell. The terminal's settings stay as they
were.

A line ends only at its line end: not when a read that waits only so long
(`stty -icanon min 0 time N`) runs out, nor when the terminal is taken out
of line mode during a read. Under `stty raw` Enter's carriage return ends
it. A hang-up, Ctrl+C or Ctrl+D in the middle of a line drops it whole."""

import os
import signal
import tempfile
import termios

from case_runner import CaseTest
from dialogue_cases import ZZ_RAN, linear_run, negative_degree_pause
from expected_console import (
    EXIT_HINT,
    LINEAR_PROMPT,
    PAUSE_MESSAGE,
    QUADRATIC_PROMPT,
    Screen,
    command_not_run,
    console_report,
)
from kokbul_run import AfterOutput, ChangeTerminal, HangUp, Pause
import kokbul_run

# Typed after the run's last line: it must still be there for the shell.
AFTER = b"after\n"
# The gap between two pieces of a line, as a slow typist or driver leaves.
GAP = Pause(0.05)
# A typist's pause far longer than a timed read's 0.2 s (VTIME 2).
THINKING = Pause(1.0)
# Long enough for the program to be waiting in its read.
SETTLE = Pause(0.3)
# `stty -icanon min 0 time 2` and `min 0 time 0`: a read returns what has
# come within 0.2 s, or at once, and nothing when nothing has.
TIMED_READS = {"min 0 time 2": (0, 2), "min 0 time 0": (0, 0)}


def key_by_key(text):
    """`text` typed one key at a time."""
    keys = []
    for byte in text:
        keys += [bytes([byte]), GAP]
    return keys


class LinesInPieces(CaseTest):
    def setUp(self):
        if kokbul_run.runs_under_node():
            self.skipTest("node cannot see the terminal's mode")

    # (name, what is typed, the screen, standard error, status)
    CASES = [
        (
            "a run typed a key at a time",
            [AfterOutput(EXIT_HINT)]
            + key_by_key(b"1\n")
            + [AfterOutput(LINEAR_PROMPT)]
            + key_by_key(b"2 -4\n")
            + [AfterOutput(PAUSE_MESSAGE)]
            + key_by_key(b"zz")
            + [b"\n" + AFTER],
            linear_run(b"2.000000", ZZ_RAN),
            b"",
            0,
        ),
        (
            "a run typed ahead in one piece",
            [b"1\n2 -4\nzz\n" + AFTER],
            linear_run(b"2.000000", ZZ_RAN),
            b"",
            0,
        ),
        (
            "the pause's line in two pieces",
            [b"-1\n", AfterOutput(PAUSE_MESSAGE), b"z", GAP, b"z\n" + AFTER],
            negative_degree_pause(ZZ_RAN),
            b"",
            0,
        ),
        (
            "a pause line too long to run, in two pieces",
            [
                b"-1\n",
                AfterOutput(PAUSE_MESSAGE),
                b"echo " + b"x" * 100,
                GAP,
                b"x" * 100 + b"\n" + AFTER,
            ],
            negative_degree_pause(),
            command_not_run(126),
            0,
        ),
        (
            "a line too long for a record, in two bursts",
            [AfterOutput(EXIT_HINT), b" " * 100, GAP, b" " * 100 + b"1\n" + AFTER],
            lambda s: s.opening().begin_input().end(),
            console_report(6407, b"READ"),
            1,
        ),
    ]

    def test_lines_are_read_whole_and_nothing_is_left_of_them(self):
        for name, typed, expect, stderr, status in self.CASES:
            with self.subTest(name):
                run = kokbul_run.run_kokbul(
                    stdin="pty",
                    stdout="pty",
                    input=typed,
                    env=self.environment,
                    canonical_terminal=False,
                )
                self.assertEqual(
                    (run.stdout, run.stderr, run.status),
                    (expect(Screen(shared=True)), stderr, status),
                )
                self.assertEqual(run.unread_terminal_input, AFTER)
                self.assertTrue(run.terminal_settings_kept)

    def test_a_command_sent_in_two_pieces_removes_only_what_it_names(self):
        with tempfile.TemporaryDirectory(prefix="kokbul-folders-") as directory:
            os.makedirs(os.path.join(directory, "DIR", "old-copy"))
            run = kokbul_run.run_kokbul(
                stdin="pty",
                stdout="pty",
                cwd=directory,
                canonical_terminal=False,
                input=[b"-1\n", AfterOutput(PAUSE_MESSAGE), b"rm -r DIR", GAP, b"/old-copy\n"],
            )
            self.assertTrue(os.path.isdir(os.path.join(directory, "DIR")))
            self.assertFalse(os.path.exists(os.path.join(directory, "DIR", "old-copy")))
        self.assertEqual(
            (run.stdout, run.stderr, run.status),
            (negative_degree_pause()(Screen(shared=True)), b"", 0),
        )
        self.assertEqual(run.unread_terminal_input, b"")


def folder_with_old_copy(directory):
    """DIR/old-copy in `directory`: what `rm -r DIR/old-copy` is typed for."""
    os.makedirs(os.path.join(directory, "DIR", "old-copy"))
    return os.path.join(directory, "DIR")


def leave_line_mode(attributes):
    """What `stty -icanon min 1 time 0` does, from another process."""
    attributes[3] &= ~termios.ICANON
    attributes[6][termios.VMIN], attributes[6][termios.VTIME] = 1, 0


class LinesEndOnlyAtTheirLineEnd(CaseTest):
    def setUp(self):
        if kokbul_run.runs_under_node():
            self.skipTest("node cannot see the terminal's mode")

    def run_in_folder(self, directory, typed, **terminal):
        return kokbul_run.run_kokbul(
            stdin="pty", stdout="pty", cwd=directory, input=typed, env=self.environment, **terminal
        )

    def test_a_command_typed_with_a_pause_runs_whole(self):
        typed = [AfterOutput(EXIT_HINT), b"-1\n", AfterOutput(PAUSE_MESSAGE)]
        typed += [b"rm -r DIR", THINKING, b"/old-copy\n" + AFTER]
        for name, timing in TIMED_READS.items():
            with self.subTest(name), tempfile.TemporaryDirectory(prefix="kokbul-") as directory:
                folder = folder_with_old_copy(directory)
                run = self.run_in_folder(
                    directory, typed, canonical_terminal=False, read_timing=timing
                )
                self.assertTrue(os.path.isdir(folder))
                self.assertFalse(os.path.exists(os.path.join(folder, "old-copy")))
                self.assertEqual(
                    (run.stdout, run.stderr, run.status),
                    (negative_degree_pause()(Screen(shared=True)), b"", 0),
                )
                self.assertEqual(run.unread_terminal_input, AFTER)
                self.assertTrue(run.terminal_settings_kept)

    def test_nothing_of_a_long_line_typed_with_a_pause_is_left_for_the_shell(self):
        # (name, what is typed, the screen, standard error, status)
        cases = [
            (
                "a line too long for a record",
                [AfterOutput(EXIT_HINT), b" " * 100, THINKING, b" " * 100 + b"1\n" + AFTER],
                lambda s: s.opening().begin_input().end(),
                console_report(6407, b"READ"),
                1,
            ),
            (
                "a pause line too long to run",
                [b"-1\n", AfterOutput(PAUSE_MESSAGE), b"echo " + b"x" * 100, THINKING]
                + [b"x" * 100 + b"\n" + AFTER],
                negative_degree_pause(),
                command_not_run(126),
                0,
            ),
        ]
        for name, typed, expect, stderr, status in cases:
            with self.subTest(name):
                run = kokbul_run.run_kokbul(
                    stdin="pty",
                    stdout="pty",
                    input=typed,
                    env=self.environment,
                    canonical_terminal=False,
                    read_timing=TIMED_READS["min 0 time 2"],
                )
                self.assertEqual(
                    (run.stdout, run.stderr, run.status),
                    (expect(Screen(shared=True)), stderr, status),
                )
                self.assertEqual(run.unread_terminal_input, AFTER)

    def test_a_value_typed_with_a_pause_is_one_value(self):
        # 1 -3 2, a pause, 5: the equation is x^2 - 3x + 25 = 0.
        whole = kokbul_run.run_kokbul(
            stdin="pty", stdout="pty", input=b"2\n1 -3 25\n\n", canonical_terminal=False
        )
        typed = [AfterOutput(EXIT_HINT), b"2\n", AfterOutput(QUADRATIC_PROMPT), b"1 -3 2"]
        typed += [THINKING, b"5\n", AfterOutput(PAUSE_MESSAGE), b"\n"]
        for name, timing in TIMED_READS.items():
            with self.subTest(name):
                run = kokbul_run.run_kokbul(
                    stdin="pty",
                    stdout="pty",
                    input=typed,
                    canonical_terminal=False,
                    read_timing=timing,
                )
                self.assertEqual(
                    (run.stdout, run.stderr, run.status), (whole.stdout, b"", whole.status)
                )

    def test_enter_ends_the_line_on_a_raw_terminal(self):
        # `stty raw`: no line mode, and Enter comes as a carriage return.
        typed = [AfterOutput(EXIT_HINT), b"1\r", AfterOutput(LINEAR_PROMPT), b"2 -4\r"]
        typed += [AfterOutput(PAUSE_MESSAGE), b"zz\r" + AFTER]
        run = kokbul_run.run_kokbul(
            stdin="pty",
            stdout="pty",
            input=typed,
            env=self.environment,
            canonical_terminal=False,
            terminal_maps_return_to_line_feed=False,
        )
        self.assertEqual(
            (run.stdout, run.stderr, run.status),
            (linear_run(b"2.000000", ZZ_RAN)(Screen(shared=True)), b"", 0),
        )
        self.assertEqual(run.unread_terminal_input, AFTER)

    def test_a_command_cut_by_a_change_of_mode_runs_whole(self):
        # The program waits in a line-mode read; another program on the
        # terminal turns line mode off while the line is half typed.
        typed = [AfterOutput(EXIT_HINT), b"-1\n", AfterOutput(PAUSE_MESSAGE), SETTLE]
        typed += [b"rm -r DIR", SETTLE, ChangeTerminal(leave_line_mode), SETTLE]
        typed += [b"/old-copy\n" + AFTER]
        with tempfile.TemporaryDirectory(prefix="kokbul-") as directory:
            folder = folder_with_old_copy(directory)
            run = self.run_in_folder(directory, typed)
            self.assertTrue(os.path.isdir(folder))
            self.assertFalse(os.path.exists(os.path.join(folder, "old-copy")))
        self.assertEqual(
            (run.stdout, run.stderr, run.status),
            (negative_degree_pause()(Screen(shared=True)), b"", 0),
        )
        self.assertEqual(run.unread_terminal_input, AFTER)
        self.assertTrue(run.terminal_settings_kept)

    # A line dropped half typed: nothing of it runs or is read as a value.
    # (name, what ends the line, how reads wait, standard error, status)
    DROPPED = [
        ("a hang-up", [SETTLE, HangUp()], (1, 0), b"", 0),
        ("a hang-up between timed reads", [SETTLE, HangUp()], (0, 2), b"", 0),
        ("Ctrl+C", [b"\x03" + AFTER], (1, 0), b"", 0),
        ("Ctrl+D", [b"\x04" + AFTER], (1, 0), b"", 0),
    ]

    def test_a_command_dropped_half_typed_runs_nothing(self):
        for name, ending, timing, stderr, status in self.DROPPED:
            typed = [AfterOutput(EXIT_HINT), b"-1\n", AfterOutput(PAUSE_MESSAGE), b"rm -r DIR"]
            with self.subTest(name), tempfile.TemporaryDirectory(prefix="kokbul-") as directory:
                folder = folder_with_old_copy(directory)
                run = self.run_in_folder(
                    directory,
                    typed + ending,
                    canonical_terminal=False,
                    read_timing=timing,
                    ignored_signals=(signal.SIGHUP,),
                )
                self.assertTrue(os.path.isdir(os.path.join(folder, "old-copy")))
                self.assertEqual((run.stderr, run.status), (stderr, status))
                if run.terminal_settings_kept is not None:
                    self.assertTrue(run.terminal_settings_kept)
                    self.assertEqual(run.unread_terminal_input, AFTER)

    def test_a_value_dropped_half_typed_is_the_end_of_input(self):
        # Half a degree, `-1` of `-12`, would end at the pause with status 0.
        for name, ending in [("a hang-up", [SETTLE, HangUp()]), ("Ctrl+D", [b"\x04"])]:
            with self.subTest(name):
                run = kokbul_run.run_kokbul(
                    stdin="pty",
                    stdout="pty",
                    input=[AfterOutput(EXIT_HINT), b"-1"] + ending,
                    canonical_terminal=False,
                    ignored_signals=(signal.SIGHUP,),
                )
                self.assertEqual((run.stderr, run.status), (console_report(6501, b"READ"), 1))


if __name__ == "__main__":
    kokbul_run.main()
