"""Whole runs with one side a terminal and the other redirected.

Input and output then have a console unit each, as with both redirected: the
output holds every record's text followed by CR LF. A terminal input still
hands out one typed line per read.
"""

from case_runner import CaseTest
from dialogue_cases import COMMON_CASES, REDIRECTED_INPUT_CASES, TERMINAL_INPUT_CASES
import kokbul_run


class OutputToTerminal(CaseTest):
    def test_common_runs(self):
        for stdin in ("file", "pipe"):
            self.check_cases(COMMON_CASES, stdin, "pty")

    def test_runs_of_redirected_input(self):
        for stdin in ("file", "pipe"):
            self.check_cases(REDIRECTED_INPUT_CASES, stdin, "pty")


class InputFromTerminal(CaseTest):
    def test_common_runs(self):
        for stdout in ("file", "pipe"):
            self.check_cases(COMMON_CASES, "pty", stdout)

    def test_runs_of_terminal_input(self):
        for stdout in ("file", "pipe"):
            self.check_cases(TERMINAL_INPUT_CASES, "pty", stdout)


if __name__ == "__main__":
    kokbul_run.main()
