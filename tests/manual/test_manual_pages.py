"""The manual pages render without a warning, and their DIAGNOSTICS list
every report the program can write, with the program's own message.

    test_manual_pages.py --source-dir DIR --pages-dir DIR [--groff PATH] [--mandoc PATH]

The pages are read as the build wrote them, under --pages-dir, with the
project's version in place.

The report numbers and messages are read from the program's sources, so that
a new or reworded message fails here until the pages follow it.
"""

import argparse
import dataclasses
import re
import subprocess
import sys
import unittest
from pathlib import Path

TOOL_SECONDS = 30

# Every four-digit report number, as the sources spell it.
REPORT_NUMBER = re.compile(r"(?<![0-9])6[0-9]{3}(?![0-9])")
STRING_LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
NAMED_NUMBER = re.compile(r"\b(\w+)\s*=\s*(6[0-9]{3})\b")
# A table row that names its error, then gives its message.
NAMED_MESSAGE = re.compile(r'ErrorNumber::(\w+)\s*,\s*"((?:[^"\\\n]|\\.)*)"')
# A table row that gives a number and its message on one line.
NUMBERED_MESSAGE = re.compile(r'(?<![0-9])(6[0-9]{3})(?![0-9])\D*?"((?:[^"\\\n]|\\.)*)"')
ENTRY_NUMBER = re.compile(r"^\.BR? ([FM])(6[0-9]{3})\b")
FONT_CHANGE = re.compile(r"\\f[BIRP]")
# The zero-width break and the escapes these pages use, as plain text.
ROFF_ESCAPES = [("\\&", ""), ("\\-", "-"), ("\\(aq", "'"), ("\\e", "\\")]


@dataclasses.dataclass(frozen=True)
class ManualPage:
    path: str  # under the pages directory
    diagnostics_heading: str  # as the .SH line gives it
    options_heading: str


PAGES = [ManualPage("kokbul.1", "DIAGNOSTICS", "OPTIONS"),
         ManualPage("tr/kokbul.1", '"TANI İLETİLERİ"', "SEÇENEKLER")]
PROJECT_VERSION = re.compile(r"project\(kokbul\s+VERSION\s+(\S+)")

_options = argparse.Namespace(source_dir=".", pages_dir=".", groff=None, mandoc=None)


def source(relative):
    return Path(_options.source_dir, relative)


def page_file(page):
    return Path(_options.pages_dir, page.path)


def console_sources():
    """The files that number and word the console errors."""
    runtime = source("runtime")
    return sorted(list(runtime.glob("error_messages.*")) + list(runtime.glob("error_number*.h")))


def report_numbers(paths):
    return {int(number) for path in paths for number in REPORT_NUMBER.findall(path.read_text())}


def console_messages():
    """The message texts of the console errors, each with its number where
    the table shows which: {message: number or None}. Every string literal of
    the table that is not an include is a message."""
    numbering = "\n".join(path.read_text() for path in console_sources())
    numbers = {name: int(number) for name, number in NAMED_NUMBER.findall(numbering)}
    table = "\n".join(path.read_text() for path in source("runtime").glob("error_messages.*"))
    named = {message: numbers.get(name) for name, message in NAMED_MESSAGE.findall(table)}
    numbered = {message: int(number) for number, message in NUMBERED_MESSAGE.findall(table)}
    messages = {}
    for message in STRING_LITERAL.findall(table):
        if message and not message.endswith(".h"):
            messages[message] = named.get(message) or numbered.get(message)
    return messages


def fault_messages():
    """{message: number} of the floating-point reports."""
    text = source("runtime/floating_point.cpp").read_text()
    return {message: int(number) for number, message in NUMBERED_MESSAGE.findall(text)}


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
    for previous, line in zip(lines[start - 1:end - 1], lines[start:end]):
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
                run = run_tool([_options.groff, "-k", "-man", "-ww", "-z", "-Tutf8",
                                str(page_file(page))])
                self.assertEqual((run.returncode, run.stderr), (0, ""))

    def test_mandoc_lint_gives_no_warning(self):
        if not _options.mandoc:
            self.skipTest("mandoc not found")
        for page in PAGES:
            with self.subTest(page.path):
                # Style hints are left out: mandoc counts a Turkish letter
                # as several bytes when it weighs the length of a line.
                run = run_tool([_options.mandoc, "-Tlint", "-W", "warning",
                                str(page_file(page))])
                self.assertEqual((run.returncode, run.stdout + run.stderr), (0, ""))


class Diagnostics(unittest.TestCase):
    def setUp(self):
        self.console = report_numbers(console_sources())
        self.arithmetic = report_numbers([source("runtime/floating_point.cpp")])
        self.messages = console_messages()
        self.faults = fault_messages()

    def test_sources_yield_the_reports(self):
        # A parser that finds nothing would let every page pass.
        self.assertGreaterEqual(len(self.console), 10)
        self.assertGreaterEqual(len(self.arithmetic), 1)
        self.assertGreaterEqual(len(self.messages), len(self.console))

    def test_every_report_is_listed_with_its_message(self):
        for page in PAGES:
            entries = diagnostics_entries(page)
            for number in sorted(self.console):
                with self.subTest(page=page.path, report=f"F{number}"):
                    self.assertIn(("F", number), entries)
            for number in sorted(self.arithmetic):
                with self.subTest(page=page.path, report=f"M{number}"):
                    self.assertIn(("M", number), entries)
            for message, number in sorted(self.messages.items()):
                with self.subTest(page=page.path, message=message):
                    if number is None:  # a table whose rows do not say
                        self.assertTrue(any(text.startswith(message) for text in entries.values()))
                    else:
                        self.assertTrue(entries.get(("F", number), "").startswith(message))
            for message, number in sorted(self.faults.items()):
                with self.subTest(page=page.path, message=message):
                    self.assertTrue(entries.get(("M", number), "").startswith(message))

    def test_no_console_report_is_listed_that_the_program_lacks(self):
        for page in PAGES:
            listed = {number for letter, number in diagnostics_entries(page) if letter == "F"}
            with self.subTest(page.path):
                self.assertEqual(listed - self.console, set())


class Options(unittest.TestCase):
    """The pages describe the version the build gives, and the options the
    program reads, in both languages."""

    def test_title_line_and_version_option_name_the_project_version(self):
        version = PROJECT_VERSION.search(source("CMakeLists.txt").read_text()).group(1)
        for page in PAGES:
            with self.subTest(page.path):
                title = next(line for line in page_file(page).read_text().splitlines()
                             if line.startswith(".TH "))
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
