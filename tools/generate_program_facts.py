#!/usr/bin/env python3
"""Writes what other files need of the program's facts, from the C++ that
holds them: the reports of runtime/report_table.h, the closing pause's
limits of console_io/pause_line.h and the record sizes of
console_io/console_record.h.

    tools/generate_program_facts.py          # writes every file below
    tools/generate_program_facts.py --check  # fails, with a diff, on any stale one

It writes the page's facts (web/program_facts.js), the end-to-end tests'
(tests/e2e/program_facts.py), the build's (cmake/program_facts.cmake: the
limits the manual pages name, written in by the build), and the list of
reports in each manual page's diagnostics: each entry's heading and the
program's message. The explanation after each entry's .br is the page's
own, kept as written; a report whose entry has none fails, with the place
to write it.

The declarations are read by a strict parser: a line it does not expect
where it reads fails the run, so that a fact can never be read wrongly in
silence.
"""

import argparse
import dataclasses
import difflib
import pathlib
import re
import sys

SOURCE = pathlib.Path(__file__).resolve().parent.parent

REPORT_TABLE = "runtime/report_table.h"
PAUSE_LINE = "console_io/pause_line.h"
CONSOLE_RECORD = "console_io/console_record.h"

WEB_FACTS = "web/program_facts.js"
TEST_FACTS = "tests/e2e/program_facts.py"
BUILD_FACTS = "cmake/program_facts.cmake"


@dataclasses.dataclass(frozen=True)
class ManualPage:
    path: str
    diagnostics_heading: str  # the .SH line that opens the diagnostics
    # The heading of end of input, which names the last statement at the
    # closing pause: there the pause's read comes after the WRITE of the
    # empty line before it.
    read_or_write: str


MANUAL_PAGES = [
    ManualPage("man/kokbul.1", ".SH DIAGNOSTICS", "READ(CON) or WRITE(CON)"),
    ManualPage("man/tr/kokbul.1", '.SH "TANI İLETİLERİ"', "READ(CON) ya da WRITE(CON)"),
]

# The first lines of each generated file, before its comment mark.
HEADER = [
    "Written by tools/generate_program_facts.py from",
    f"{REPORT_TABLE}, {PAUSE_LINE} and {CONSOLE_RECORD}:",
    "do not edit; run the tool again.",
]


class FactError(Exception):
    pass


@dataclasses.dataclass(frozen=True)
class Report:
    name: str  # its ErrorNumber
    kind: str  # its ReportSource: what raises it
    number: int
    message: str

    @property
    def letter(self):
        # The arithmetic's faults are MATH reports; every other is the console's.
        return "M" if self.kind == "arithmetic" else "F"

    @property
    def code(self):
        return f"{self.letter}{self.number}"


@dataclasses.dataclass(frozen=True)
class Limits:
    typed_pause_characters: int
    redirected_pause_characters: int
    record_bytes: int
    record_columns: int

    # A typed line's Enter is stored in its record: a line feed at a POSIX
    # terminal, carriage return and line feed at a Windows console and in
    # the web page.
    @property
    def line_bytes_before_line_feed(self):
        return self.record_bytes - 1

    @property
    def line_bytes_before_cr_lf(self):
        return self.record_bytes - 2

    def by_name(self):
        names = [field.name for field in dataclasses.fields(self)]
        names += ["line_bytes_before_line_feed", "line_bytes_before_cr_lf"]
        return {name: getattr(self, name) for name in names}


def read_source(relative):
    return (SOURCE / relative).read_text()


def block_between(text, opening, closing, where):
    """The lines strictly between the line `opening` and the next line
    `closing`, each stripped."""
    lines = [line.strip() for line in text.splitlines()]
    if lines.count(opening) != 1:
        raise FactError(f"{where}: expected one line {opening!r}")
    start = lines.index(opening) + 1
    try:
        end = lines.index(closing, start)
    except ValueError:
        raise FactError(f"{where}: no line {closing!r} after {opening!r}") from None
    return lines[start:end]


ENUMERATOR = re.compile(r"([a-z][a-z0-9_]*),")
# A row, its lines joined: the name, what raises it, its number and its
# message, a plain string literal.
REPORT_ROW = re.compile(
    r'\{ErrorNumber::([a-z][a-z0-9_]*), ReportSource::([a-z_]+), ([0-9]{4}), "([^"\\]*)"\},'
)
REPORT_SOURCES = {"console_input", "console_output", "start_up", "arithmetic"}


