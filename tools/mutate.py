#!/usr/bin/env python3
"""Finds the faults the test suite lets through, by mutation testing.

Each mutant is one small change to the production code: a relational
operator (< <=, > >=, == !=), && and || swapped, true and false swapped, a
logical not dropped, an integer constant one up or one down, or a whole
statement deleted. One at a time, the tool puts the change into its file,
rebuilds incrementally in a build folder of its own (the release preset's
settings without link-time optimisation, which only slows the links), runs
the unit tests and then the rest of the suite (every ctest test but the
exhaustive sweep of all 2^32 patterns; the unit tests within --timeout
seconds, the suite within five times that, so that a hang counts as
caught), and puts the file back as it was, also when interrupted.
A mutant the suite passes is a survivor: a fault no test notices, or a
change no behaviour can show (an equivalent mutant).

The candidates are listed in a fixed order (file, line, column, operator);
a sample is drawn from them with a stated seed, so the same command tries
the same mutants on the same code.

    tools/mutate.py --list                       # every candidate and its id
    tools/mutate.py --sample 300 --seed 29       # a seeded sample of them
    tools/mutate.py --files solver/cubic.cpp     # every mutant of one file
    tools/mutate.py --ids ID ...                 # chosen mutants again
    tools/mutate.py --retry build-mutation/mutation-results.txt  # its survivors

Results go to build-mutation/mutation-results.txt, one mutant a line. It is
a tool for people, not a CI gate; it uses at most --jobs cores (6).
"""

import argparse
import dataclasses
import os
import pathlib
import random
import re
import signal
import subprocess
import sys
import time

SOURCE = pathlib.Path(__file__).resolve().parent.parent

# The production code the Linux suite runs: the Windows and browser ports
# cannot run here (their pure rules can), and the power-of-ten tables are
# written by their generators and checked against them.
PRODUCTION = ["base", "conversions", "platform", "runtime", "console_io", "solver", "program"]
LEFT_OUT = {
    "conversions/detail/power_of_ten_tables.h",
    "platform/browser_console_port.cpp",
    "platform/browser_page_messages.cpp",
    "platform/page_messages.h",
    "platform/windows_console_port.cpp",
    "platform/windows_console_port.h",
}

RELATIONAL = {"<": "<=", "<=": "<", ">": ">=", ">=": ">", "==": "!=", "!=": "=="}
# A binary operator stands between blanks in formatted code, which tells it
# from a template's angle brackets and from << and >>.
RELATIONAL_RE = re.compile(r"(?<= )(<=|>=|==|!=|<|>)(?= )")
LOGICAL_RE = re.compile(r"(?<= )(&&|\|\|)(?= )")
BOOLEAN_RE = re.compile(r"\b(true|false)\b")
NOT_RE = re.compile(r"!(?=[\w(])")
# A decimal integer literal with its suffix, not part of a name, a floating
# literal or a hexadecimal one.
INTEGER_RE = re.compile(r"(?<![\w.'])(?<![eE][+-])(\d[\d']*)([uUlL]*)(?![\w.'])")

ASSIGNMENT = r"(=|\+=|-=|\*=|/=|%=|\|=|&=|\^=|<<=|>>=)"
DELETABLE = [
    re.compile(r"^(\+\+|--)[\w.\->\[\]]+;$"),
    re.compile(r"^[\w.\->\[\]*]+(\+\+|--);$"),
    re.compile(r"^[\w.\->\[\]*]+ " + ASSIGNMENT + r" .*;$"),
    re.compile(r"^[\w.:\->\[\]]+\(.*\);$"),
    re.compile(r"^if \(.*\) [^{}]*;$"),
    re.compile(r"^continue;$"),
]


@dataclasses.dataclass
class Mutant:
    path: str
    line: int  # from 1
    column: int  # from 1
    operator: str
    original: str
    replacement: str

    @property
    def ident(self):
        return f"{self.path}:{self.line}:{self.column}:{self.operator}"

    def describe(self):
        if self.operator == "delete":
            return f"deleted: {self.original.strip()}"
        return f"{self.original!r} -> {self.replacement!r}"


def production_files():
    files = []
    for folder in PRODUCTION:
        for path in sorted((SOURCE / folder).rglob("*")):
            relative = path.relative_to(SOURCE).as_posix()
            if path.suffix in (".cpp", ".h") and relative not in LEFT_OUT:
                files.append(relative)
    return files


