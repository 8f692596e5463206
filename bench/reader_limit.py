#!/usr/bin/env python3
"""kokbul's reading of long inputs against the raw reads it makes: a static
C loop of read(0, buf, 132) over the same bytes (bench/raw_reads.c).

    bench/reader_limit.py build/kokbul

Each input is a whole run of kokbul: its long part is read by the statement
at the degree prompt (or thrown away by its end), and a short tail ends the
dialogue. Every input has a short twin that must give the same standard
output, standard error and exit status, so the long run is known to have
gone the way it was meant to. Each input is given through a file and through
a pipe (fed by cat, whose time is not counted); kokbul and the raw loop take
turns, and the CPU time (user and system) of each is taken from wait4. The
figures are the medians of the pairs, and the median of the pairs' ratios.

Memory: one more run of each input through a pipe that the script fills
itself: once kokbul has taken the whole long part and waits for the tail,
its peak resident size (VmHWM, its own, whoever started it) must be within
PEAK_SLACK_KB of the same figure for the twin: reading stays in constant
memory however long the input.

A benchmark, not a test: it takes minutes and writes about 1.2 GB of input
files (into --work, a temporary folder otherwise, removed at the end). For a
quick look, --scale 0.01 makes every input a hundred times shorter.

Exit status: 0 when everything was measured, 2 when a long run does not end
as its twin does. With --check, 3 when a ratio is above the goal or the
memory grows.
"""

import argparse
import dataclasses
import fcntl
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import termios
import time
from pathlib import Path

BENCH_DIR = Path(__file__).resolve().parent

RATIO_GOAL = 1.3
PEAK_SLACK_KB = 512
DEFAULT_PAIRS = 5
CHUNK_BYTES = 1 << 20


