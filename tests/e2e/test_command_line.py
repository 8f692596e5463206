"""The command line: a lone --help or --version is answered, on Windows /?
as --help; any other list of arguments is ignored and the dialogue runs."""

import re
import unittest
from pathlib import Path

from expected_console import CRLF, console_report
import kokbul_run

PROJECT_VERSION = re.search(
    r"project\(kokbul\s+VERSION\s+(\S+)",
    (Path(__file__).resolve().parents[2] / "CMakeLists.txt").read_text(),
).group(1)
DIALOGUE_INPUT = b"-1\nzz\n"


def system_line_end():
    """How the system's own programs end a line: CR LF on Windows, else LF,
    so that a script's `$(kokbul --version)` is the version alone."""
    return CRLF if kokbul_run.runs_windows_build() else b"\n"


class Answers(unittest.TestCase):
    def test_version_is_one_line_with_the_project_version(self):
        for stdout in ("pipe", "file"):
            with self.subTest(stdout=stdout):
                run = kokbul_run.run_kokbul(stdout=stdout, arguments=("--version",))
                self.assertEqual(
                    (run.stdout, run.stderr, run.status),
                    (b"kokbul " + PROJECT_VERSION.encode() + system_line_end(), b"", 0),
                )

    def test_usage_names_the_options_and_the_manual_page(self):
        spellings = [("--help",)] + ([("/?",)] if kokbul_run.runs_windows_build() else [])
        for arguments in spellings:
            with self.subTest(arguments=arguments):
                run = kokbul_run.run_kokbul(arguments=arguments, input=DIALOGUE_INPUT)
                line_end = system_line_end()
                self.assertEqual((run.stderr, run.status), (b"", 0))
                self.assertTrue(
                    run.stdout.startswith(b"Usage: kokbul [--help | --version]" + line_end)
                )
                self.assertTrue(run.stdout.endswith(line_end))
                # Every line ends as the system's do, and fits a record.
                lines = run.stdout[: -len(line_end)].split(line_end)
                self.assertTrue(
                    all(
                        b"\n" not in line and b"\r" not in line and len(line) <= 79
                        for line in lines
                    )
                )
                self.assertIn(b"man kokbul", run.stdout)
                self.assertIn(b"--version", run.stdout)

    @unittest.skipUnless(kokbul_run.has_full_device(), "needs /dev/full")
    def test_a_failed_write_is_reported_as_the_dialogue_reports_it(self):
        for arguments in (("--version",), ("--help",)):
            with self.subTest(arguments=arguments):
                run = kokbul_run.run_kokbul(stdout="devfull", arguments=arguments)
                self.assertEqual((run.stderr, run.status), (console_report(6422, b"WRITE"), 1))


class IgnoredArguments(unittest.TestCase):
    def test_any_other_argument_list_runs_the_dialogue_unchanged(self):
        without = kokbul_run.run_kokbul(input=DIALOGUE_INPUT)
        self.assertEqual(without.status, 0)
        ignored = [
            ("--help", "-1", "zz"),
            ("--version", "--help"),
            ("",),
            ("-h",),
            ("-v",),
            ("--HELP",),
            ("--version=1",),
            ("help",),
            ("version",),
        ]
        if not kokbul_run.runs_windows_build():
            ignored.append(("/?",))
        for arguments in ignored:
            with self.subTest(arguments=arguments):
                run = kokbul_run.run_kokbul(input=DIALOGUE_INPUT, arguments=arguments)
                self.assertEqual(
                    (run.stdout, run.stderr, run.status),
                    (without.stdout, without.stderr, without.status),
                )


if __name__ == "__main__":
    kokbul_run.main()