def masked_code(lines):
    """Each line with comments removed and the insides of string and
    character literals blanked, the columns unchanged; None for lines that
    hold no code to mutate (preprocessor lines, static assertions)."""
    masked = []
    in_block_comment = False
    for text in lines:
        out = []
        index = 0
        quote = None
        while index < len(text):
            char = text[index]
            if in_block_comment:
                if text.startswith("*/", index):
                    in_block_comment = False
                    out.append("  ")
                    index += 2
                    continue
                out.append(" ")
            elif quote:
                if char == "\\":
                    out.append("  ")
                    index += 2
                    continue
                if char == quote:
                    quote = None
                    out.append(char)
                else:
                    out.append("_")
            elif text.startswith("//", index):
                break
            elif text.startswith("/*", index):
                in_block_comment = True
                out.append("  ")
                index += 2
                continue
            elif char in "\"'" and not (char == "'" and index > 0 and text[index - 1].isdigit()):
                quote = char
                out.append(char)
            else:
                out.append(char)
            index += 1
        code = "".join(out).rstrip()
        stripped = code.strip()
        if stripped.startswith("#") or "static_assert" in stripped:
            masked.append(None)
        else:
            masked.append(code)
    return masked


def starts_statement(masked, index):
    """Whether the code of line `index` begins a statement: the code line
    before it ends one, opens or closes a block, or is a label."""
    for previous in range(index - 1, -1, -1):
        code = masked[previous]
        if code is None or not code.strip():
            continue
        return code.rstrip().endswith((";", "{", "}", ":"))
    return True


def balanced(code):
    return code.count("(") == code.count(")")


def mutants_of(path):
    lines = (SOURCE / path).read_text().splitlines()
    masked = masked_code(lines)
    found = []
    for index, code in enumerate(masked):
        if not code:
            continue
        number = index + 1

        def add(start, operator, original, replacement):
            found.append(Mutant(path, number, start + 1, operator, original, replacement))

        for match in RELATIONAL_RE.finditer(code):
            add(match.start(), match.group(1), match.group(1), RELATIONAL[match.group(1)])
        for match in LOGICAL_RE.finditer(code):
            swapped = "||" if match.group(1) == "&&" else "&&"
            add(match.start(), match.group(1), match.group(1), swapped)
        for match in BOOLEAN_RE.finditer(code):
            swapped = "false" if match.group(1) == "true" else "true"
            add(match.start(), match.group(1), match.group(1), swapped)
        for match in NOT_RE.finditer(code):
            add(match.start(), "!", "!", "")
        for match in INTEGER_RE.finditer(code):
            value = int(match.group(1).replace("'", ""))
            suffix = match.group(2)
            add(match.start(), "+1", match.group(0), f"{value + 1}{suffix}")
            if value > 0:
                add(match.start(), "-1", match.group(0), f"{value - 1}{suffix}")
        statement = code.strip()
        if (
            any(pattern.match(statement) for pattern in DELETABLE)
            and balanced(statement)
            and starts_statement(masked, index)
        ):
            add(len(code) - len(code.lstrip()), "delete", lines[index], "")
    return found


def all_mutants(files):
    mutants = []
    for path in files:
        mutants.extend(mutants_of(path))
    return mutants


def mutated_text(original_text, mutant):
    lines = original_text.split("\n")
    line = lines[mutant.line - 1]
    if mutant.operator == "delete":
        # An empty line keeps every other line's number.
        lines[mutant.line - 1] = ""
    else:
        start = mutant.column - 1
        if line[start : start + len(mutant.original)] != mutant.original:
            raise RuntimeError(f"{mutant.ident}: the line has changed since it was listed")
        lines[mutant.line - 1] = (
            line[:start] + mutant.replacement + line[start + len(mutant.original) :]
        )
    return "\n".join(lines)


class Runner:
    def __init__(self, options):
        self.build = pathlib.Path(options.build_dir).resolve()
        self.jobs = options.jobs
        self.timeout = options.timeout

    def run(self, command, limit):
        """The command's exit status, or None when it ran past `limit`
        seconds (it is stopped with everything it started)."""
        process = subprocess.Popen(
            command,
            cwd=SOURCE,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
            start_new_session=True,
        )
        try:
            return process.wait(timeout=limit)
        except subprocess.TimeoutExpired:
            return None
        finally:
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()

    def configure(self):
        if (self.build / "build.ninja").exists():
            return
        command = [
            "cmake",
            "-S",
            str(SOURCE),
            "-B",
            str(self.build),
            "-G",
            "Ninja",
            "-DCMAKE_BUILD_TYPE=Release",
            "-DCMAKE_CXX_COMPILER=g++",
            "-DCMAKE_COMPILE_WARNING_AS_ERROR=ON",
            "-DKOKBUL_STATIC_LINK=ON",
            "-DKOKBUL_WHOLE_PROGRAM_OPTIMIZATION=OFF",
            "-DKOKBUL_BUILD_TESTS=ON",
            "-DKOKBUL_BUILD_BENCHMARKS=OFF",
        ]
        if subprocess.run(command, stdout=subprocess.DEVNULL).returncode != 0:
            sys.exit("configuring the mutation build failed")

    def built(self):
        return self.run(["cmake", "--build", str(self.build), f"-j{self.jobs}"], 900) == 0

    def verdict(self):
        """'unit', 'suite' or 'timeout' for the tests that failed, or None
        when all passed."""
        for tests in ("kokbul_conversions_tests", "kokbul_tests"):
            unit = self.run([str(self.build / "tests" / tests), "--gtest_brief=1"], self.timeout)
            if unit is None:
                return "timeout"
            if unit != 0:
                return "unit"
        # The unit tests again under ctest cost little; the end-to-end tests
        # run the mutated binary.
        suite = self.run(
            [
                "ctest",
                "--test-dir",
                str(self.build),
                f"-j{self.jobs}",
                "--timeout",
                str(self.timeout),
                "--stop-on-failure",
                "-LE",
                "exhaustive",
            ],
            5 * self.timeout,
        )
        if suite is None:
            return "timeout"
        return "suite" if suite != 0 else None


