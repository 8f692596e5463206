"""Whole runs of kokbul as tables: what is typed, what the run should show.

`Case.expect` builds the expected standard output on a `Screen`, so one table
serves every wiring of the descriptors: on a shared console and with either
side redirected the same steps give different bytes.

The closing pause's commands "z", "zz" and "slow" are small scripts on PATH
(see `command_environment`; for kokbul.exe, copies of a small Windows
program) that say that they ran; a command wrongly run or wrongly skipped
shows in standard output. A false "sh" (for kokbul.exe a false "cmd.exe")
first on PATH would show in the same way if the pause looked for its shell
there.
"""

import collections
import os
import shutil
import stat

from expected_console import (
    CUBIC_PROMPT,
    LINEAR_PROMPT,
    LINEAR_RESULT,
    NO_FURTHER_ROOT,
    NO_REAL_ROOT,
    QUADRATIC_PROMPT,
    REFUSAL,
    ROOTS_HEADING,
    SINGLE_ROOT,
    ShellEcho,
    command_not_run,
    console_report,
    math_report,
    real,
)
import kokbul_run
from program_facts import RECORD_COLUMNS

# `unread`: typed input left in the terminal afterwards (None: not looked at).
Case = collections.namedtuple(
    "Case", "name input expect stderr status unread", defaults=(b"", 0, b"")
)

Z_RAN = b"z ran\n"
ZZ_RAN = b"zz ran\n"


def command_environment(directory):
    """The environment for a run whose pause may start "z", "zz" or "slow"."""
    environment = dict(os.environ)
    if kokbul_run.runs_windows_build():
        for name in ("z", "zz", "slow", "cmd"):
            shutil.copy(
                kokbul_run.windows_command_program(), os.path.join(directory, name + ".exe")
            )
        # wine builds the Windows PATH from its own settings and this.
        environment["WINEPATH"] = kokbul_run.windows_path(directory)
        return environment
    scripts = {
        "z": "echo z ran",
        "zz": "echo zz ran",
        "sh": "echo sh ran",
        "slow": "sleep 0.3; echo slow ran",
    }
    for name, script_text in scripts.items():
        path = os.path.join(directory, name)
        with open(path, "w") as script:
            script.write("#!/bin/sh\n%s\n" % script_text)
        os.chmod(path, stat.S_IRWXU)
    environment["PATH"] = directory + os.pathsep + environment.get("PATH", "/usr/bin:/bin")
    return environment


def linear_result(text):
    return LINEAR_RESULT + real(text)


def quadratic_roots(first, second):
    return (ROOTS_HEADING, b"x1=" + real(first) + b" " + b"x2=" + real(second))


def cubic_roots(first, second, third):
    return (ROOTS_HEADING, b"x1=" + real(first) + b" x2=" + real(second) + b" x3=" + real(third))


# The cubic prompt is longer than a record and goes on in a second one.
CUBIC_PROMPT_RECORDS = (CUBIC_PROMPT[:RECORD_COLUMNS], CUBIC_PROMPT[RECORD_COLUMNS:])


def linear_run(result_text, command_output=b""):
    return lambda s: (
        s.opening()
        .read()
        .record(LINEAR_PROMPT)
        .read()
        .record(linear_result(result_text))
        .closing(command_output)
        .end()
    )


def cubic_single_root(text):
    return lambda s: (
        s.opening()
        .read()
        .records(*CUBIC_PROMPT_RECORDS)
        .read()
        .records(SINGLE_ROOT + real(text), NO_FURTHER_ROOT)
        .closing()
        .end()
    )


def negative_degree_pause(command_output=b""):
    return lambda s: s.opening().read().pause(command_output).end()


def fault_after(prompt_records):
    """A fault in the computation: nothing after the coefficients' line."""
    return lambda s: s.opening().read().records(*prompt_records).read().end()


