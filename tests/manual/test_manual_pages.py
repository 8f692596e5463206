"""The manual pages render without a warning, and their DIAGNOSTICS list
every report the program can write, with the program's own message.

    test_manual_pages.py --source-dir DIR --pages-dir DIR [--groff PATH] [--mandoc PATH]

The pages are read as the build wrote them, under --pages-dir, with the
project's version in place.

The report numbers and messages are read from the program's one table of
reports, so that a new or reworded message fails here until the pages follow
it.
"""

import argparse
import dataclasses
import re
import subprocess
import sys
import unittest
from pathlib import Path

TOOL_SECONDS = 30

REPORT_TABLE = "runtime/report_table.h"
# A row of the table: its name, what raises it, its number and its message.
REPORT_ROW = re.compile(
    r'\{ErrorNumber::\w+,\s*ReportSource::(\w+),\s*(6[0-9]{3}),\s*"((?:[^"\\\n]|\\.)*)"\}'
)
ENTRY_NUMBER = re.compile(r"^\.BR? ([FM])(6[0-9]{3})\b")
FONT_CHANGE = re.compile(r"\\f[BIRP]")
# The zero-width break and the escapes these pages use, as plain text.
ROFF_ESCAPES = [("\\&", ""), ("\\-", "-"), ("\\(aq", "'"), ("\\e", "\\")]


@dataclasses.dataclass(frozen=True)
class ManualPage:
    path: str  # under the pages directory
    diagnostics_heading: str  # as the .SH line gives it
    options_heading: str


PAGES = [
    ManualPage("kokbul.1", "DIAGNOSTICS", "OPTIONS"),
    ManualPage("tr/kokbul.1", '"TANI İLETİLERİ"', "SEÇENEKLER"),
]
PROJECT_VERSION = re.compile(r"project\(kokbul\s+VERSION\s+(\S+)")

_options = argparse.Namespace(source_dir=".", pages_dir=".", groff=None, mandoc=None)


def source(relative):
    return Path(_options.source_dir, relative)


def page_file(page):
    return Path(_options.pages_dir, page.path)


def report_rows():
    """(letter, number, message) of every row of the table of reports: M for
    the arithmetic's faults, F for every other."""
    text = source(REPORT_TABLE).read_text()
    return [
        ("M" if raised_by == "arithmetic" else "F", int(number), message)
        for raised_by, number, message in REPORT_ROW.findall(text)
    ]


def plain_text(roff_lines):
    text = " ".join(line for line in roff_lines if not line.startswith('.\\"'))
    text = FONT_CHANGE.sub("", text)
    for escape, replacement in ROFF_ESCAPES:
        text = text.replace(escape, replacement)
    return " ".join(text.split())


def diagnostics_entries(page):
    """Each report the page's DIAGNOSTICS lists: (letter, number) -> its text."""
    lines = page_file(page).read_text().splitlines()
    start = lines.index(f".SH {page.diagnostics_heading}") + 1
    end = next(index for index in range(start, len(lines)) if lines[index].startswith(".SH "))
    entries, key, body = {}, None, []
    for previous, line in zip(lines[start - 1 : end - 1], lines[start:end]):
        match = ENTRY_NUMBER.match(line) if previous == ".TP" else None
        if match or line == ".TP":
            if key:
                entries[key] = plain_text(body)
            key, body = None, []
        if match:
            key = (match.group(1), int(match.group(2)))
        elif key:
            body.append(line)
    if key:
        entries[key] = plain_text(body)
    return entries


def section_lines(page, heading):
    lines = page_file(page).read_text().splitlines()
    start = lines.index(f".SH {heading}") + 1
    end = next(index for index in range(start, len(lines)) if lines[index].startswith(".SH "))
    return lines[start:end]


def run_tool(command):
    return subprocess.run(command, capture_output=True, text=True, timeout=TOOL_SECONDS)


class Rendering(unittest.TestCase):
    def test_groff_gives_no_warning(self):
        if not _options.groff:
            self.skipTest("groff not found")
        for page in PAGES:
            with self.subTest(page.path):
                # -k: the pages are UTF-8, as their first line tells preconv.
                run = run_tool(
                    [_options.groff, "-k", "-man", "-ww", "-z", "-Tutf8", str(page_file(page))]
                )
                self.assertEqual((run.returncode, run.stderr), (0, ""))

    def test_mandoc_lint_gives_no_warning(self):
        if not _options.mandoc:
            self.skipTest("mandoc not found")
        for page in PAGES:
            with self.subTest(page.path):
                # Style hints are left out: mandoc counts a Turkish letter
                # as several bytes when it weighs the length of a line.
                run = run_tool([_options.mandoc, "-Tlint", "-W", "warning", str(page_file(page))])
                self.assertEqual((run.returncode, run.stdout + run.stderr), (0, ""))


class Diagnostics(unittest.TestCase):
    def setUp(self):
        self.rows = report_rows()

    def test_the_table_yields_the_reports(self):
        # A parser that finds nothing would let every page pass.
        self.assertGreaterEqual(sum(letter == "F" for letter, _, _ in self.rows), 10)
        self.assertGreaterEqual(sum(letter == "M" for letter, _, _ in self.rows), 1)
        rows = source(REPORT_TABLE).read_text().count("{ErrorNumber::")
        self.assertEqual(len(self.rows), rows)

    def test_every_report_is_listed_with_its_message(self):
        for page in PAGES:
            entries = diagnostics_entries(page)
            for letter, number, message in self.rows:
                with self.subTest(page=page.path, report=f"{letter}{number}"):
                    self.assertTrue(entries.get((letter, number), "").startswith(message))

    def test_no_report_is_listed_that_the_program_lacks(self):
        reports = {(letter, number) for letter, number, _ in self.rows}
        for page in PAGES:
            with self.subTest(page.path):
                self.assertEqual(set(diagnostics_entries(page)) - reports, set())


class Options(unittest.TestCase):
    """The pages describe the version the build gives, and the options the
    program reads, in both languages."""

    def test_title_line_and_version_option_name_the_project_version(self):
        version = PROJECT_VERSION.search(source("CMakeLists.txt").read_text()).group(1)
        for page in PAGES:
            with self.subTest(page.path):
                title = next(
                    line
                    for line in page_file(page).read_text().splitlines()
                    if line.startswith(".TH ")
                )
                self.assertIn(f'"kokbul {version}"', title)
                options = plain_text(section_lines(page, page.options_heading))
                self.assertIn(f'"kokbul {version}"', options)

    def test_every_option_is_described(self):
        for page in PAGES:
            with self.subTest(page.path):
                entries = plain_text(section_lines(page, page.options_heading))
                for option in ("--help", "--version", "/?"):
                    self.assertIn(option, entries)


def main():
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--pages-dir", required=True)
    parser.add_argument("--groff")
    parser.add_argument("--mandoc")
    known, rest = parser.parse_known_args(namespace=_options)
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