def restore_on_signals():
    def stop(signum, _frame):
        raise KeyboardInterrupt(f"signal {signum}")

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGHUP, stop)


def try_mutant(runner, mutant):
    path = SOURCE / mutant.path
    original = path.read_bytes()
    try:
        path.write_text(mutated_text(original.decode(), mutant))
        if not runner.built():
            return "no-build"
        caught = runner.verdict()
        return f"caught-{caught}" if caught else "SURVIVED"
    finally:
        path.write_bytes(original)


def select(options, candidates):
    if options.ids:
        by_id = {mutant.ident: mutant for mutant in candidates}
        missing = [ident for ident in options.ids if ident not in by_id]
        if missing:
            sys.exit("no such mutant: " + " ".join(missing))
        return [by_id[ident] for ident in options.ids]
    if options.retry:
        idents = []
        for line in pathlib.Path(options.retry).read_text().splitlines():
            fields = line.split("\t")
            if len(fields) >= 2 and fields[0] == "SURVIVED":
                idents.append(fields[1])
        options.ids = idents
        options.retry = None
        return select(options, candidates)
    chosen = candidates
    if options.sample is not None and options.sample < len(candidates):
        chosen = random.Random(options.seed).sample(candidates, options.sample)
        # Back in file order: neighbouring mutants rebuild the same files.
        order = {mutant.ident: index for index, mutant in enumerate(candidates)}
        chosen.sort(key=lambda mutant: order[mutant.ident])
    return chosen


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--files", nargs="+", help="mutate only these files (paths from the top)")
    parser.add_argument("--sample", type=int, help="try this many mutants, drawn with --seed")
    parser.add_argument("--seed", type=int, default=29)
    parser.add_argument("--ids", nargs="+", help="try these mutants (ids from --list)")
    parser.add_argument("--retry", help="try the survivors of an earlier results file")
    parser.add_argument("--list", action="store_true", help="list the candidates and stop")
    parser.add_argument("--build-dir", default=str(SOURCE / "build-mutation"))
    parser.add_argument("--results", help="results file (default: in the build folder)")
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--timeout", type=int, default=60, help="seconds a test may take")
    options = parser.parse_args()

    files = options.files or production_files()
    candidates = all_mutants(files)
    if options.list:
        for mutant in candidates:
            print(f"{mutant.ident}\t{mutant.describe()}")
        print(f"{len(candidates)} candidates in {len(files)} files", file=sys.stderr)
        return 0

    chosen = select(options, candidates)
    runner = Runner(options)
    runner.configure()
    results = pathlib.Path(options.results or runner.build / "mutation-results.txt")
    print(f"{len(chosen)} of {len(candidates)} candidates (seed {options.seed})", flush=True)
    restore_on_signals()
    if not runner.built() or runner.verdict() is not None:
        sys.exit("the unmutated code does not build or pass its tests")

    counts = {}
    survivors = []
    started = time.monotonic()
    with results.open("w") as out:
        for number, mutant in enumerate(chosen, 1):
            outcome = try_mutant(runner, mutant)
            counts[outcome] = counts.get(outcome, 0) + 1
            if outcome == "SURVIVED":
                survivors.append(mutant)
            out.write(f"{outcome}\t{mutant.ident}\t{mutant.describe()}\n")
            out.flush()
            print(
                f"[{number}/{len(chosen)}] {outcome:14} {mutant.ident}  {mutant.describe()}",
                flush=True,
            )
    # The restored sources leave the last mutant's objects behind: build them again.
    runner.built()
    compiled = len(chosen) - counts.get("no-build", 0)
    caught = compiled - len(survivors)
    print(
        f"\n{len(chosen)} tried in {time.monotonic() - started:.0f} s: "
        f"{counts.get('no-build', 0)} did not build, {caught} of {compiled} caught "
        f"({', '.join(f'{key} {value}' for key, value in sorted(counts.items()))})"
    )
    for mutant in survivors:
        print(f"  survived: {mutant.ident}  {mutant.describe()}")
    print(f"results: {results}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
