"""The closing pause's line from redirected input at its edges: a carriage
return that is not the line's end, and reads that fail. The command runs
exactly as it was sent or not at all, and a failed read is an empty line."""

import os
import tempfile

from case_runner import CaseTest
from dialogue_cases import ZZ_RAN, linear_run, negative_degree_pause, quadratic_roots
from expected_console import PAUSE_MESSAGE, QUADRATIC_PROMPT, Screen, command_not_run
from kokbul_run import AfterOutput, Pause
import kokbul_run

# Long enough for the program to read what came before the reset.
BEFORE_THE_RESET = Pause(0.2)
CARRIAGE_RETURN_NOTICE = command_not_run(b"carriage return")


class LoneCarriageReturn(CaseTest):
    """A carriage return ends the pause's line only where a line feed or the
    end of the input follows it; text after any other would be cut off the
    command."""

    # (name, the pause's line, what its command writes, standard error)
    CASES = [
        ("text after the carriage return", b"zz\rmore\n", b"", CARRIAGE_RETURN_NOTICE),
        ("text after it, then the end of the input", b"zz\rmore", b"", CARRIAGE_RETURN_NOTICE),
        ("lines ended by carriage returns alone", b"zz\recho next\r", b"", CARRIAGE_RETURN_NOTICE),
        ("two carriage returns, then text", b"zz\r\rmore\n", b"", CARRIAGE_RETURN_NOTICE),
        ("CR LF ends the line", b"zz\r\nmore\n", ZZ_RAN, b""),
        ("blanks and tabs after the carriage return", b"zz\r \t\n", ZZ_RAN, b""),
        ("a carriage return at the end of the input", b"zz\r", ZZ_RAN, b""),
    ]

    def test_text_after_a_lone_carriage_return_is_not_run(self):
        for stdin in ("pipe", "file"):
            for name, line, shown, notice in self.CASES:
                with self.subTest(name, stdin=stdin):
                    run = kokbul_run.run_kokbul(
                        stdin=stdin, stdout="pipe", input=b"-1\n" + line, env=self.environment
                    )
                    expected = negative_degree_pause(shown)(Screen(shared=False))
                    self.assertEqual((run.stdout, run.stderr, run.status), (expected, notice, 0))

    def test_a_folder_is_not_removed_for_a_command_about_its_subfolder(self):
        if kokbul_run.runs_windows_build():
            line = b"rmdir /s /q DIR\r\\old-copy\n"
        else:
            line = b"rm -r DIR\r/old-copy\n"
        with tempfile.TemporaryDirectory(prefix="kokbul-folders-") as directory:
            os.makedirs(os.path.join(directory, "DIR", "old-copy"))
            run = kokbul_run.run_kokbul(
                stdin="pipe", stdout="pipe", input=b"-1\n" + line, cwd=directory
            )
            self.assertTrue(os.path.isdir(os.path.join(directory, "DIR", "old-copy")))
        expected = negative_degree_pause()(Screen(shared=False))
        self.assertEqual(
            (run.stdout, run.stderr, run.status), (expected, CARRIAGE_RETURN_NOTICE, 0)
        )


class FailedReads(CaseTest):
    """A connection reset: a read that fails is never a lost value, and at the
    pause it is an empty line, with no report and the status unchanged."""

    def run_reset(self, sent):
        return kokbul_run.run_kokbul(
            stdin="reset_socket",
            stdout="pipe",
            env=self.environment,
            input=sent + [BEFORE_THE_RESET],
        )

    def test_the_pause_takes_a_failed_read_for_an_empty_line(self):
        for name, sent, expect in (
            ("after a negative degree", [b"-1\n"], negative_degree_pause()),
            ("after a solved run", [b"1\n2 -4\n"], linear_run(b"2.000000")),
            (
                "after part of its line",
                [b"-1\n", AfterOutput(PAUSE_MESSAGE), b"zz"],
                negative_degree_pause(),
            ),
        ):
            with self.subTest(name):
                run = self.run_reset(sent)
                self.assertEqual(
                    (run.stdout, run.stderr, run.status), (expect(Screen(shared=False)), b"", 0)
                )

    def test_the_last_value_of_a_record_before_a_failed_read(self):
        # The whole input in one piece: the degree, blanks, the coefficients
        # with no line end; a full record of 132 bytes leaves its line open.
        expected = (
            Screen(shared=False)
            .opening()
            .read()
            .record(QUADRATIC_PROMPT)
            .read()
            .records(*quadratic_roots(b"2.000000", b"1.000000"))
            .closing()
            .end()
        )
        for length in (131, 132, 133):
            with self.subTest(bytes=length):
                sent = b"2\n" + b"1 -3 2".rjust(length - 2)
                run = self.run_reset([sent])
                self.assertEqual((run.stdout, run.stderr, run.status), (expected, b"", 0))


if __name__ == "__main__":
    kokbul_run.main()
