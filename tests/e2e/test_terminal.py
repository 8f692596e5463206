"""Whole runs at an interactive console: input and output one terminal."""

from case_runner import CaseTest
from dialogue_cases import COMMON_CASES, TERMINAL_INPUT_CASES
from expected_console import (
    BANNER,
    CRLF,
    DEGREE_PROMPT,
    EXIT_HINT,
    LINEAR_PROMPT,
    PAUSE_MESSAGE,
    console_report,
)
import kokbul_run


class InteractiveConsole(CaseTest):
    def test_whole_degree_1_run(self):
        run = kokbul_run.run_kokbul(stdin="pty", stdout="pty", input=b"1\n2 -4\n\n")
        expected = (
            CRLF.join(BANNER + (b"", DEGREE_PROMPT, EXIT_HINT))
            + CRLF  # the degree is typed on the line below the prompt
            + LINEAR_PROMPT  # right under the typed line
            + CRLF
            + b"x degeri=       2.000000"
            + CRLF  # the blank record: an empty line
            + CRLF
            + PAUSE_MESSAGE
            + CRLF
            + CRLF
        )  # the ending: one more line end after the typed line
        self.assertEqual(run.stdout, expected)
        self.assertEqual((run.stderr, run.status, run.unread_terminal_input), (b"", 0, b""))

    def test_pause_command_reads_the_same_terminal(self):
        run = kokbul_run.run_kokbul(
            stdin="pty", stdout="pty", input=b"-1\nread line; echo got $line\ntyped\n"
        )
        expected = (
            CRLF.join(BANNER + (b"", DEGREE_PROMPT, EXIT_HINT))
            + CRLF
            + PAUSE_MESSAGE
            + CRLF
            + b"got typed\n"
        )
        self.assertEqual((run.stdout, run.stderr, run.status), (expected, b"", 0))

    def test_nothing_of_an_over_long_line_is_left_for_the_shell(self):
        run = kokbul_run.run_kokbul(stdin="pty", stdout="pty", input=b" " * 132 + b"echo TAIL\n")
        self.assertEqual((run.stderr, run.status), (console_report(6407, b"READ"), 1))
        self.assertEqual(run.queued_terminal_bytes, 0)

    def test_common_runs(self):
        self.check_cases(COMMON_CASES, "pty", "pty")

    def test_runs_of_terminal_input(self):
        self.check_cases(TERMINAL_INPUT_CASES, "pty", "pty")


if __name__ == "__main__":
    kokbul_run.main()