# Complete runs, the same whichever way the descriptors are wired.
COMMON_CASES = [
    Case("degree 1: 2x-4=0", b"1\n2 -4\n\n", linear_run(b"2.000000")),
    Case("degree 1: the root -0 shows without a sign", b"1\n4 0\n\n", linear_run(b"0.000000E+00")),
    Case("degree 1: coefficients over two lines", b"1\n2\n-4\n\n", linear_run(b"2.000000")),
    Case("degree 1: a root below 1 in exponent form", b"1\n2 1\n\n", linear_run(b"-5.000000E-01")),
    Case(
        "empty lines before the degree show nothing",
        b"\n  \n\n1\n2 -4\n\n",
        linear_run(b"2.000000"),
    ),
    Case("values after the degree are discarded", b"1 9 9\n2 -4\n\n", linear_run(b"2.000000")),
    Case("degree 0 stops", b"0\n", lambda s: s.opening().read().stop().end()),
    Case("a comma leaves the degree 0", b",\n", lambda s: s.opening().read().stop().end()),
    Case("negative degree goes to the pause", b"-1\n\n", negative_degree_pause()),
    *[
        Case(
            "degree %s is refused" % degree,
            degree + b"\n\n",
            lambda s: s.opening().read().record(REFUSAL).closing().end(),
        )
        for degree in (b"4", b"2147483647")
    ],
    Case(
        "degree 2: two roots",
        b"2\n1 -3 2\n\n",
        lambda s: (
            s.opening()
            .read()
            .record(QUADRATIC_PROMPT)
            .read()
            .records(*quadratic_roots(b"2.000000", b"1.000000"))
            .closing()
            .end()
        ),
    ),
    Case(
        "degree 2: no real root",
        b"2\n1 0 1\n\n",
        lambda s: (
            s.opening().read().record(QUADRATIC_PROMPT).read().record(NO_REAL_ROOT).closing().end()
        ),
    ),
    Case(
        "degree 3: three roots",
        b"3\n1 -6 11 -6\n\n",
        lambda s: (
            s.opening()
            .read()
            .records(*CUBIC_PROMPT_RECORDS)
            .read()
            .records(*cubic_roots(b"1.000000", b"3.000000", b"2.000000"))
            .closing()
            .end()
        ),
    ),
    Case(
        "degree 2: roots 0 and -0 both show without a sign",
        b"2\n3 0 0\n\n",
        lambda s: (
            s.opening()
            .read()
            .record(QUADRATIC_PROMPT)
            .read()
            .records(*quadratic_roots(b"0.000000E+00", b"0.000000E+00"))
            .closing()
            .end()
        ),
    ),
    Case("degree 3: one real root", b"3\n1 0 0 -8\n\n", cubic_single_root(b"2.000000")),
    Case(
        "degree 3: zero derivative at the start",
        b"3\n1 0 -3 1\n\n",
        lambda s: (
            s.opening()
            .read()
            .records(*CUBIC_PROMPT_RECORDS)
            .read()
            .records(*cubic_roots(b"1.532089", b"3.472964E-01", b"-1.879385"))
            .closing()
            .end()
        ),
    ),
    # Iterations that never meet the stop rule still end with a root (the
    # digits shown are the same for each single-precision value near it).
    Case("degree 3: Newton's iterates cycle", b"3\n1 0 -2 2\n\n", cubic_single_root(b"-1.769292")),
    Case("degree 3: Newton's iterates stall", b"3\n1 0 0 -100\n\n", cubic_single_root(b"4.641589")),
    # The closing pause reads a line of its own and runs it as a command.
    Case("pause runs a line of two characters", b"-1\nzz\n", negative_degree_pause(ZZ_RAN)),
    Case("pause runs nothing for one character", b"-1\nz\n", negative_degree_pause()),
    Case("pause trims blanks and tabs to one character", b"-1\nz \t \n", negative_degree_pause()),
    Case("pause runs nothing for blanks and tabs", b"-1\n \t \n", negative_degree_pause()),
    Case("pause keeps a leading blank: two characters", b"-1\n z\n", negative_degree_pause(Z_RAN)),
    Case("pause trims a command's trailing blanks", b"-1\nzz\t \n", negative_degree_pause(ZZ_RAN)),
    Case(
        "pause hands the line to the shell",
        b"-1\necho hi\n",
        negative_degree_pause(ShellEcho(b"hi")),
    ),
    Case("pause waits for its command", b"-1\nslow\n", negative_degree_pause(b"slow ran\n")),
    Case(
        "pause after a result runs its command", b"1\n2 -4\nzz\n", linear_run(b"2.000000", ZZ_RAN)
    ),
    Case(
        "values left on the last line are not the pause's line",
        b"1\n2 -4 zz\n\n",
        linear_run(b"2.000000"),
    ),
    # A bad value typed last on its line fails after the line was left; one
    # followed by a blank fails while the prompt's line end is still owed.
    Case(
        "2.5 for the degree",
        b"2.5\n",
        lambda s: s.opening().read().end(),
        console_report(6101, b"READ"),
        1,
    ),
    Case(
        "2.5 and a blank for the degree",
        b"2.5 \n",
        lambda s: s.opening().begin_input().end(),
        console_report(6101, b"READ"),
        1,
    ),
    Case(
        "a word for a coefficient",
        b"1\nabc 1\n",
        lambda s: s.opening().read().record(LINEAR_PROMPT).begin_input().end(),
        console_report(6103, b"READ"),
        1,
    ),
    # Arithmetic faults: the report, and nothing of the faulting result.
    Case(
        "degree 1: A = 0 divides by zero",
        b"1\n0 5\n",
        fault_after([LINEAR_PROMPT]),
        math_report(6103),
        1,
    ),
    Case(
        "degree 1: A = B = 0 is invalid",
        b"1\n0 0\n",
        fault_after([LINEAR_PROMPT]),
        math_report(6101),
        1,
    ),
    Case(
        "degree 1: a root beyond single precision",
        b"1\n1.0E-10 1.0E+38\n",
        fault_after([LINEAR_PROMPT]),
        math_report(6104),
        1,
    ),
    Case(
        "degree 2: a = b = 0 gives 0/0",
        b"2\n0 0 1\n",
        fault_after([QUADRATIC_PROMPT]),
        math_report(6101),
        1,
    ),
    Case(
        "degree 2: a = 0, b = 1 gives 0/0",
        b"2\n0 1 1\n",
        fault_after([QUADRATIC_PROMPT]),
        math_report(6101),
        1,
    ),
    Case(
        "degree 2: a = 0, b = -1 divides by zero",
        b"2\n0 -1 1\n",
        fault_after([QUADRATIC_PROMPT]),
        math_report(6103),
        1,
    ),
    Case(
        "degree 2: a discriminant beyond single precision",
        b"2\n1 1.0E20 1\n",
        fault_after([QUADRATIC_PROMPT]),
        math_report(6104),
        1,
    ),
    Case(
        "degree 3: Newton's step lands where f = f' = 0",
        b"3\n1 -2 0 0\n",
        fault_after(CUBIC_PROMPT_RECORDS),
        math_report(6101),
        1,
    ),
    Case(
        "degree 3: 2b beyond single precision",
        b"3\n1 3E38 0 0\n",
        fault_after(CUBIC_PROMPT_RECORDS),
        math_report(6104),
        1,
    ),
    Case(
        "degree 3: a = 0, deflated 0/0",
        b"3\n0 1 -3 2\n",
        fault_after(CUBIC_PROMPT_RECORDS),
        math_report(6101),
        1,
    ),
    Case(
        "degree 3: a = 0, deflated division by zero",
        b"3\n0 -1 3 -2\n",
        fault_after(CUBIC_PROMPT_RECORDS),
        math_report(6103),
        1,
    ),
    Case(
        "degree 3: a = b = c = 0, d = 1: no start point",
        b"3\n0 0 0 1\n",
        fault_after(CUBIC_PROMPT_RECORDS),
        math_report(6103),
        1,
    ),
    Case(
        "degree 3: all zero: no start point",
        b"3\n0 0 0 0\n",
        fault_after(CUBIC_PROMPT_RECORDS),
        math_report(6101),
        1,
    ),
    # Each input error once, with its number and message. A value converted
    # at its line's end fails after the line was left; one that fails at a
    # "*" or a closing quote or parenthesis, before the line feed, leaves the
    # prompt's line end owed.
    *[
        Case(
            "degree %s fails with %d" % (typed.decode(), number),
            typed + b"\n",
            lambda s: s.opening().read().end(),
            console_report(number, b"READ"),
            1,
        )
        for typed, number in ((b"2147483648", 6100), (b"16#1#1", 6302), (b"1#1", 6303))
    ],
    *[
        Case(
            "degree %s fails with %d" % (typed.decode(), number),
            typed + b"\n",
            lambda s: s.opening().begin_input().end(),
            console_report(number, b"READ"),
            1,
        )
        for typed, number in ((b"0*5", 6502), (b"2*3*4", 6503), (b"'3'", 6504), (b"(3)", 6504))
    ],
    *[
        Case(
            "coefficient %s fails with %d" % (typed.decode(), number),
            b"1\n1 " + typed + b"\n",
            lambda s: s.opening().read().record(LINEAR_PROMPT).read().end(),
            console_report(number, b"READ"),
            1,
        )
        for typed, number in ((b"1E400X", 6102), (b"1E39", 6104))
    ],
]

