#!/usr/bin/env python3
"""Whole runs of kokbul against the floor: a static C program that makes the
same system calls with the same bytes and nothing else, linked as kokbul is
(static, or a static PIE).

    bench/whole_runs.py build/kokbul

For each standard input the script traces kokbul with strace, writes the
floor's steps from that trace, builds the floor (bench/floor.c, linked as
kokbul is), and checks with strace that both make the same console calls
with the same bytes and end with the same status. It then reports, as ratios to the floor,

  - instructions per run, counted by callgrind (repeatable), and
  - wall-clock time per run: paired runs, kokbul and floor taking turns,
    each one spawned with standard input from a file and standard output
    and standard error to /dev/null; the ratio of each pair, and their
    spread (minimum, median, maximum).

Everything is measured twice: with the environment the script was given, as
a run from a script has, and with an empty one. The C library's start-up
grows with the environment, by the same amount for both programs, so the
empty one gives the floor its smallest cost and the ratios their strictest
values.

Needs strace, valgrind and a C compiler that links statically (cc, or $CC).
Exit status: 0 when everything was measured, 2 when the floor does not match
the program's trace. With --check, 3 when a goal is missed with the
environment the script was given (the empty one's figures are shown, not
checked: there the floor is little more than the C library's start-up).
"""

import argparse
import dataclasses
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

BENCH_DIR = Path(__file__).resolve().parent


@dataclasses.dataclass(frozen=True)
class StandardInput:
    name: str
    data: bytes


# The closing pause reads a line from the same input, so each dialogue that
# reaches it gets one: the final empty line.
STANDARD_INPUTS = [
    StandardInput("degree 0", b"0\n"),
    StandardInput("degree 1: 2 -4", b"1\n2 -4\n\n"),
    StandardInput("degree 2: 1 -3 2", b"2\n1 -3 2\n\n"),
    StandardInput("degree 3: 1 -6 11 -6", b"3\n1 -6 11 -6\n\n"),
    StandardInput("2.5 at the degree prompt", b"2.5\n\n"),
]

INSTRUCTION_GOAL = 1.3
WALL_CLOCK_GOAL = 1.2
MINIMUM_PAIRS = 30
WARM_UP_PAIRS = 5
CONSOLE_DESCRIPTORS = ("0", "1", "2")
# The floor reads into a buffer of this size (bench/floor.c).
FLOOR_INPUT_BYTES = 4096

CALL = re.compile(r"^(?:\d+\s+)?(\w+)\((.*)\)\s+=\s+(\S+)")
HEX_STRING = re.compile(r'"((?:\\x[0-9a-f]{2})*)"')


# The signals the program ignores from start-up: a closed reader and the file
# size limit are failed writes for it, not a kill.
IGNORED_SIGNALS = ("SIGPIPE", "SIGXFSZ")


class Mismatch(Exception):
    pass


# The console calls of a run, in a form that compares across programs.
@dataclasses.dataclass(frozen=True)
class IgnoreSignal:
    signal: str  # its name, as strace and signal.h spell it


@dataclasses.dataclass(frozen=True)
class TestDevice:
    descriptor: int
    result: str


@dataclasses.dataclass(frozen=True)
class AskInputOffset:
    """Where standard input's offset is, asked after a read (lseek to 0
    from where it is)."""

    descriptor: int
    result: str


@dataclasses.dataclass(frozen=True)
class MoveInputTo:
    """Standard input's offset moved to the first byte the program did not
    use."""

    descriptor: int
    offset: int
    result: str


@dataclasses.dataclass(frozen=True)
class Read:
    descriptor: int
    size: int  # the capacity asked for
    data: bytes
    result: str


@dataclasses.dataclass(frozen=True)
class Write:
    descriptor: int
    size: int
    data: bytes
    result: str


@dataclasses.dataclass(frozen=True)
class Exit:
    status: int


