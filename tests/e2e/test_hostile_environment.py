"""Runs started with standard descriptors closed, full, broken or empty,
or with odd signal settings."""

import dataclasses
import re
import signal
import sys
import unittest

from dialogue_cases import fault_after, linear_run
from expected_console import BANNER, CRLF, LINEAR_PROMPT, Screen, console_report, math_report
import kokbul_run

GOOD_RUN = b"1\n2 -4\n\n"
# Far more than any of these runs takes, even under an emulator.
DEVICE_TIMEOUT = 30.0
FAULTING_RUN = b"1\n0 5\n"

SIGNAL_MASKS = re.compile(rb"SigBlk:\t(?P<blocked>[0-9a-f]+)\nSigIgn:\t(?P<ignored>[0-9a-f]+)\n")
# Bit n-1 stands for signal n. Only the standard signals 1 to 31 are looked
# at: the C library keeps its own real-time signals, and its posix_spawn
# leaves them ignored in every child (an emulator numbers them differently);
# no program can ask otherwise, and they do not concern the command.
STANDARD_SIGNALS = (1 << 31) - 1


def separate(expect):
    return expect(Screen(shared=False))


@dataclasses.dataclass(frozen=True)
class DescriptorCase:
    name: str
    stdin: str  # descriptor kinds, as kokbul_run names them
    stdout: str
    stderr: str
    input: bytes
    expected_stdout: bytes
    expected_stderr: bytes
    status: int


class HostileDescriptors(unittest.TestCase):
    CASES = [
        DescriptorCase(
            "closed standard input cannot be read",
            stdin="closed",
            stdout="pipe",
            stderr="pipe",
            input=b"",
            expected_stdout=separate(lambda s: s.opening().end()),
            expected_stderr=console_report(6500, b"READ"),
            status=1,
        ),
        DescriptorCase(
            "closed standard output: writes are lost, the run goes on",
            stdin="pipe",
            stdout="closed",
            stderr="pipe",
            input=GOOD_RUN,
            expected_stdout=b"",
            expected_stderr=b"",
            status=0,
        ),
        DescriptorCase(
            "closed standard output: a fault is still reported",
            stdin="pipe",
            stdout="closed",
            stderr="pipe",
            input=FAULTING_RUN,
            expected_stdout=b"",
            expected_stderr=math_report(6103),
            status=1,
        ),
        DescriptorCase(
            "closed standard error: a normal run",
            stdin="pipe",
            stdout="pipe",
            stderr="closed",
            input=GOOD_RUN,
            expected_stdout=separate(linear_run(b"2.000000")),
            expected_stderr=b"",
            status=0,
        ),
        DescriptorCase(
            "closed standard error: a report still ends with status 1",
            stdin="pipe",
            stdout="pipe",
            stderr="closed",
            input=FAULTING_RUN,
            expected_stdout=separate(fault_after([LINEAR_PROMPT])),
            expected_stderr=b"",
            status=1,
        ),
        DescriptorCase(
            "full standard output fails the first record",
            stdin="pipe",
            stdout="devfull",
            stderr="pipe",
            input=GOOD_RUN,
            expected_stdout=b"",
            expected_stderr=console_report(6422, b"WRITE"),
            status=1,
        ),
        # The pause's shell is killed by SIGPIPE, unseen; the program is not.
        DescriptorCase(
            "standard output a pipe nobody reads",
            stdin="pipe",
            stdout="broken_pipe",
            stderr="pipe",
            input=b"1\n2 -4\necho hi\n",
            expected_stdout=b"",
            expected_stderr=b"",
            status=0,
        ),
        DescriptorCase(
            "a pipe nobody reads: the run still reaches its fault",
            stdin="pipe",
            stdout="broken_pipe",
            stderr="pipe",
            input=FAULTING_RUN,
            expected_stdout=b"",
            expected_stderr=math_report(6103),
            status=1,
        ),
        DescriptorCase(
            "empty standard input from the null device",
            stdin="devnull",
            stdout="pipe",
            stderr="pipe",
            input=b"",
            expected_stdout=separate(lambda s: s.opening().end()),
            expected_stderr=console_report(6501, b"READ"),
            status=1,
        ),
        # Character devices that never send a line feed: each record is a
        # line too long, and there is no rest of a typed line to read away.
        *[
            DescriptorCase(
                "standard input from %s" % device,
                stdin=device,
                stdout="pipe",
                stderr="pipe",
                input=b"",
                expected_stdout=separate(lambda s: s.opening().end()),
                expected_stderr=console_report(6407, b"READ"),
                status=1,
            )
            for device in ("devzero", "devfull")
        ],
        DescriptorCase(
            "a directory for standard input cannot be read",
            stdin="directory",
            stdout="pipe",
            stderr="pipe",
            input=b"",
            expected_stdout=separate(lambda s: s.opening().end()),
            expected_stderr=console_report(6500, b"READ"),
            status=1,
        ),
    ]

    def test_cases(self):
        for case in self.CASES:
            if "devfull" in (case.stdin, case.stdout) and not kokbul_run.has_full_device():
                continue
            if case.stdin in ("devzero", "devfull") and kokbul_run.runs_windows_build():
                continue  # Windows has no device that reads as endless bytes
            with self.subTest(case.name):
                # A run that spun on a device would be ended by the time limit.
                run = kokbul_run.run_kokbul(
                    stdin=case.stdin,
                    stdout=case.stdout,
                    stderr=case.stderr,
                    input=case.input,
                    timeout=DEVICE_TIMEOUT,
                )
                self.assertEqual(run.stdout, case.expected_stdout)
                self.assertEqual(run.stderr, case.expected_stderr)
                self.assertEqual(run.status, case.status)


