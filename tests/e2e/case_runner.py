"""Runs a table of `Case`s with the descriptors wired one way."""

import tempfile
import unittest

from dialogue_cases import command_environment
from expected_console import Screen
from kokbul_run import run_kokbul, shell_line_end


class CaseTest(unittest.TestCase):
    """A test class whose runs can start the pause's "z" and "zz" commands."""

    @classmethod
    def setUpClass(cls):
        cls._commands = tempfile.TemporaryDirectory(prefix="kokbul-commands-")
        cls.environment = command_environment(cls._commands.name)

    @classmethod
    def tearDownClass(cls):
        cls._commands.cleanup()

    def check_cases(self, cases, stdin, stdout):
        # One console unit serves both directions only at a terminal.
        shared = stdin == "pty" and stdout == "pty"
        for case in cases:
            with self.subTest(case.name, stdin=stdin, stdout=stdout):
                run = run_kokbul(stdin=stdin, stdout=stdout, input=case.input, env=self.environment)
                self.assertEqual(run.stdout, case.expect(Screen(shared, shell_line_end())))
                self.assertEqual(run.stderr, case.stderr)
                self.assertEqual(run.status, case.status)
                if stdin == "pty" and case.unread is not None:
                    self.assertEqual(run.unread_terminal_input, case.unread)
