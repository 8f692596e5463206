"""Inputs far beyond the console's record and value sizes: read in constant
memory, without a hang."""

import itertools
import re
import unittest

from expected_console import LINEAR_PROMPT, Screen, console_report
import kokbul_run

BIG_TIMEOUT = 600.0
GIB = 1 << 30
MIB = 1 << 20
# Peak memory may differ by allocator noise, never by the size of the input.
MEMORY_SLACK_KIB = 4096
# Run by the closing pause while the program waits for it: the program's own
# peak resident size, after it has read all its input.
REPORT_PEAK_MEMORY = b"grep VmHWM /proc/$PPID/status\n"
PEAK_MEMORY_LINE = re.compile(rb"VmHWM:\s+(\d+) kB\n")


def chunked(byte, count, last_line):
    """`count` copies of `byte` in chunks, then `last_line`, for a pipe writer;
    the input is never held whole in this process."""
    chunk = byte * MIB
    return itertools.chain(
        itertools.repeat(chunk, count // MIB), [byte * (count % MIB)], [last_line]
    )


def run_to_pause(data, timeout=kokbul_run.DEFAULT_TIMEOUT):
    """A negative-degree run whose pause reports the program's peak memory:
    the run, and the peak in KiB (None when the report is missing)."""
    run = kokbul_run.run_kokbul(stdin="pipe", stdout="pipe", input=data, timeout=timeout)
    report = PEAK_MEMORY_LINE.search(run.stdout)
    return run, (int(report.group(1)) if report else None)


@unittest.skipUnless(kokbul_run.has_process_status(), "needs /proc/PID/status")
class BigInput(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        _, cls.tiny_input_peak_kib = run_to_pause(b"-1\n" + REPORT_PEAK_MEMORY)

    def assert_memory_as_for_a_tiny_input(self, peak_kib):
        self.assertIsNotNone(self.tiny_input_peak_kib, "the tiny run reported no peak")
        self.assertLessEqual(peak_kib, self.tiny_input_peak_kib + MEMORY_SLACK_KIB)

    def test_a_gibibyte_of_blanks_before_the_degree(self):
        run, peak_kib = run_to_pause(
            chunked(b" ", GIB, b"-1\n" + REPORT_PEAK_MEMORY), timeout=BIG_TIMEOUT
        )
        self.assertIsNotNone(peak_kib, run)
        report = PEAK_MEMORY_LINE.search(run.stdout).group(0)
        expected = Screen(shared=False).opening().read().pause(report).end()
        self.assertEqual((run.stdout, run.stderr, run.status), (expected, b"", 0))
        self.assert_memory_as_for_a_tiny_input(peak_kib)

    def test_ten_megabyte_values(self):
        ten_megabytes = 10_000_000
        cases = [
            (
                "for the degree: no integer",
                chunked(b"1", ten_megabytes, b"\n"),
                lambda s: s.opening().end(),
                console_report(6101, b"READ"),
            ),
            (
                "for a coefficient: no real",
                itertools.chain([b"1\n"], chunked(b"1", ten_megabytes, b" -4\n")),
                lambda s: s.opening().read().record(LINEAR_PROMPT).end(),
                console_report(6103, b"READ"),
            ),
        ]
        for name, data, expect, report in cases:
            with self.subTest(name):
                run = kokbul_run.run_kokbul(
                    stdin="pipe", stdout="pipe", input=data, timeout=BIG_TIMEOUT
                )
                self.assertEqual(
                    (run.stdout, run.stderr, run.status), (expect(Screen(shared=False)), report, 1)
                )
                self.assert_memory_as_for_a_tiny_input(run.sampled_peak_kib)


if __name__ == "__main__":
    kokbul_run.main()