@unittest.skipUnless(kokbul_run.has_sealed_files(), "needs sealed memory files")
class RefusedWrites(unittest.TestCase):
    def test_refused_record_fails_but_a_refused_line_end_is_ignored(self):
        # Room for the first two banner records and the line end between
        # them: the next line end is refused unreported, the third record
        # is refused with 6421.
        room = len(BANNER[0]) + len(CRLF) + len(BANNER[1])
        run = kokbul_run.run_kokbul(stdin="pipe", stdout="sealed", output_room=room, input=GOOD_RUN)
        self.assertEqual(run.stdout, BANNER[0] + CRLF + BANNER[1])
        self.assertEqual((run.stderr, run.status), (console_report(6421, b"WRITE"), 1))

    def test_first_record_refused(self):
        run = kokbul_run.run_kokbul(stdin="pipe", stdout="sealed", input=GOOD_RUN)
        self.assertEqual(
            (run.stdout, run.stderr, run.status), (b"", console_report(6421, b"WRITE"), 1)
        )


@unittest.skipUnless(kokbul_run.has_process_status(), "needs /proc/PID/status")
class PauseCommandSignals(unittest.TestCase):
    def setUp(self):
        if kokbul_run.runs_windows_build():
            self.skipTest("POSIX signal dispositions; Windows has none to hand on")

    def test_command_starts_with_default_signals_and_nothing_blocked(self):
        # The program ignores SIGPIPE itself and may have been started with
        # signals ignored or blocked; none of that reaches the command.
        command = b"grep -E '^Sig(Blk|Ign)' /proc/self/status"
        run = kokbul_run.run_kokbul(
            stdin="pipe",
            stdout="pipe",
            input=b"-1\n" + command + b"\n",
            ignored_signals=(signal.SIGINT, signal.SIGQUIT, signal.SIGHUP),
            blocked_signals=(signal.SIGUSR1, signal.SIGTERM),
        )
        masks = SIGNAL_MASKS.search(run.stdout)
        self.assertIsNotNone(masks, run.stdout)
        expected = Screen(shared=False).opening().read().pause(masks.group(0)).end()
        self.assertEqual((run.stdout, run.stderr, run.status), (expected, b"", 0))
        self.assertEqual(int(masks.group("blocked"), 16), 0)
        self.assertEqual(int(masks.group("ignored"), 16) & STANDARD_SIGNALS, 0)

    def test_command_is_waited_for_with_child_signals_ignored(self):
        # Started with SIGCHLD ignored (which a shell's trap cannot set), the
        # system reaps the command itself and the wait for it fails once it
        # has ended: the run goes on.
        ignoring_children = [
            sys.executable,
            "-c",
            "import os, signal, sys; signal.signal(signal.SIGCHLD, signal.SIG_IGN);"
            " os.execv(sys.argv[1], sys.argv[1:])",
        ]
        run = kokbul_run.run_kokbul(
            stdin="pipe",
            stdout="pipe",
            input=b"-1\necho ran\n",
            command=ignoring_children + kokbul_run.emulator_and_binary(),
        )
        expected = Screen(shared=False).opening().read().pause(b"ran\n").end()
        self.assertEqual((run.stdout, run.stderr, run.status), (expected, b"", 0))


if __name__ == "__main__":
    kokbul_run.main()
