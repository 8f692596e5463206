"""A script's standard input after kokbul: what the program did not use of
a file is left for the next reader, the closing pause's command and the
programs a shell runs after it. The script is a POSIX shell's, kokbul.exe
under wine included."""

import os
import tempfile

from case_runner import CaseTest
from dialogue_cases import negative_degree_pause
from expected_console import QUADRATIC_PROMPT, Screen, console_report
import kokbul_run
from program_facts import RECORD_BYTES

REST = b"the rest of the file\n"


def through_shell(script):
    """A shell that runs `script`, in which "$@" starts kokbul."""
    return ["/bin/sh", "-c", script, "sh"] + kokbul_run.emulator_and_binary()


class ReaderAfterTheProgram(CaseTest):
    """`{ kokbul; cat; } < file`: cat gets the rest, however the run ended."""

    def setUp(self):
        if kokbul_run.runs_under_node():
            self.skipTest("node cannot move a descriptor's offset")

    # (name, what kokbul uses of the file, its output, its standard error, status)
    CASES = [
        ("after the pause", b"-1\n\n", negative_degree_pause(), b"", 0),
        ("after the stop", b"0\n", lambda s: s.opening().read().stop().end(), b"", 0),
        (
            "after a report",
            b"2.5\n",
            lambda s: s.opening().read().end(),
            console_report(6101, b"READ"),
            1,
        ),
        # The command finds its line where the pause's line ended, and what
        # it leaves is not given back twice.
        (
            "after a pause command that reads a line",
            b'-1\nread line; echo "got $line"\nfor the command\n',
            negative_degree_pause(b"got for the command\n"),
            b"",
            0,
        ),
    ]

    def test_the_rest_of_the_file_is_left(self):
        for name, used, expect, stderr, status in self.CASES:
            if b"read line" in used and kokbul_run.runs_windows_build():
                continue  # the command is for a POSIX shell
            with self.subTest(name):
                run = kokbul_run.run_kokbul(
                    stdin="file",
                    input=used + REST,
                    env=self.environment,
                    command=through_shell('"$@"; status=$?; cat; ' "exit $status"),
                )
                self.assertEqual(
                    (run.stdout, run.stderr, run.status),
                    (expect(Screen(shared=False)) + REST, stderr, status),
                )

    def test_the_record_that_ends_the_input_is_left_whole(self):
        # The coefficients' line goes on into the next record, which the
        # end-of-file character (then CR LF) ends: a report, and that
        # record, not used, is left to the next reader from its first byte.
        ending = b" " * (RECORD_BYTES - 3) + b"\x1a\r\n"
        run = kokbul_run.run_kokbul(
            stdin="file",
            input=b"2\n1 1 1".ljust(RECORD_BYTES) + ending + REST,
            env=self.environment,
            command=through_shell('"$@"; status=$?; cat; exit $status'),
        )
        shown = Screen(shared=False).opening().read().record(QUADRATIC_PROMPT).end()
        self.assertEqual(
            (run.stdout, run.stderr, run.status),
            (shown + ending + REST, console_report(6501, b"READ"), 1),
        )

    def test_a_loop_that_reads_a_list_runs_once_for_each_entry(self):
        run = kokbul_run.run_kokbul(
            stdin="file",
            input=b"first\n-1\n\nsecond\n-1\n\nthird\n0\n",
            command=through_shell('while read -r name; do echo "$name"; "$@" >/dev/null; done'),
        )
        self.assertEqual((run.stdout, run.stderr, run.status), (b"first\nsecond\nthird\n", b"", 0))


class OneFileForInputAndOutput(CaseTest):
    """`{ kokbul; echo END; } <>f >&0`: standard input and output are one open
    file, so the program's writes move the offset its reads left. Nothing
    is given back then: the program's output stays whole, and whatever is
    written after the program follows it."""

    def setUp(self):
        if kokbul_run.runs_under_node():
            self.skipTest("node cannot move a descriptor's offset")
        if kokbul_run.runs_windows_build():
            self.skipTest("the shell's descriptors are the test's, not a Windows program's")

    def test_the_program_s_own_output_is_not_read_back_or_overwritten(self):
        # The opening is written before the first read, from the file's
        # start: the input lies after the room it takes.
        opening = Screen(shared=False).opening().bytes
        used = b"-1\n\n"
        after_pause = negative_degree_pause()(Screen(shared=False))[len(opening) :]
        with tempfile.TemporaryDirectory(prefix="kokbul-") as directory:
            path = os.path.join(directory, "f")
            with open(path, "wb") as stream:
                stream.write(b"." * len(opening) + used + REST)
            run = kokbul_run.run_kokbul(
                stdin="devnull",
                cwd=directory,
                command=through_shell('{ "$@"; echo END; } <>f >&0'),
            )
            with open(path, "rb") as stream:
                written = stream.read()
        self.assertEqual((run.stdout, run.stderr, run.status), (b"", b"", 0))
        self.assertEqual(written, opening + used + REST + after_pause + b"END\n")


if __name__ == "__main__":
    kokbul_run.main()
