"""Runs started with what a parent may hand over: descriptors left
non-blocking, a file size limit."""

import shutil
import struct
import unittest

from dialogue_cases import cubic_roots, CUBIC_PROMPT_RECORDS
from expected_console import BANNER, QUADRATIC_PROMPT, Screen, console_report
from kokbul_run import AfterOutput, Pause
import kokbul_run

CUBIC_RUN = b"3\n1 -6 11 -6\n\n"
CUBIC_SCREEN = (
    Screen(shared=False)
    .opening()
    .read()
    .records(*CUBIC_PROMPT_RECORDS)
    .read()
    .records(*cubic_roots(b"1.000000", b"3.000000", b"2.000000"))
    .closing()
    .end()
)
# Input that is not there yet whenever the program reads: before the first
# bytes, and between the pieces of a value.
LATE_INPUT = [Pause(0.2), b"2\n", AfterOutput(QUADRATIC_PROMPT), b"1 -3", Pause(0.2), b"2 2\n\n"]
LATE_INPUT_SCREEN = (
    Screen(shared=False)
    .opening()
    .read()
    .record(QUADRATIC_PROMPT)
    .read()
    .records(b"denklemin kokleri:", b"x1=      31.937380 x2=   6.262302E-02")
    .closing()
    .end()
)


class NonBlockingDescriptors(unittest.TestCase):
    """The parent made the open files non-blocking; the program waits for
    them as for blocking ones and leaves the flag as it found it."""

    # (name, input, non-blocking descriptors, output pipe full at the start,
    # expected screen)
    CASES = [
        ("input with nothing to read yet", LATE_INPUT, (0,), False, LATE_INPUT_SCREEN),
        ("output into a full pipe read slowly", CUBIC_RUN, (1,), True, CUBIC_SCREEN),
        ("both at once", LATE_INPUT, (0, 1), True, LATE_INPUT_SCREEN),
    ]

    def test_cases(self):
        for name, data, nonblocking, backlog, expected in self.CASES:
            with self.subTest(name):
                run = kokbul_run.run_kokbul(
                    stdin="pipe",
                    stdout="pipe",
                    input=data,
                    nonblocking=nonblocking,
                    output_backlog=backlog,
                )
                shown = run.stdout.lstrip(b".")
                self.assertEqual((shown, run.stderr, run.status), (expected, b"", 0))
                if backlog:
                    self.assertGreaterEqual(
                        len(run.stdout) - len(shown), kokbul_run.SMALLEST_PIPE_BYTES
                    )
                self.assertEqual(run.nonblocking_after, {target: True for target in nonblocking})


class FileSizeLimit(unittest.TestCase):
    def test_write_beyond_the_limit_is_a_full_device(self):
        whole = (
            Screen(shared=False)
            .opening()
            .read()
            .record(QUADRATIC_PROMPT)
            .read()
            .records(b"denklemin kokleri:", b"x1=       2.000000 x2=       1.000000")
            .closing()
            .end()
        )
        # (limit, what reaches the file): a record cut at the limit, its rest
        # refused; a limit that refuses only an owed line end, which is not
        # reported, and then the next record, which is.
        for limit, stored in ((100, whole[:100]), (len(BANNER[0]), BANNER[0])):
            with self.subTest(limit=limit):
                run = kokbul_run.run_kokbul(
                    stdin="pipe", stdout="file", input=b"2\n1 -3 2\n\n", file_size_limit=limit
                )
                self.assertEqual(
                    (run.stdout, run.stderr, run.status),
                    (stored, console_report(6422, b"WRITE"), 1),
                )


class EveryFileSizeLimit(unittest.TestCase):
    """Whatever the limit, a run either stores all of its output and ends
    with status 0, or stores what fitted and reports the rest lost."""

    def test_sweep(self):
        whole = (
            Screen(shared=False)
            .opening()
            .read()
            .record(QUADRATIC_PROMPT)
            .read()
            .records(b"denklemin kokleri:", b"x1=       2.000000 x2=       1.000000")
            .closing()
            .end()
        )
        for limit in range(len(whole) + 1):
            with self.subTest(limit=limit):
                run = kokbul_run.run_kokbul(
                    stdin="pipe", stdout="file", input=b"2\n1 -3 2\n\n", file_size_limit=limit
                )
                if limit == len(whole):
                    self.assertEqual((run.stdout, run.stderr, run.status), (whole, b"", 0))
                else:
                    self.assertEqual(
                        (run.stdout, run.stderr, run.status),
                        (whole[:limit], console_report(6422, b"WRITE"), 1),
                    )


def _is_static_elf(path):
    """Whether `path` is an ELF program that needs no loader to start."""
    with open(path, "rb") as program:
        header = program.read(64)
        if header[:4] != b"\x7fELF" or header[4] != 2 or header[5] != 1:  # 64-bit, little-endian
            return False
        (offset,) = struct.unpack_from("<Q", header, 0x20)
        entry_size, count = struct.unpack_from("<HH", header, 0x36)
        program.seek(offset)
        entries = program.read(entry_size * count)
    interpreter = 3
    return all(
        struct.unpack_from("<I", entries, index * entry_size)[0] != interpreter
        for index in range(count)
    )


def _starts_without_descriptors():
    command = kokbul_run.emulator_and_binary()
    return len(command) == 1 and _is_static_elf(command[0])


class NoDescriptorsAllowed(unittest.TestCase):
    """With no descriptors allowed at all, poll cannot wait for a descriptor
    left non-blocking: the program waits for it all the same."""

    def test_cases(self):
        prlimit = shutil.which("prlimit")
        if not (prlimit and _starts_without_descriptors()):
            self.skipTest("needs prlimit, and a static program started directly")
        command = [prlimit, "--nofile=0:0", "--"] + kokbul_run.emulator_and_binary()
        for name, data, nonblocking, backlog, expected in NonBlockingDescriptors.CASES:
            with self.subTest(name):
                run = kokbul_run.run_kokbul(
                    stdin="pipe",
                    stdout="pipe",
                    input=data,
                    nonblocking=nonblocking,
                    output_backlog=backlog,
                    command=command,
                )
                self.assertEqual(
                    (run.stdout.lstrip(b"."), run.stderr, run.status), (expected, b"", 0)
                )


if __name__ == "__main__":
    kokbul_run.main()