@dataclasses.dataclass
class Trace:
    console: list  # of the call records above
    start_up: list  # names of the C library's own start-up calls
    stdout: bytes
    stderr: bytes
    status: int


@dataclasses.dataclass(frozen=True)
class Environment:
    description: str
    label: str  # in the names of the work files
    variables: dict
    checked: bool  # whether --check holds its figures to the goals


@dataclasses.dataclass(frozen=True)
class Spread:
    minimum: float
    median: float
    maximum: float

    @classmethod
    def of(cls, values):
        return cls(min(values), statistics.median(values), max(values))


@dataclasses.dataclass
class Measurement:
    name: str
    calls: int
    program_start_up: int
    floor_start_up: int
    extra_start_up: list  # kinds of start-up call only kokbul makes
    program_instructions: int
    floor_instructions: int
    program_time: float  # median nanoseconds per run
    floor_time: float
    time_ratios: Spread  # kokbul's time over the floor's, pair by pair
    profile: list  # where kokbul's extra instructions go, when asked or missed

    @property
    def instruction_ratio(self):
        return self.program_instructions / self.floor_instructions

    def goals_met(self):
        return (
            self.instruction_ratio <= INSTRUCTION_GOAL
            and self.time_ratios.median <= WALL_CLOCK_GOAL
        )


def decode(hex_text):
    return bytes.fromhex(hex_text.replace("\\x", ""))


def console_call(name, arguments, result):
    """The call in a form that compares across programs, or None for a call
    of the C library's own start-up (brk, arch_prctl, readlink, ...)."""
    descriptor = arguments.split(",", 1)[0].strip()
    if name in ("read", "write") and descriptor in CONSOLE_DESCRIPTORS:
        strings = HEX_STRING.findall(arguments)
        if not strings:
            raise Mismatch(f"no bytes traced in {name}({arguments})")
        size = int(arguments.rsplit(",", 1)[1])
        record = Read if name == "read" else Write
        return record(int(descriptor), size, decode(strings[0]), result)
    if name in ("fstat", "newfstatat", "statx") and descriptor in CONSOLE_DESCRIPTORS:
        return TestDevice(int(descriptor), result)
    if name == "lseek" and descriptor in CONSOLE_DESCRIPTORS:
        offset, whence = (part.strip() for part in arguments.split(",")[1:3])
        if whence == "SEEK_CUR" and int(offset) == 0:
            return AskInputOffset(int(descriptor), result)
        if whence == "SEEK_SET" and int(offset) >= 0:
            return MoveInputTo(int(descriptor), int(offset), result)
        raise Mismatch(f"unexpected lseek({arguments})")
    if name == "rt_sigaction":
        signal_name = arguments.split(",", 1)[0]
        if signal_name not in IGNORED_SIGNALS or "sa_handler=SIG_IGN" not in arguments:
            raise Mismatch(f"unexpected rt_sigaction({arguments})")
        return IgnoreSignal(signal_name)
    if name in ("exit_group", "exit"):
        return Exit(int(arguments))
    if name in ("clone", "clone3", "vfork", "fork", "wait4", "execve"):
        raise Mismatch(f"a child process ({name}) is more than the floor replays")
    return None


def trace(command, input_path, environment, work, label):
    """Runs `command` under strace and returns its Trace."""
    trace_path = work / f"{label}.strace"
    out_path = work / f"{label}.out"
    err_path = work / f"{label}.err"
    with open(input_path, "rb") as stdin, open(out_path, "wb") as stdout, open(
        err_path, "wb"
    ) as stderr:
        status = subprocess.run(
            [shutil.which("strace"), "-f", "-qq", "-xx", "-s", "1000000", "-o", str(trace_path)]
            + command,
            stdin=stdin,
            stdout=stdout,
            stderr=stderr,
            env=environment,
        ).returncode
    console, start_up = [], []
    for index, line in enumerate(trace_path.read_text().splitlines()):
        match = CALL.match(line)
        if match is None:
            continue
        name, arguments, result = match.groups()
        if index == 0 and name == "execve":
            continue
        call = console_call(name, arguments, result)
        if call is None:
            start_up.append(name)
        else:
            console.append(call)
    return Trace(console, start_up, out_path.read_bytes(), err_path.read_bytes(), status)


