"""The closing pause's line: a typed line that one read does not bring
whole, and zero bytes, which end the command. A command that would lose
more than blanks on the way is not run at all."""

from case_runner import CaseTest
from dialogue_cases import ZZ_RAN, negative_degree_pause
from expected_console import Screen, command_not_run
import kokbul_run

# Typed after the pause's line: it must still be there for the next reader.
AFTER = b"after\n"


class TypedLineWithCarriageReturns(CaseTest):
    """A terminal that does not map return to line feed passes a typed
    carriage return through: the line ends only at its line feed, and
    whatever the pause's read did not take of it is read and dropped."""

    # (name, the typed pause line, what its command writes, standard error)
    CASES = [
        # What follows the return would be lost: the command is not run.
        ("a return, then more than one read holds", b"zz\r" + b"x" * 150 + b"\n", b"",
         command_not_run(b"carriage return")),
        ("a return and a few characters", b"zz\r" + b"x" * 10 + b"\n", b"",
         command_not_run(b"carriage return")),
        ("a return right before the line feed", b"zz\r\n", ZZ_RAN, b""),
        ("a return and blanks before the line feed", b"zz\r \t\n", ZZ_RAN, b""),
        # The read of 128 bytes ends with the return; 127 characters are
        # more than the 126 kept.
        ("a return as the 128th byte", b"echo " + b"x" * 122 + b"\r\n", b"",
         command_not_run(126)),
        # Sent with the end-of-file key: the read ends without a line feed,
        # but the line is whole, and the next one belongs to the next reader.
        ("a line sent with the end-of-file key", b"zz\x04", ZZ_RAN, b""),
    ]

    def test_nothing_of_the_line_is_left_for_the_next_reader(self):
        for name, typed, shown, notice in self.CASES:
            with self.subTest(name):
                run = kokbul_run.run_kokbul(stdin="pty", stdout="pty",
                                            input=b"-1\n" + typed + AFTER, env=self.environment,
                                            terminal_maps_return_to_line_feed=False)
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
        ("trailing blanks before it, text after", b"z \t\0zz\n", b"",
         command_not_run(b"NUL byte")),
    ]

    def test_cases(self):
        for stdin, stdout in (("pipe", "pipe"), ("pty", "pty")):
            shared = stdin == "pty"
            for name, line, shown, notice in self.CASES:
                with self.subTest(name, stdin=stdin):
                    run = kokbul_run.run_kokbul(stdin=stdin, stdout=stdout,
                                                input=b"-1\n" + line + AFTER,
                                                env=self.environment)
                    expected = negative_degree_pause(shown)(Screen(shared))
                    self.assertEqual((run.stdout, run.stderr, run.status), (expected, notice, 0))
                    if shared:
                        self.assertEqual(run.unread_terminal_input, AFTER)


if __name__ == "__main__":
    kokbul_run.main()
