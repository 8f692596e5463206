"""The closing pause's line: a typed line that one read does not bring
whole, and zero bytes, which end the command. A command that would lose
more than blanks on the way is not run at all."""

from case_runner import CaseTest
from dialogue_cases import ZZ_RAN, negative_degree_pause
from expected_console import PAUSE_MESSAGE, Screen, command_not_run, console_report
import kokbul_run
from kokbul_run import AfterOutput, Pause

# Typed after the pause's line: it must still be there for the next reader.
AFTER = b"after\n"


class TypedLineWithCarriageReturns(CaseTest):
    """A terminal that does not map return to line feed passes a typed
    carriage return through: the line ends only at its line feed, and
    whatever the pause's read did not take of it is read and dropped."""

    # (name, the typed pause line, what its command writes, standard error)
    CASES = [
        # What follows the return would be lost: the command is not run.
        (
            "a return, then more than one read holds",
            b"zz\r" + b"x" * 150 + b"\n",
            b"",
            command_not_run(b"carriage return"),
        ),
        (
            "a return and a few characters",
            b"zz\r" + b"x" * 10 + b"\n",
            b"",
            command_not_run(b"carriage return"),
        ),
        ("a return right before the line feed", b"zz\r\n", ZZ_RAN, b""),
        ("a return and blanks before the line feed", b"zz\r \t\n", ZZ_RAN, b""),
        # The read of 128 bytes ends with the return; 127 characters are
        # more than the 126 kept.
        ("a return as the 128th byte", b"echo " + b"x" * 122 + b"\r\n", b"", command_not_run(126)),
        # Sent with the end-of-file key: the read ends without a line feed,
        # but the line is whole, and the next one belongs to the next reader.
        ("a line sent with the end-of-file key", b"zz\x04", ZZ_RAN, b""),
    ]

    def test_nothing_of_the_line_is_left_for_the_next_reader(self):
        for name, typed, shown, notice in self.CASES:
            with self.subTest(name):
                run = kokbul_run.run_kokbul(
                    stdin="pty",
                    stdout="pty",
                    input=b"-1\n" + typed + AFTER,
                    env=self.environment,
                    terminal_maps_return_to_line_feed=False,
                )
                expected = negative_degree_pause(shown)(Screen(shared=True))
                self.assertEqual((run.stdout, run.stderr, run.status), (expected, notice, 0))
                self.assertEqual(run.unread_terminal_input, AFTER)


class ZeroByteEndsTheCommand(CaseTest):
    # (name, the pause line, what its command writes, standard error)
    CASES = [
        ("two characters before it", b"zz\0\n", ZZ_RAN, b""),
        ("blanks, tabs and zero bytes after it", b"zz\0 \t\0\n", ZZ_RAN, b""),
        # The shell would get only the part before it: nothing is run.
        ("text after it", b"echo hi\0 there\n", b"", command_not_run(b"NUL byte")),
        ("one character before it and one after", b"z\0z\n", b"", command_not_run(b"NUL byte")),
        ("trailing blanks before it, text after", b"z \t\0zz\n", b"", command_not_run(b"NUL byte")),
    ]

    def test_cases(self):
        for stdin, stdout in (("pipe", "pipe"), ("pty", "pty")):
            shared = stdin == "pty"
            for name, line, shown, notice in self.CASES:
                with self.subTest(name, stdin=stdin):
                    run = kokbul_run.run_kokbul(
                        stdin=stdin,
                        stdout=stdout,
                        input=b"-1\n" + line + AFTER,
                        env=self.environment,
                    )
                    expected = negative_degree_pause(shown)(Screen(shared))
                    self.assertEqual((run.stdout, run.stderr, run.status), (expected, notice, 0))
                    if shared:
                        self.assertEqual(run.unread_terminal_input, AFTER)


class LineEndedWithTheEndOfFileKey(CaseTest):
    """Ctrl+D instead of Enter ends a typed line early: what is read away
    of a long line is read only as far as the user typed it, and the line
    typed next is left for its reader."""

    def run_typed(self, typed):
        return kokbul_run.run_kokbul(stdin="pty", stdout="pty", input=typed, env=self.environment)

    def test_a_long_pause_line(self):
        run = self.run_typed(b"-1\necho " + b"x" * 195 + b"\x04" + AFTER)
        expected = negative_degree_pause()(Screen(shared=True))
        self.assertEqual((run.stdout, run.stderr, run.status), (expected, command_not_run(126), 0))
        self.assertEqual(run.unread_terminal_input, AFTER)

    def test_a_line_too_long_for_a_record(self):
        run = self.run_typed(b" " * 200 + b"1\x04" + AFTER)
        self.assertEqual((run.stderr, run.status), (console_report(6407, b"READ"), 1))
        self.assertEqual(run.unread_terminal_input, AFTER)

    # A line ended right where the read ends leaves nothing to read away; a
    # console that cannot tell always ends its lines with a line end.
    def test_lines_ended_where_the_read_ends(self):
        if kokbul_run.runs_under_node():
            self.skipTest("node cannot see the terminal's queue")
        for name, typed, notice, status in (
            ("the pause's 128 bytes", b"-1\necho " + b"x" * 123 + b"\x04", command_not_run(126), 0),
            ("a record's 132 bytes", b" " * 131 + b"1\x04", console_report(6407, b"READ"), 1),
        ):
            with self.subTest(name):
                run = self.run_typed(typed)
                self.assertEqual((run.stderr, run.status), (notice, status))


class RedirectedLineCutByAFailingRead(CaseTest):
    """A connection reset while the pause's line is on its way: the part
    that came is not the whole command, and nothing is run."""

    def test_nothing_is_run(self):
        run = kokbul_run.run_kokbul(
            stdin="reset_socket",
            stdout="pipe",
            env=self.environment,
            input=[b"-1\n", AfterOutput(PAUSE_MESSAGE), b"zz and more", Pause(0.2)],
        )
        expected = negative_degree_pause()(Screen(shared=False))
        self.assertEqual((run.stdout, run.stderr, run.status), (expected, b"", 0))

    def test_a_whole_line_before_the_reset_runs(self):
        run = kokbul_run.run_kokbul(
            stdin="reset_socket",
            stdout="pipe",
            env=self.environment,
            input=[b"-1\nzz\n", Pause(0.2)],
        )
        expected = negative_degree_pause(ZZ_RAN)(Screen(shared=False))
        self.assertEqual((run.stdout, run.stderr, run.status), (expected, b"", 0))


if __name__ == "__main__":
    kokbul_run.main()
