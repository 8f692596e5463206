#!/usr/bin/env python3
"""Whole runs of kokbul against the floor: a static C program that makes the
same system calls with the same bytes and nothing else.

    bench/whole_runs.py build/kokbul

For each standard input the script traces kokbul with strace, writes the
floor's steps from that trace, builds the floor (bench/floor.c, static), and
checks with strace that both make the same console calls with the same bytes
and end with the same status. It then reports, as ratios to the floor,

  - instructions per run, counted by callgrind (repeatable), and
  - wall-clock time per run: the median of paired runs, kokbul and floor
    taking turns, each one spawned with standard input from a file and
    standard output and standard error to /dev/null.

Everything is measured twice: with the environment the script was given, as
a run from a script has, and with an empty one. The C library's start-up
grows with the environment, by the same amount for both programs, so the
empty one gives the floor its smallest cost and the ratios their strictest
values.

Needs strace, valgrind and a C compiler that links statically (cc, or $CC).
Exit status: 0 when every goal is met, 3 when one is missed, 2 when the floor
does not match the program's trace.
"""

import argparse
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

# The closing pause reads a line from the same input, so each dialogue that
# reaches it gets one: the final empty line.
STANDARD_INPUTS = [
    ("degree 0", b"0\n"),
    ("degree 1: 2 -4", b"1\n2 -4\n\n"),
    ("degree 2: 1 -3 2", b"2\n1 -3 2\n\n"),
    ("degree 3: 1 -6 11 -6", b"3\n1 -6 11 -6\n\n"),
    ("2.5 at the degree prompt", b"2.5\n\n"),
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
        return (name, int(descriptor), size, decode(strings[0]), result)
    if name in ("fstat", "newfstatat", "statx") and descriptor in CONSOLE_DESCRIPTORS:
        return ("test_device", int(descriptor), result)
    if name == "rt_sigaction":
        signal_name = arguments.split(",", 1)[0]
        if signal_name not in IGNORED_SIGNALS or "sa_handler=SIG_IGN" not in arguments:
            raise Mismatch(f"unexpected rt_sigaction({arguments})")
        return ("ignore_signal", signal_name)
    if name in ("exit_group", "exit"):
        return ("exit", int(arguments))
    if name in ("clone", "clone3", "vfork", "fork", "wait4", "execve"):
        raise Mismatch(f"a child process ({name}) is more than the floor replays")
    return None


def trace(command, input_path, environment, work, label):
    """Runs `command` under strace; returns (console calls, start-up calls,
    standard output, standard error, exit status)."""
    trace_path = work / f"{label}.strace"
    out_path = work / f"{label}.out"
    err_path = work / f"{label}.err"
    with open(input_path, "rb") as stdin, open(out_path, "wb") as stdout, \
            open(err_path, "wb") as stderr:
        status = subprocess.run(
            [shutil.which("strace"), "-f", "-qq", "-xx", "-s", "1000000", "-o", str(trace_path)]
            + command, stdin=stdin, stdout=stdout, stderr=stderr, env=environment).returncode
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
    return console, start_up, out_path.read_bytes(), err_path.read_bytes(), status


def c_string(data):
    return '"' + "".join(f"\\x{byte:02x}" for byte in data) + '"'


def floor_steps(console):
    lines = ["static const struct step steps[] = {"]
    for call in console:
        kind = call[0]
        if kind == "ignore_signal":
            lines.append(f"  {{ignore_signal, {call[1]}, 0, 0}},")
        elif kind == "test_device":
            lines.append(f"  {{test_device, {call[1]}, 0, 0}},")
        elif kind == "read":
            if call[2] > FLOOR_INPUT_BYTES:
                raise Mismatch(f"a read of {call[2]} bytes is more than the floor's buffer")
            lines.append(f"  {{read_input, {call[1]}, 0, {call[2]}}},")
        elif kind == "write":
            lines.append(f"  {{write_bytes, {call[1]}, {c_string(call[3])}, {call[2]}}},")
        elif kind == "exit":
            lines.append(f"  {{finish, {call[1]}, 0, 0}},")
    lines.append("};")
    return "\n".join(lines) + "\n"


def build_floor(console, work, label):
    steps_dir = work / f"{label}-steps"
    steps_dir.mkdir(exist_ok=True)
    (steps_dir / "floor_steps.h").write_text(floor_steps(console))
    floor = work / f"{label}-floor"
    compiler = os.environ.get("CC", "cc")
    subprocess.run([compiler, "-O2", "-static", "-I", str(steps_dir), "-o", str(floor),
                    str(BENCH_DIR / "floor.c")], check=True)
    return floor


def instructions(command, input_path, environment, work, label):
    out_file = work / f"{label}.callgrind"
    with open(input_path, "rb") as stdin:
        subprocess.run([shutil.which("valgrind"), "--tool=callgrind", "--quiet",
                        f"--callgrind-out-file={out_file}"] + command,
                       stdin=stdin, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       env=environment)
    for line in out_file.read_text().splitlines():
        if line.startswith(("summary:", "totals:")):
            return int(line.split()[1]), out_file
    raise Mismatch(f"callgrind gave no total for {label}")


def self_costs(callgrind_file):
    """Instructions spent in each function itself, by name."""
    report = subprocess.run(["callgrind_annotate", "--inclusive=no", "--threshold=100",
                             str(callgrind_file)], capture_output=True, text=True).stdout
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
    actions = [(os.POSIX_SPAWN_OPEN, 0, str(input_path), os.O_RDONLY, 0),
               (os.POSIX_SPAWN_OPEN, 1, os.devnull, os.O_WRONLY, 0),
               (os.POSIX_SPAWN_OPEN, 2, os.devnull, os.O_WRONLY, 0)]
    start = time.perf_counter_ns()
    child = os.posix_spawn(program, [program], environment, file_actions=actions)
    os.waitpid(child, 0)
    return time.perf_counter_ns() - start


def wall_clock(program, floor, input_path, environment, pairs):
    program_times, floor_times = [], []
    for pair in range(WARM_UP_PAIRS + pairs):
        program_time = one_run(program, input_path, environment)
        floor_time = one_run(floor, input_path, environment)
        if pair >= WARM_UP_PAIRS:
            program_times.append(program_time)
            floor_times.append(floor_time)
    return statistics.median(program_times), statistics.median(floor_times)


def measure(program, name, data, environment, pairs, work, label, show_profile):
    input_path = work / f"{label}.txt"
    input_path.write_bytes(data)

    program_trace = trace([program], input_path, environment, work, f"{label}-kokbul")
    floor = build_floor(program_trace[0], work, label)
    floor_trace = trace([str(floor)], input_path, environment, work, f"{label}-floor")
    for part, what in ((0, "console calls"), (2, "standard output"), (3, "standard error"),
                       (4, "exit status")):
        if program_trace[part] != floor_trace[part]:
            raise Mismatch(f"{name}: the floor's {what} differ from kokbul's "
                           f"(traces in {work})")

    program_count, program_profile = instructions([program], input_path, environment, work,
                                                  f"{label}-kokbul")
    floor_count, floor_profile = instructions([str(floor)], input_path, environment, work,
                                              f"{label}-floor")
    program_time, floor_time = wall_clock(program, str(floor), input_path, environment, pairs)
    result = {
        "name": name,
        "calls": len(program_trace[0]),
        "start_up": (len(program_trace[1]), len(floor_trace[1])),
        "extra_start_up": sorted(set(program_trace[1]) - set(floor_trace[1])),
        "instructions": (program_count, floor_count),
        "time": (program_time, floor_time),
    }
    instruction_ratio = program_count / floor_count
    if show_profile or instruction_ratio > INSTRUCTION_GOAL:
        result["profile"] = extra_costs(program_profile, floor_profile)
    return result


def report(results, environment_text, pairs):
    print(f"\nenvironment: {environment_text}; wall-clock: median of {pairs} paired runs")
    print(f"{'input':26} {'calls':>5} {'kokbul Ir':>10} {'floor Ir':>10} {'ratio':>6}  "
          f"{'kokbul us':>9} {'floor us':>9} {'ratio':>6}")
    met = True
    for result in results:
        program_count, floor_count = result["instructions"]
        program_time, floor_time = result["time"]
        instruction_ratio = program_count / floor_count
        time_ratio = program_time / floor_time
        marks = ("" if instruction_ratio <= INSTRUCTION_GOAL else " Ir goal missed") + \
                ("" if time_ratio <= WALL_CLOCK_GOAL else " time goal missed")
        met = met and not marks
        print(f"{result['name']:26} {result['calls']:5} {program_count:10,} {floor_count:10,} "
              f"{instruction_ratio:6.2f}  {program_time / 1000:9.1f} {floor_time / 1000:9.1f} "
              f"{time_ratio:6.2f}{marks}")
    print(f"goals: instructions <= {INSTRUCTION_GOAL}x, wall-clock <= {WALL_CLOCK_GOAL}x the "
          f"floor: {'met' if met else 'MISSED'}")
    print("floor check (strace): the same console calls with the same bytes, the same "
          "output and exit status, on every input")
    for result in results:
        program_calls, floor_calls = result["start_up"]
        extra = ", ".join(result["extra_start_up"]) or "none"
        print(f"  {result['name']}: the C library's start-up calls: kokbul {program_calls}, "
              f"floor {floor_calls}; kinds only kokbul makes: {extra}")
        if "profile" in result:
            print("    instructions kokbul spends beyond the floor, by function:")
        for row in result.get("profile", []):
            print(f"    {row.strip()}")
    return met


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("program", help="the kokbul binary to measure (a release build)")
    parser.add_argument("--pairs", type=int, default=101,
                        help=f"paired runs for the wall-clock medians (at least {MINIMUM_PAIRS})")
    parser.add_argument("--profile", action="store_true",
                        help="show where kokbul's instructions beyond the floor go, for every input")
    parser.add_argument("--work", help="keep traces, floors and callgrind files here")
    arguments = parser.parse_args()
    if arguments.pairs < MINIMUM_PAIRS:
        parser.error(f"--pairs must be at least {MINIMUM_PAIRS}")
    for tool in ("strace", "valgrind", "callgrind_annotate"):
        if shutil.which(tool) is None:
            sys.exit(f"{tool} is needed (apt-get install -y strace valgrind)")

    program = str(Path(arguments.program).resolve())
    environments = [(f"inherited ({len(os.environ)} variables)", "inherited", dict(os.environ)),
                    ("empty", "empty", {})]
    work = Path(arguments.work) if arguments.work else Path(tempfile.mkdtemp(prefix="whole_runs-"))
    work.mkdir(parents=True, exist_ok=True)
    met = True
    for environment_text, short_name, environment in environments:
        try:
            results = [measure(program, name, data, environment, arguments.pairs, work,
                               f"{short_name}-input{index}", arguments.profile)
                       for index, (name, data) in enumerate(STANDARD_INPUTS)]
        except Mismatch as mismatch:
            print(f"floor check failed: {mismatch}", file=sys.stderr)
            return 2
        met = report(results, environment_text, arguments.pairs) and met
    if not arguments.work:
        shutil.rmtree(work)
    return 0 if met else 3


if __name__ == "__main__":
    sys.exit(main())