def read_reports():
    text = read_source(REPORT_TABLE)
    names = []
    for line in block_between(text, "enum class ErrorNumber : std::uint8_t {", "};", REPORT_TABLE):
        match = ENUMERATOR.fullmatch(line)
        if not match:
            raise FactError(f"{REPORT_TABLE}: not an ErrorNumber name: {line!r}")
        names.append(match.group(1))
    if names[:1] != ["none"]:
        raise FactError(f"{REPORT_TABLE}: ErrorNumber does not begin with none")

    rows = block_between(
        text, "inline constexpr auto report_table = std::to_array<Report>({", "});", REPORT_TABLE
    )
    # A row that the formatter wrapped goes on in the next line.
    joined = re.sub(r",\n(?!\{)", ", ", "\n".join(rows))
    reports = []
    for row in joined.split("\n"):
        match = REPORT_ROW.fullmatch(row)
        if not match:
            raise FactError(f"{REPORT_TABLE}: not a row of the table: {row!r}")
        name, kind, number, message = match.groups()
        if kind not in REPORT_SOURCES:
            raise FactError(f"{REPORT_TABLE}: {name} is raised by an unknown source {kind}")
        reports.append(Report(name, kind, int(number), message))
    if [report.name for report in reports] != names[1:]:
        raise FactError(f"{REPORT_TABLE}: the rows are not the names of ErrorNumber in order")
    codes = [report.code for report in reports]
    if len(set(codes)) != len(codes):
        raise FactError(f"{REPORT_TABLE}: two rows give the same report")
    return reports


def constant(text, declaration, where):
    """The integer of the one line `declaration` = INTEGER;, where
    `declaration` may end in a name and an operator (`limit - `)."""
    pattern = re.compile(re.escape(declaration) + r"([0-9]+);")
    found = [pattern.fullmatch(line.strip()) for line in text.splitlines()]
    found = [match for match in found if match]
    if len(found) != 1:
        raise FactError(f"{where}: expected one line {declaration}NUMBER;")
    return int(found[0].group(1))


def read_limits():
    pause = read_source(PAUSE_LINE)
    redirected = constant(pause, "static constexpr std::size_t redirected_limit = ", PAUSE_LINE)
    set_aside = constant(
        pause, "static constexpr std::size_t typed_limit = redirected_limit - ", PAUSE_LINE
    )
    record = read_source(CONSOLE_RECORD)
    return Limits(
        typed_pause_characters=redirected - set_aside,
        redirected_pause_characters=redirected,
        record_bytes=constant(
            record, "inline constexpr std::int32_t record_bytes = ", CONSOLE_RECORD
        ),
        record_columns=constant(
            record, "inline constexpr std::int32_t record_columns = ", CONSOLE_RECORD
        ),
    )


def commented(mark):
    return [f"{mark} {line}" for line in HEADER]


def js_string(text):
    return "'" + text.replace("\\", "\\\\").replace("'", "\\'") + "'"


def camel_case(name):
    first, *rest = name.split("_")
    return first + "".join(word.capitalize() for word in rest)


def message_line(literal):
    line = f"    message: {literal},"
    return line if len(line) <= 100 else f"    message:\n      {literal},"


def web_facts(reports, limits):
    lines = [
        *commented("//"),
        "//",
        "// Every report the program can write, by its name in the program: its",
        "// code as the report shows it, its number, what raises it (console_input,",
        "// console_output, start_up or arithmetic) and its message; and the",
        "// console's limits.",
        "",
        "export const REPORTS = Object.freeze({",
    ]
    for report in reports:
        entry = (
            f"  {report.name}: Object.freeze({{ code: '{report.code}', number: {report.number},"
            f" kind: '{report.kind}', message: {js_string(report.message)} }}),"
        )
        if len(entry) > 100:
            entry = "\n".join(
                [
                    f"  {report.name}: Object.freeze({{",
                    f"    code: '{report.code}',",
                    f"    number: {report.number},",
                    f"    kind: '{report.kind}',",
                    message_line(js_string(report.message)),
                    "  }),",
                ]
            )
        lines.append(entry)
    lines += ["});", "", "export const LIMITS = Object.freeze({"]
    for name, value in limits.by_name().items():
        lines.append(f"  {camel_case(name)}: {value},")
    lines += ["});", ""]
    return "\n".join(lines)


def test_facts(reports, limits):
    lines = [
        '"""' + HEADER[0],
        *HEADER[1:],
        "",
        "REPORTS: every report the program can write, in the order of its table.",
        '"""',
        "",
        "import dataclasses",
        "",
        "",
        "@dataclasses.dataclass(frozen=True)",
        "class Report:",
        "    name: str  # its name in the program",
        "    code: str  # as the report shows it: F or M, then the number",
        "    number: int",
        "    kind: str  # what raises it: console_input, console_output, start_up, arithmetic",
        "    message: bytes",
        "",
        "",
        "REPORTS = (",
    ]
    for report in reports:
        message = 'b"' + report.message.encode("ascii").decode() + '"'
        single = (
            f'    Report("{report.name}", "{report.code}", {report.number}, "{report.kind}", '
            f"{message}),"
        )
        if len(single) <= 100:
            lines.append(single)
            continue
        lines += [
            "    Report(",
            f'        "{report.name}",',
            f'        "{report.code}",',
            f"        {report.number},",
            f'        "{report.kind}",',
        ]
        literal = f"        {message},"
        if len(literal) > 100:
            # black leaves a long literal as it is; split it as a person would.
            cut = message.rfind(" ", 0, 80) + 1
            literal = f'        {message[:cut]}"\n        b"{message[cut:]},'
        lines += [literal, "    ),"]
    lines += [")", ""]
    for name, value in limits.by_name().items():
        lines.append(f"{name.upper()} = {value}")
    lines += ["", "# The limits by their names above.", "LIMITS = {"]
    for name in limits.by_name():
        lines.append(f'    "{name.upper()}": {name.upper()},')
    lines += ["}", ""]
    return "\n".join(lines)