# Runs whose standard input is a file or a pipe.
REDIRECTED_INPUT_CASES = [
    Case(
        "end of input at the degree",
        b"",
        lambda s: s.opening().end(),
        console_report(6501, b"READ"),
        1,
    ),
    Case(
        "end of input at the first coefficient",
        b"1\n",
        lambda s: s.opening().read().record(LINEAR_PROMPT).end(),
        console_report(6501, b"READ"),
        1,
    ),
    Case(
        "end of input at the second coefficient",
        b"1\n2\n",
        lambda s: s.opening().read().record(LINEAR_PROMPT).end(),
        console_report(6501, b"READ"),
        1,
    ),
    Case(
        "end of input at the pause after a result",
        b"2\n1 -3 2\n",
        lambda s: (
            s.opening()
            .read()
            .record(QUADRATIC_PROMPT)
            .read()
            .records(*quadratic_roots(b"2.000000", b"1.000000"))
            .closing()
            .end()
        ),
        console_report(6501, b"WRITE"),
        1,
    ),
    Case(
        "end of input at the pause after a negative degree",
        b"-1\n",
        negative_degree_pause(),
        console_report(6501, b"READ"),
        1,
    ),
    # A full record that ends its line leaves no line open for the end of
    # input to end.
    Case(
        "end of input at the pause after a full record with its line feed",
        b" " * 129 + b"-1\n",
        negative_degree_pause(),
        console_report(6501, b"READ"),
        1,
    ),
    # A last line without its line end is given one, so the pause can meet
    # end of input after a carriage return only where a 132-byte read ends.
    Case(
        "end of input after the pause line's carriage return",
        (b"4\nzz".ljust(131) + b"\r"),
        lambda s: s.opening().read().record(REFUSAL).closing(ZZ_RAN).end(),
    ),
    # A file whose length is a multiple of a record: its end ends the last line.
    Case(
        "the last value of a full record",
        b"1\n" + b" " * 126 + b"2 -4",
        lambda s: (
            s.opening()
            .read()
            .record(LINEAR_PROMPT)
            .read()
            .record(linear_result(b"2.000000"))
            .closing()
            .end()
        ),
        console_report(6501, b"WRITE"),
        1,
    ),
    Case("a value across two reads", b" " * 131 + b"-1\nzz\n", negative_degree_pause(ZZ_RAN)),
    Case("lines ended by CR LF", b"1\r\n2 -4\r\nzz\r\n", linear_run(b"2.000000", ZZ_RAN)),
    Case("a last line without a line end", b"1\n2 -4\nzz", linear_run(b"2.000000", ZZ_RAN)),
    Case(
        "a carriage return alone does not end a redirected line",
        b"1\r2 -4\n\n",
        lambda s: s.opening().read().record(LINEAR_PROMPT).end(),
        console_report(6501, b"READ"),
        1,
    ),
    Case(
        "a line of 132 characters is read whole",
        b" " * 131 + b"1\n2 -4\n\n",
        linear_run(b"2.000000"),
    ),
    Case(
        "code 26 and a line feed is a degree of 0",
        b"\x1a\n",
        lambda s: s.opening().read().stop().end(),
    ),
    Case(
        "code 26 before CR LF is end of input",
        b"\x1a\r\n",
        lambda s: s.opening().end(),
        console_report(6501, b"READ"),
        1,
    ),
    # The pause keeps 128 characters; it runs a longer line only when what it
    # could not keep is blanks and tabs.
    Case(
        "pause line of 128 characters runs",
        b"-1\necho " + b"x" * 123 + b"\n",
        negative_degree_pause(ShellEcho(b"x" * 123)),
    ),
    Case(
        "pause line of 129 characters is not run",
        b"-1\necho " + b"x" * 124 + b"\n",
        negative_degree_pause(),
        command_not_run(128),
    ),
    Case(
        "pause line of 200 characters is not run",
        b"-1\necho " + b"x" * 195 + b"\n",
        negative_degree_pause(),
        command_not_run(128),
    ),
    Case(
        "pause line with only blanks beyond 128 characters runs",
        b"-1\necho " + b"x" * 100 + b" \t" * 40 + b"\n",
        negative_degree_pause(ShellEcho(b"x" * 100)),
    ),
    # Values longer than the 259 characters of the work area.
    Case("a degree of 259 characters", b"0" * 258 + b"1\n2 -4\n\n", linear_run(b"2.000000")),
    Case(
        "a degree of 260 characters",
        b"0" * 259 + b"1\n",
        lambda s: s.opening().end(),
        console_report(6101, b"READ"),
        1,
    ),
    Case(
        "a coefficient of 259 characters",
        b"1\n" + b"0" * 256 + b"2.0 -4\n\n",
        linear_run(b"2.000000"),
    ),
    Case(
        "a coefficient of 260 characters",
        b"1\n" + b"0" * 257 + b"2.0 -4\n",
        lambda s: s.opening().read().record(LINEAR_PROMPT).end(),
        console_report(6103, b"READ"),
        1,
    ),
]

