"""The manual pages render without a warning, and the build writes in
them the version and the console's limits.

    test_manual_pages.py --source-dir DIR --pages-dir DIR [--groff PATH] [--mandoc PATH]

The pages are read as the build wrote them, under --pages-dir. Their list of
reports is written from the program's table of reports by
tools/generate_program_facts.py, whose check (the program_facts test) fails
while a page is not as it writes it.
"""

import argparse
import dataclasses
import re
import subprocess
import sys
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "e2e"))
import program_facts  # noqa: E402 (generated beside the end-to-end tests)

TOOL_SECONDS = 30

FONT_CHANGE = re.compile(r"\\f[BIRP]")
# The zero-width break and the escapes these pages use, as plain text.
ROFF_ESCAPES = [("\\&", ""), ("\\-", "-"), ("\\(aq", "'"), ("\\e", "\\")]


@dataclasses.dataclass(frozen=True)
class ManualPage:
    path: str  # under the pages directory
    options_heading: str


PAGES = [
    ManualPage("kokbul.1", "OPTIONS"),
    ManualPage("tr/kokbul.1", "SEÇENEKLER"),
]
PROJECT_VERSION = re.compile(r"project\(kokbul\s+VERSION\s+(\S+)")

_options = argparse.Namespace(source_dir=".", pages_dir=".", groff=None, mandoc=None)


def source(relative):
    return Path(_options.source_dir, relative)


def page_file(page):
    return Path(_options.pages_dir, page.path)


def plain_text(roff_lines):
    text = " ".join(line for line in roff_lines if not line.startswith('.\\"'))
    text = FONT_CHANGE.sub("", text)
    for escape, replacement in ROFF_ESCAPES:
        text = text.replace(escape, replacement)
    return " ".join(text.split())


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


class BuiltPages(unittest.TestCase):
    def test_the_build_writes_in_the_version_and_the_limits(self):
        version = PROJECT_VERSION.search(source("CMakeLists.txt").read_text()).group(1)
        for page in PAGES:
            with self.subTest(page.path):
                expected = source(Path("man", page.path)).read_text()
                expected = expected.replace("@PROJECT_VERSION@", version)
                for name, value in program_facts.LIMITS.items():
                    expected = expected.replace(f"@KOKBUL_{name}@", str(value))
                self.assertNotIn("@KOKBUL_", expected)
                self.assertEqual(page_file(page).read_text(), expected)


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
