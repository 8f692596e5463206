"""A terminal on one side and a character device that is no terminal on the
other: the console is still one shared unit."""

import unittest

from expected_console import Screen, console_report
import kokbul_run


class CharacterDevicesShareTheConsole(unittest.TestCase):
    def test_null_device_input_meets_end_of_input(self):
        run = kokbul_run.run_kokbul(stdin="devnull", stdout="pty")
        # On the shared console the read begins the line below the prompt,
        # and the failed read leaves the prompt's line end owed for the ending.
        expected = Screen(shared=True).opening().begin_input().end()
        self.assertEqual(run.stdout, expected)
        self.assertEqual((run.stderr, run.status), (console_report(6501, b"READ"), 1))

    @unittest.skipUnless(kokbul_run.has_full_device(), "needs /dev/full")
    def test_full_output_fails_before_anything_is_read(self):
        run = kokbul_run.run_kokbul(stdin="pty", stdout="devfull", input=b"1\n2 -4\n\n")
        self.assertEqual((run.stderr, run.status), (console_report(6422, b"WRITE"), 1))
        self.assertEqual(run.unread_terminal_input, b"1\n2 -4\n\n")


if __name__ == "__main__":
    kokbul_run.main()