def c_string(data):
    return '"' + "".join(f"\\x{byte:02x}" for byte in data) + '"'


def floor_steps(console):
    lines = ["static const struct step steps[] = {"]
    for call in console:
        if isinstance(call, IgnoreSignal):
            lines.append(f"  {{ignore_signal, {call.signal}, 0, 0}},")
        elif isinstance(call, TestDevice):
            lines.append(f"  {{test_device, {call.descriptor}, 0, 0}},")
        elif isinstance(call, AskInputOffset):
            lines.append(f"  {{ask_input_offset, {call.descriptor}, 0, 0}},")
        elif isinstance(call, MoveInputTo):
            lines.append(f"  {{move_input_to, {call.descriptor}, 0, {call.offset}}},")
        elif isinstance(call, Read):
            if call.size > FLOOR_INPUT_BYTES:
                raise Mismatch(f"a read of {call.size} bytes is more than the floor's buffer")
            lines.append(f"  {{read_input, {call.descriptor}, 0, {call.size}}},")
        elif isinstance(call, Write):
            lines.append(
                f"  {{write_bytes, {call.descriptor}, {c_string(call.data)}, " f"{call.size}}},"
            )
        elif isinstance(call, Exit):
            lines.append(f"  {{finish, {call.status}, 0, 0}},")
    lines.append("};")
    return "\n".join(lines) + "\n"


def is_static_pie(program):
    """Whether `program` is a static PIE: position-independent, with no
    dynamic loader to start it."""
    headers = subprocess.run(
        ["readelf", "-lW", program], check=True, capture_output=True, text=True
    ).stdout
    return "Position-Independent Executable" in headers and " INTERP " not in headers


# The floor is linked as the program is: a static PIE pays for relocating
# its image at start-up, the C library's part of it too.
STATIC_LINK = ["-static"]
STATIC_PIE_LINK = ["-fPIE", "-static-pie", "-Wl,-z,relro", "-Wl,-z,now"]


def build_floor(console, work, label, link):
    steps_dir = work / f"{label}-steps"
    steps_dir.mkdir(exist_ok=True)
    (steps_dir / "floor_steps.h").write_text(floor_steps(console))
    floor = work / f"{label}-floor"
    compiler = os.environ.get("CC", "cc")
    subprocess.run(
        [compiler, "-O2"]
        + link
        + ["-I", str(steps_dir), "-o", str(floor), str(BENCH_DIR / "floor.c")],
        check=True,
    )
    return floor


def instructions(command, input_path, environment, work, label):
    out_file = work / f"{label}.callgrind"
    with open(input_path, "rb") as stdin:
        subprocess.run(
            [
                shutil.which("valgrind"),
                "--tool=callgrind",
                "--quiet",
                f"--callgrind-out-file={out_file}",
            ]
            + command,
            stdin=stdin,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            env=environment,
        )
    for line in out_file.read_text().splitlines():
        if line.startswith(("summary:", "totals:")):
            return int(line.split()[1]), out_file
    raise Mismatch(f"callgrind gave no total for {label}")


def self_costs(callgrind_file):
    """Instructions spent in each function itself, by name."""
    report = subprocess.run(
        ["callgrind_annotate", "--inclusive=no", "--threshold=100", str(callgrind_file)],
        capture_output=True,
        text=True,
    ).stdout
    costs = {}
    for line in report.splitlines():
        match = re.match(r"^\s*([\d,]+) \([^)]*\)\s+\S*?:(.*?)(?: \[[^]]*\])?$", line)
        if match and "PROGRAM TOTALS" not in line:
            name = match.group(2)
            costs[name] = costs.get(name, 0) + int(match.group(1).replace(",", ""))
    return costs