def build_facts(limits):
    lines = [
        *commented("#"),
        "# The limits the manual pages name, written in by the build in place of",
        "# their @KOKBUL_NAME@ marks.",
    ]
    for name, value in limits.by_name().items():
        lines.append(f"set(KOKBUL_{name.upper()} {value})")
    lines.append("")
    return "\n".join(lines)


def roff_text(text):
    """`text` as roff shows it as written: a minus sign before a digit (a
    hyphen between words stays a hyphen), a backslash escaped."""
    text = text.replace("\\", "\\e")
    text = re.sub(r"-(?=[0-9])", r"\\-", text)
    if text.startswith((".", "'")):
        text = "\\&" + text
    return text


def entry_heading(report, page):
    if report.kind == "start_up":
        return f".B {report.code}"
    if report.kind == "arithmetic":
        return f".B {report.code} MATH"
    if report.kind == "console_output":
        return f".B {report.code} WRITE(CON)"
    if report.name == "end_of_input":
        return f'.BR {report.code} " {page.read_or_write}"'
    return f".B {report.code} READ(CON)"


ENTRY_CODE = re.compile(r"^\.BR? ([FM][0-9]{4})\b")


def with_reports(page, text, reports):
    """The page with its diagnostics' entries written from the table, each
    with the explanation it has; the entries missing one."""
    lines = text.split("\n")
    start = lines.index(page.diagnostics_heading) + 1
    end = next(index for index in range(start, len(lines)) if lines[index].startswith(".SH "))
    section = lines[start:end]
    first_entry = section.index(".TP") if ".TP" in section else len(section)
    introduction = section[:first_entry]
    explanations = {}
    index = first_entry
    while index < len(section):
        if section[index] != ".TP" or index + 1 == len(section):
            raise FactError(f"{page.path}: expected .TP, then an entry, at {section[index]!r}")
        match = ENTRY_CODE.match(section[index + 1])
        if not match:
            raise FactError(f"{page.path}: an entry without a report: {section[index + 1]!r}")
        following = next(
            (at for at in range(index + 2, len(section)) if section[at] == ".TP"), len(section)
        )
        body = section[index + 2 : following]
        explanations[match.group(1)] = body[body.index(".br") + 1 :] if ".br" in body else []
        index = following
    entries, missing = [], []
    for report in reports:
        explanation = explanations.get(report.code, [])
        if not explanation:
            missing.append(report.code)
        entries += [".TP", entry_heading(report, page), roff_text(report.message), ".br"]
        entries += explanation
    return "\n".join(lines[:start] + introduction + entries + lines[end:]), missing


def generated_files():
    """Each file's path and the text it should hold; the explanations the
    manual pages lack."""
    reports = read_reports()
    limits = read_limits()
    files = {
        WEB_FACTS: web_facts(reports, limits),
        TEST_FACTS: test_facts(reports, limits),
        BUILD_FACTS: build_facts(limits),
    }
    missing = []
    marks = {f"@KOKBUL_{name.upper()}@" for name in limits.by_name()}
    for page in MANUAL_PAGES:
        text = read_source(page.path)
        files[page.path], lacking = with_reports(page, text, reports)
        missing += [
            f"{page.path}: write the explanation of {code} after its .br" for code in lacking
        ]
        for mark in set(re.findall(r"@KOKBUL_[A-Z_]+@", text)) - marks:
            missing.append(f"{page.path}: {mark} is no limit the build writes in")
    return files, missing


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument(
        "--check", action="store_true", help="write nothing; fail if a file is not as generated"
    )
    options = parser.parse_args()
    try:
        files, missing = generated_files()
    except FactError as error:
        sys.exit(f"generate_program_facts: {error}")
    stale = False
    for relative, text in files.items():
        path = SOURCE / relative
        current = path.read_text() if path.exists() else ""
        if current == text:
            continue
        if options.check:
            stale = True
            sys.stdout.writelines(
                difflib.unified_diff(
                    current.splitlines(True), text.splitlines(True), relative, "generated"
                )
            )
        else:
            path.write_text(text)
            print(f"wrote {relative}")
    for problem in missing:
        print(problem, file=sys.stderr)
    if stale:
        print("stale: run tools/generate_program_facts.py", file=sys.stderr)
    return 1 if stale or missing else 0


if __name__ == "__main__":
    sys.exit(main())
