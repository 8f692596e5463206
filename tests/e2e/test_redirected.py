"""Whole runs with standard input and standard output both redirected."""

import os

from case_runner import CaseTest
from dialogue_cases import COMMON_CASES, REDIRECTED_INPUT_CASES
from expected_console import (
    BANNER,
    CRLF,
    DEGREE_PROMPT,
    EXIT_HINT,
    LINEAR_PROMPT,
    PAUSE_MESSAGE,
    STOP_MESSAGE,
    Screen,
)
import kokbul_run

MODES = [("file", "file"), ("pipe", "pipe"), ("file", "pipe"), ("pipe", "file")]


class RedirectedRuns(CaseTest):
    def test_every_record_is_followed_by_its_line_end(self):
        run = kokbul_run.run_kokbul(stdin="file", stdout="file", input=b"1\n2 -4\n\n")
        records = BANNER + (
            b"",
            DEGREE_PROMPT,
            EXIT_HINT,
            LINEAR_PROMPT,
            b"x degeri=       2.000000",
            b"",
        )
        # The pause writes the blank record's line end, its message, and the
        # ending writes that still-owed line end once more.
        expected = b"".join(text + CRLF for text in records) + PAUSE_MESSAGE + CRLF + CRLF
        self.assertEqual((run.stdout, run.stderr, run.status), (expected, b"", 0))

    def test_stop_writes_the_prompts_line_end_and_the_ending_another(self):
        run = kokbul_run.run_kokbul(stdin="pipe", stdout="pipe", input=b"0\n")
        expected = CRLF.join(BANNER + (b"", DEGREE_PROMPT, EXIT_HINT, STOP_MESSAGE)) + CRLF + CRLF
        self.assertEqual((run.stdout, run.stderr, run.status), (expected, b"", 0))

    def test_pause_command_inherits_environment_and_directory(self):
        environment = dict(self.environment, KOKBUL_MARK="inherited")
        directory = os.path.realpath(os.getcwd())
        if kokbul_run.runs_windows_build():
            command = b"echo %KOKBUL_MARK%& cd"
            shown = b"inherited\r\n" + os.fsencode(kokbul_run.windows_path(directory)) + b"\r\n"
        else:
            command = b"echo $KOKBUL_MARK; pwd -P"
            shown = b"inherited\n" + os.fsencode(directory) + b"\n"
        run = kokbul_run.run_kokbul(
            stdin="pipe", stdout="pipe", env=environment, input=b"-1\n" + command + b"\n"
        )
        expected = Screen(shared=False).opening().read().pause(shown).end()
        self.assertEqual((run.stdout, run.stderr, run.status), (expected, b"", 0))

    def test_common_runs(self):
        for stdin, stdout in MODES:
            self.check_cases(COMMON_CASES, stdin, stdout)

    def test_runs_of_redirected_input(self):
        for stdin, stdout in MODES:
            self.check_cases(REDIRECTED_INPUT_CASES, stdin, stdout)


if __name__ == "__main__":
    kokbul_run.main()