def extra_costs(program_file, floor_file, count=12):
    """The functions whose cost kokbul has over the floor, costliest first."""
    program, floor = self_costs(program_file), self_costs(floor_file)
    extra = {name: cost - floor.get(name, 0) for name, cost in program.items()}
    ranked = sorted(extra.items(), key=lambda item: -item[1])
    return [f"{cost:7,}  {name}" for name, cost in ranked[:count] if cost > 0]


def one_run(program, input_path, environment):
    actions = [
        (os.POSIX_SPAWN_OPEN, 0, str(input_path), os.O_RDONLY, 0),
        (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
        (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0),
    ]
    start = time.perf_counter_ns()
    child = os.posix_spawn(program, [program], environment, file_actions=actions)
    os.waitpid(child, 0)
    return time.perf_counter_ns() - start


def wall_clock(program, floor, input_path, environment, pairs):
    """Median times of kokbul and the floor, and the spread of the ratio of
    each pair."""
    program_times, floor_times = [], []
    for pair in range(WARM_UP_PAIRS + pairs):
        program_time = one_run(program, input_path, environment)
        floor_time = one_run(floor, input_path, environment)
        if pair >= WARM_UP_PAIRS:
            program_times.append(program_time)
            floor_times.append(floor_time)
    ratios = [mine / floor for mine, floor in zip(program_times, floor_times)]
    return statistics.median(program_times), statistics.median(floor_times), Spread.of(ratios)


def measure(program, standard_input, environment, pairs, work, label, show_profile, floor_link):
    input_path = work / f"{label}.txt"
    input_path.write_bytes(standard_input.data)
    variables = environment.variables

    program_trace = trace([program], input_path, variables, work, f"{label}-kokbul")
    floor = build_floor(program_trace.console, work, label, floor_link)
    floor_trace = trace([str(floor)], input_path, variables, work, f"{label}-floor")
    for field in ("console", "stdout", "stderr", "status"):
        if getattr(program_trace, field) != getattr(floor_trace, field):
            raise Mismatch(
                f"{standard_input.name}: the floor's {field} differ from "
                f"kokbul's (traces in {work})"
            )

    program_count, program_profile = instructions(
        [program], input_path, variables, work, f"{label}-kokbul"
    )
    floor_count, floor_profile = instructions(
        [str(floor)], input_path, variables, work, f"{label}-floor"
    )
    program_time, floor_time, time_ratios = wall_clock(
        program, str(floor), input_path, variables, pairs
    )
    measurement = Measurement(
        name=standard_input.name,
        calls=len(program_trace.console),
        program_start_up=len(program_trace.start_up),
        floor_start_up=len(floor_trace.start_up),
        extra_start_up=sorted(set(program_trace.start_up) - set(floor_trace.start_up)),
        program_instructions=program_count,
        floor_instructions=floor_count,
        program_time=program_time,
        floor_time=floor_time,
        time_ratios=time_ratios,
        profile=[],
    )
    if show_profile or measurement.instruction_ratio > INSTRUCTION_GOAL:
        measurement.profile = extra_costs(program_profile, floor_profile)
    return measurement


def report(measurements, environment, pairs):
    """Prints one environment's figures; returns whether its goals are met."""
    checked = "checked with --check" if environment.checked else "shown, not checked"
    print(
        f"\nenvironment: {environment.description} ({checked}); wall-clock: "
        f"{pairs} paired runs, the ratio of each pair as minimum / median / maximum"
    )
    print(
        f"{'input':26} {'calls':>5} {'kokbul Ir':>10} {'floor Ir':>10} {'ratio':>6}  "
        f"{'kokbul us':>9} {'floor us':>9} {'min':>5} {'median':>6} {'max':>5}"
    )
    for measurement in measurements:
        spread = measurement.time_ratios
        marks = ("" if measurement.instruction_ratio <= INSTRUCTION_GOAL else " Ir goal missed") + (
            "" if spread.median <= WALL_CLOCK_GOAL else " time goal missed"
        )
        print(
            f"{measurement.name:26} {measurement.calls:5} "
            f"{measurement.program_instructions:10,} {measurement.floor_instructions:10,} "
            f"{measurement.instruction_ratio:6.2f}  {measurement.program_time / 1000:9.1f} "
            f"{measurement.floor_time / 1000:9.1f} {spread.minimum:5.2f} {spread.median:6.2f} "
            f"{spread.maximum:5.2f}{marks}"
        )
    met = all(measurement.goals_met() for measurement in measurements)
    print(
        f"goals: instructions <= {INSTRUCTION_GOAL}x, median wall-clock ratio <= "
        f"{WALL_CLOCK_GOAL}x the floor: {'met' if met else 'missed'}"
    )
    print(
        "floor check (strace): the same console calls with the same bytes, the same "
        "output and exit status, on every input"
    )
    for measurement in measurements:
        extra = ", ".join(measurement.extra_start_up) or "none"
        print(
            f"  {measurement.name}: the C library's start-up calls: kokbul "
            f"{measurement.program_start_up}, floor {measurement.floor_start_up}; kinds only "
            f"kokbul makes: {extra}"
        )
        if measurement.profile:
            print("    instructions kokbul spends beyond the floor, by function:")
        for row in measurement.profile:
            print(f"    {row.strip()}")
    return met


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program", help="the kokbul binary to measure (a release build)")
    parser.add_argument(
        "--pairs",
        type=int,
        default=101,
        help=f"paired runs for the wall-clock ratios (at least {MINIMUM_PAIRS})",
    )
    parser.add_argument(
        "--profile",
        action="store_true",
        help="show where kokbul's instructions beyond the floor go, for every input",
    )
    parser.add_argument("--work", help="keep traces, floors and callgrind files here")
    parser.add_argument(
        "--static-floor",
        action="store_true",
        help="link the floor as a plain static program even when kokbul is a static PIE, "
        "to show what relocating kokbul's image costs",
    )
    parser.add_argument(
        "--check",
        action="store_true",
        help="exit 3 when a goal is missed with the environment given",
    )
    arguments = parser.parse_args()
    if arguments.pairs < MINIMUM_PAIRS:
        parser.error(f"--pairs must be at least {MINIMUM_PAIRS}")
    for tool in ("strace", "valgrind", "callgrind_annotate"):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is needed (apt-get install -y strace valgrind)")

    program = str(Path(arguments.program).resolve())
    pie = is_static_pie(program) and not arguments.static_floor
    floor_link = STATIC_PIE_LINK if pie else STATIC_LINK
    print(f"the floor is linked as: {' '.join(floor_link)}")
    environments = [
        Environment(
            f"inherited, {len(os.environ)} variables", "inherited", dict(os.environ), checked=True
        ),
        Environment("empty", "empty", {}, checked=False),
    ]
    work = Path(arguments.work) if arguments.work else Path(tempfile.mkdtemp(prefix="whole_runs-"))
    work.mkdir(parents=True, exist_ok=True)
    missed = []
    for environment in environments:
        try:
            measurements = [
                measure(
                    program,
                    standard_input,
                    environment,
                    arguments.pairs,
                    work,
                    f"{environment.label}-input{index}",
                    arguments.profile,
                    floor_link,
                )
                for index, standard_input in enumerate(STANDARD_INPUTS)
            ]
        except Mismatch as mismatch:
            print(f"floor check failed: {mismatch}", file=sys.stderr)
            return 2
        if not report(measurements, environment, arguments.pairs) and environment.checked:
            missed.append(environment.description)
    if not arguments.work:
        shutil.rmtree(work)
    if arguments.check:
        verdict = f"MISSED with {', '.join(missed)}" if missed else "met"
        print(f"\n--check: goals with the environment given: {verdict}")
        return 3 if missed else 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