@dataclasses.dataclass(frozen=True)
class ReaderInput:
    name: str
    unit: bytes  # repeated `count` times: the long part
    count: int
    tail: bytes  # what ends the dialogue after it
    twin_count: int  # the twin repeats the unit this often instead

    def long_part(self, count):
        """The long part, in pieces of about CHUNK_BYTES."""
        per_chunk = max(1, CHUNK_BYTES // len(self.unit))
        chunk = self.unit * per_chunk
        for _ in range(count // per_chunk):
            yield chunk
        yield self.unit * (count % per_chunk)

    def write(self, path, count):
        with open(path, "wb") as file:
            for piece in self.long_part(count):
                file.write(piece)
            file.write(self.tail)


# The degree prompt reads an integer; 0 stops the program at once, a value
# too long for the statement's work area is reported once it has been read
# whole, and after the first value of a line the rest of it is thrown away.
READER_INPUTS = [
    ReaderInput("1 GiB of blanks", b" ", 1 << 30, b"0\n", 1),
    ReaderInput("one 100 MB value", b"1", 100_000_000, b"\n", 300),
    ReaderInput("10 M values `1,`", b"1,", 10_000_000, b"\n2 -4\n\n", 3),
    ReaderInput("10 M empty lines", b"\n", 10_000_000, b"0\n", 1),
    ReaderInput("1 M lines of 20 blanks", b" " * 20 + b"\n", 1_000_000, b"0\n", 1),
]


class Mismatch(Exception):
    pass


@dataclasses.dataclass
class Run:
    cpu_seconds: float
    status: int
    stdout: bytes
    stderr: bytes


def output_actions(work):
    out_path, err_path = work / "run.out", work / "run.err"
    flags = os.O_WRONLY | os.O_CREAT | os.O_TRUNC
    return [
        (os.POSIX_SPAWN_OPEN, 1, str(out_path), flags, 0o644),
        (os.POSIX_SPAWN_OPEN, 2, str(err_path), flags, 0o644),
    ]


def finished_run(child, work):
    _, wait_status, usage = os.wait4(child, 0)
    return Run(
        usage.ru_utime + usage.ru_stime,
        os.waitstatus_to_exitcode(wait_status),
        (work / "run.out").read_bytes(),
        (work / "run.err").read_bytes(),
    )


def spawn_reader(program, input_path, medium, work):
    """Runs `program` with standard input from the file or from a pipe that
    cat fills from it; returns its Run."""
    outputs = output_actions(work)
    feeder = None
    if medium == "file":
        child = os.posix_spawn(
            program,
            [program],
            {},
            file_actions=[(os.POSIX_SPAWN_OPEN, 0, str(input_path), os.O_RDONLY, 0)] + outputs,
        )
    else:
        read_end, write_end = os.pipe()
        try:
            cat = shutil.which("cat")
            feeder = os.posix_spawn(
                cat,
                ["cat", str(input_path)],
                {},
                file_actions=[(os.POSIX_SPAWN_DUP2, write_end, 1)],
            )
            child = os.posix_spawn(
                program, [program], {}, file_actions=[(os.POSIX_SPAWN_DUP2, read_end, 0)] + outputs
            )
        finally:
            os.close(read_end)
            os.close(write_end)
    run = finished_run(child, work)
    if feeder is not None:
        os.waitpid(feeder, 0)
    return run


def peak_after_long_part(program, reader_input, count, work):
    """kokbul's own peak resident size in KiB once it has read the whole
    long part, and the Run it makes of the whole input. (The rusage of a
    child spawned from here would count this script's memory too.)"""
    read_end, write_end = os.pipe()
    try:
        child = os.posix_spawn(
            program,
            [program],
            {},
            file_actions=[(os.POSIX_SPAWN_DUP2, read_end, 0)] + output_actions(work),
        )
        for piece in reader_input.long_part(count):
            view = memoryview(piece)
            while view:
                view = view[os.write(write_end, view) :]
        # Everything sent has been taken once the pipe holds nothing; a
        # moment more lets the last record be worked through.
        queued = bytearray(4)
        while fcntl.ioctl(write_end, termios.FIONREAD, queued) == 0 and any(queued):
            time.sleep(0.001)
        time.sleep(0.05)
        status = Path(f"/proc/{child}/status").read_text()
        peak = int(
            next(line.split()[1] for line in status.splitlines() if line.startswith("VmHWM:"))
        )
        os.write(write_end, reader_input.tail)
    finally:
        os.close(read_end)
        os.close(write_end)
    return peak, finished_run(child, work)


def same_ending(run, twin):
    return (run.status, run.stdout, run.stderr) == (twin.status, twin.stdout, twin.stderr)


@dataclasses.dataclass
class Measurement:
    name: str
    medium: str
    kokbul_seconds: float
    raw_seconds: float
    ratio: float  # the median of the pairs' ratios
    peak_kb: int
    twin_peak_kb: int

    def ratio_met(self):
        return self.ratio <= RATIO_GOAL

    def memory_met(self):
        return self.peak_kb <= self.twin_peak_kb + PEAK_SLACK_KB


def measure(program, raw_loop, reader_input, medium, input_path, twin, peaks, pairs, work):
    # One run of each first, so that both start from the same warm caches.
    spawn_reader(raw_loop, input_path, medium, work)
    spawn_reader(program, input_path, medium, work)
    kokbul_runs, raw_runs = [], []
    for _ in range(pairs):
        run = spawn_reader(program, input_path, medium, work)
        if not same_ending(run, twin):
            raise Mismatch(
                f"{reader_input.name} through a {medium}: status {run.status}, "
                f"not the twin's {twin.status}, or other output"
            )
        kokbul_runs.append(run)
        raw = spawn_reader(raw_loop, input_path, medium, work)
        if raw.status != 0:
            raise Mismatch(f"the raw loop failed on {reader_input.name} through a {medium}")
        raw_runs.append(raw)
    ratios = [
        mine.cpu_seconds / max(raw.cpu_seconds, 1e-6) for mine, raw in zip(kokbul_runs, raw_runs)
    ]
    return Measurement(
        reader_input.name,
        medium,
        statistics.median(run.cpu_seconds for run in kokbul_runs),
        statistics.median(run.cpu_seconds for run in raw_runs),
        statistics.median(ratios),
        *peaks,
    )


def build_raw_loop(work):
    raw_loop = work / "raw_reads"
    subprocess.run(
        [
            os.environ.get("CC", "cc"),
            "-O2",
            "-static",
            "-o",
            str(raw_loop),
            str(BENCH_DIR / "raw_reads.c"),
        ],
        check=True,
    )
    return str(raw_loop)


def report(measurements, pairs):
    print(
        f"CPU time (user + system), medians of {pairs} pairs; ratio: the median of the "
        f"pairs' ratios; peak: kokbul's peak resident size (its short twin's)"
    )
    print(
        f"{'input':24} {'medium':6} {'kokbul s':>9} {'raw s':>8} {'ratio':>6} "
        f"{'peak KiB':>9} {'(twin)':>7}"
    )
    for measurement in measurements:
        marks = ("" if measurement.ratio_met() else " ratio goal missed") + (
            "" if measurement.memory_met() else " memory grows"
        )
        print(
            f"{measurement.name:24} {measurement.medium:6} {measurement.kokbul_seconds:9.3f} "
            f"{measurement.raw_seconds:8.3f} {measurement.ratio:6.2f} "
            f"{measurement.peak_kb:9} {measurement.twin_peak_kb:7}{marks}"
        )
    met = all(m.ratio_met() and m.memory_met() for m in measurements)
    print(
        f"goals: every ratio <= {RATIO_GOAL}, peak within {PEAK_SLACK_KB} KiB of the "
        f"twin's: {'met' if met else 'missed'}"
    )
    return met


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program", help="the kokbul binary to measure (a release build)")
    parser.add_argument(
        "--pairs",
        type=int,
        default=DEFAULT_PAIRS,
        help=f"paired runs per input and medium (default {DEFAULT_PAIRS})",
    )
    parser.add_argument(
        "--scale", type=float, default=1.0, help="the long parts' length as a share of the full one"
    )
    parser.add_argument("--only", help="measure only the inputs whose name holds this text")
    parser.add_argument("--work", help="write the input files here and keep them")
    parser.add_argument(
        "--check",
        action="store_true",
        help="exit 3 when a ratio is above the goal or the memory grows",
    )
    arguments = parser.parse_args()
    if arguments.pairs < 1 or not 0 < arguments.scale <= 1:
        parser.error("--pairs must be at least 1 and --scale in (0, 1]")

    program = str(Path(arguments.program).resolve())
    work = (
        Path(arguments.work) if arguments.work else Path(tempfile.mkdtemp(prefix="reader_limit-"))
    )
    work.mkdir(parents=True, exist_ok=True)
    raw_loop = build_raw_loop(work)
    measurements = []
    try:
        for index, reader_input in enumerate(READER_INPUTS):
            if arguments.only and arguments.only not in reader_input.name:
                continue
            input_path, twin_path = work / f"input{index}.txt", work / f"input{index}-twin.txt"
            reader_input.write(input_path, max(1, round(reader_input.count * arguments.scale)))
            reader_input.write(twin_path, reader_input.twin_count)
            twin = spawn_reader(program, twin_path, "file", work)
            count = max(1, round(reader_input.count * arguments.scale))
            peaks = []
            for pipe_count in (count, reader_input.twin_count):
                peak, run = peak_after_long_part(program, reader_input, pipe_count, work)
                if not same_ending(run, twin):
                    raise Mismatch(
                        f"{reader_input.name}, written to a pipe by the script: "
                        f"status {run.status}, not the twin's {twin.status}, or "
                        "other output"
                    )
                peaks.append(peak)
            for medium in ("file", "pipe"):
                measurements.append(
                    measure(
                        program,
                        raw_loop,
                        reader_input,
                        medium,
                        input_path,
                        twin,
                        peaks,
                        arguments.pairs,
                        work,
                    )
                )
            if not arguments.work:
                input_path.unlink()
    except Mismatch as mismatch:
        print(f"check failed: {mismatch}", file=sys.stderr)
        return 2
    finally:
        if not arguments.work:
            shutil.rmtree(work)
    met = report(measurements, arguments.pairs)
    return 3 if arguments.check and not met else 0


if __name__ == "__main__":
    sys.exit(main())
