"""How kokbul.exe finds the closing pause's interpreter (under wine): COMSPEC
when it names an existing file by an absolute path, else the system's
cmd.exe; never a cmd.exe planted in the current directory or beside the
program, whatever COMSPEC says."""

import os
import shutil
import subprocess
import tempfile
import unittest

from expected_console import Screen, ShellEcho
import kokbul_run

SESSION_ENVIRONMENT = r"HKLM\System\CurrentControlSet\Control\Session Manager\Environment"
REGISTRY_TIMEOUT = 60


def wine_reg(*arguments):
    """Runs wine's reg.exe in the tests' prefix; its result."""
    command = kokbul_run.emulator_and_binary()[:-1] + ["reg"] + list(arguments)
    return subprocess.run(command, capture_output=True, timeout=REGISTRY_TIMEOUT)


class InterpreterChoice(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not kokbul_run.runs_windows_build():
            raise unittest.SkipTest("tests kokbul.exe")
        # wine hands every program the COMSPEC of its registry, whatever the
        # environment it was started with says. Without that entry each run
        # gets the COMSPEC the test gives it, and runs of other tests, which
        # do not say, find the same cmd.exe as before.
        saved = wine_reg("query", SESSION_ENVIRONMENT, "/v", "ComSpec")
        cls.saved_comspec = None
        for line in saved.stdout.decode(errors="replace").splitlines():
            words = line.split(None, 2)
            if len(words) == 3 and words[0].lower() == "comspec":
                cls.saved_comspec = (words[1], words[2])
        wine_reg("delete", SESSION_ENVIRONMENT, "/v", "ComSpec", "/f")
        cls.scratch = tempfile.TemporaryDirectory(prefix="kokbul-interpreter-")
        cls.directory = cls.scratch.name
        for name in ("comspec", "cmd"):
            shutil.copy(
                kokbul_run.windows_command_program(), os.path.join(cls.directory, name + ".exe")
            )
        cls.comspec = kokbul_run.windows_path(os.path.join(cls.directory, "comspec.exe"))

    @classmethod
    def tearDownClass(cls):
        if cls.saved_comspec is not None:
            kind, value = cls.saved_comspec
            wine_reg("add", SESSION_ENVIRONMENT, "/v", "ComSpec", "/t", kind, "/d", value, "/f")
        cls.scratch.cleanup()

    def run_pause(self, line, comspec, **options):
        environment = dict(os.environ)
        environment.pop("COMSPEC", None)
        if comspec is not None:
            environment["COMSPEC"] = comspec
        return kokbul_run.run_kokbul(
            stdin="pipe", stdout="pipe", env=environment, input=b"-1\n" + line + b"\n", **options
        )

    def assert_pause_showed(self, run, command_output):
        expected = Screen(False, b"\r\n").opening().read().pause(command_output).end()
        self.assertEqual((run.stdout, run.stderr, run.status), (expected, b"", 0))

    def test_comspec_naming_a_program_by_its_absolute_path_is_run(self):
        # The interpreter's command line: its path, "/c" and the line as typed.
        run = self.run_pause(b"zz \xe7 %PATH%", self.comspec, cwd=self.directory)
        self.assert_pause_showed(
            run, b"comspec ran: " + os.fsencode(self.comspec) + b" /c zz \xe7 %PATH%\n"
        )

    def test_otherwise_the_systems_cmd_exe_and_never_a_planted_one(self):
        cases = [
            ("COMSPEC unset", None),
            ("COMSPEC empty", ""),
            ("COMSPEC a relative name of a program here", "comspec.exe"),
            ("COMSPEC cmd.exe, which lies here", "cmd.exe"),
            ("COMSPEC .\\cmd.exe", ".\\cmd.exe"),
            (
                "COMSPEC a missing file",
                kokbul_run.windows_path(os.path.join(self.directory, "missing.exe")),
            ),
            ("COMSPEC a directory", kokbul_run.windows_path(self.directory)),
        ]
        for name, comspec in cases:
            with self.subTest(name):
                run = self.run_pause(b"echo hi", comspec, cwd=self.directory)
                self.assert_pause_showed(run, ShellEcho(b"hi"))

    def test_a_cmd_exe_beside_the_program_is_not_run(self):
        with tempfile.TemporaryDirectory(prefix="kokbul-beside-") as beside:
            program = os.path.join(beside, "kokbul.exe")
            shutil.copy(kokbul_run.emulator_and_binary()[-1], program)
            shutil.copy(kokbul_run.windows_command_program(), os.path.join(beside, "cmd.exe"))
            command = kokbul_run.emulator_and_binary()[:-1] + [program]
            for comspec in (None, "cmd.exe"):
                with self.subTest(comspec=comspec):
                    run = self.run_pause(b"echo hi", comspec, command=command)
                    self.assert_pause_showed(run, ShellEcho(b"hi"))


if __name__ == "__main__":
    kokbul_run.main()
