"""A terminal out of canonical mode (left raw by another program, `stty
-icanon`, a driver that feeds a pseudo-terminal): its reads return whatever
has arrived, not a line. Lines typed a key at a time or sent in pieces are
still read as lines, the pause runs its line whole or not at all, and no
part of a line is left for the shell. The terminal's settings stay as they
were."""

import os
import tempfile

from case_runner import CaseTest
from dialogue_cases import ZZ_RAN, linear_run, negative_degree_pause
from expected_console import (
    EXIT_HINT,
    LINEAR_PROMPT,
    PAUSE_MESSAGE,
    Screen,
    command_not_run,
    console_report,
)
from kokbul_run import AfterOutput, Pause
import kokbul_run

# Typed after the run's last line: it must still be there for the shell.
AFTER = b"after\n"
# The gap between two pieces of a line, as a slow typist or driver leaves.
GAP = Pause(0.05)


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


if __name__ == "__main__":
    kokbul_run.main()