# Runs whose standard input is a terminal; Ctrl+D (byte 4) ends its input.
TERMINAL_INPUT_CASES = [
    Case(
        "Ctrl+D at the degree",
        b"\x04",
        lambda s: s.opening().begin_input().end(),
        console_report(6501, b"READ"),
        1,
    ),
    Case(
        "Ctrl+D at the coefficients",
        b"1\n\x04",
        lambda s: s.opening().read().record(LINEAR_PROMPT).begin_input().end(),
        console_report(6501, b"READ"),
        1,
    ),
    Case(
        "Ctrl+D after characters hands them over as a line",
        b"1\x042 -4\n\n",
        linear_run(b"2.000000"),
    ),
    Case(
        "Ctrl+D at the pause is an empty line",
        b"4\n\x04",
        lambda s: s.opening().read().record(REFUSAL).closing().end(),
    ),
    Case(
        "Ctrl+Z and Enter at the degree",
        b"\x1a\n",
        lambda s: s.opening().begin_input().end(),
        console_report(6501, b"READ"),
        1,
    ),
    Case(
        "a line ending in Ctrl+Z is end of input",
        b"5\x1a\n",
        lambda s: s.opening().begin_input().end(),
        console_report(6501, b"READ"),
        1,
    ),
    Case(
        "a typed line of 131 characters is read whole",
        b" " * 130 + b"1\n2 -4\n\n",
        linear_run(b"2.000000"),
    ),
    # The rest of the over-long line is read away: no shell after the
    # program gets it, but the next typed line is left for it.
    Case(
        "a typed line of 132 characters is too long",
        b" " * 131 + b"1\n" + b"after\n",
        lambda s: s.opening().begin_input().end(),
        console_report(6407, b"READ"),
        1,
        b"after\n",
    ),
    Case(
        "the rest of a much longer typed line is read away",
        b" " * 300 + b"echo TAIL\n" + b"after\n",
        lambda s: s.opening().begin_input().end(),
        console_report(6407, b"READ"),
        1,
        b"after\n",
    ),
    Case(
        "pause line of 126 characters runs whole",
        b"-1\necho " + b"x" * 121 + b"\nafter\n",
        negative_degree_pause(b"x" * 121 + b"\n"),
        unread=b"after\n",
    ),
    # The pause's own read of 128 bytes keeps 126 characters; a longer line
    # is read away to its end, but no further line, and is not run.
    *[
        Case(
            "pause line of %d characters is not run" % length,
            b"-1\necho " + b"x" * (length - 5) + b"\nafter\n",
            negative_degree_pause(),
            command_not_run(126),
            unread=b"after\n",
        )
        for length in (127, 128, 129, 200)
    ],
    Case(
        "pause line with only blanks beyond 126 characters runs",
        b"-1\necho " + b"x" * 100 + b" " * 100 + b"\nafter\n",
        negative_degree_pause(b"x" * 100 + b"\n"),
        unread=b"after\n",
    ),
    Case(
        "pause line of 125 characters runs whole",
        b"-1\necho " + b"x" * 120 + b"\nafter\n",
        negative_degree_pause(b"x" * 120 + b"\n"),
        unread=b"after\n",
    ),
]
