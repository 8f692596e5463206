"""What the Debian source package and the documents repeat of the project
agrees with it: the changelogs name the version CMakeLists.txt gives, on the
same release dates; the README's examples show that version; debian/copyright
carries LICENSE's terms.

    test_release_facts.py --source-dir DIR --version VERSION
"""

import argparse
import email.utils
import re
import sys
import unittest
from pathlib import Path

# "kokbul (VERSION) DISTRIBUTION; urgency=URGENCY", and the entry's closing line.
DEBIAN_ENTRY = re.compile(r"^kokbul \(([^)]+)\) [a-z-]+; urgency=\w+$", re.MULTILINE)
DEBIAN_TRAILER = re.compile(r"^ -- [^<]+<[^>]+>  (.+)$", re.MULTILINE)
# "## [VERSION] - YYYY-MM-DD"; an "## [Unreleased]" heading has no date.
RELEASE_HEADING = re.compile(r"^## \[([0-9][^]]*)\] - ([0-9]{4}-[0-9]{2}-[0-9]{2})$", re.MULTILINE)
# A version the README shows: `kokbul VERSION`, kokbul_VERSION_amd64.deb.
README_VERSION = re.compile(r"\bkokbul[ _]([0-9]+\.[0-9]+\.[0-9]+)(?![0-9.])")

_options = argparse.Namespace(source_dir=".", version=None)


def source_text(relative):
    return Path(_options.source_dir, relative).read_text(encoding="utf-8")


def debian_releases():
    """[(version, date)] of debian/changelog's entries, newest first."""
    text = source_text("debian/changelog")
    versions = DEBIAN_ENTRY.findall(text)
    dates = [
        email.utils.parsedate_to_datetime(stamp).date().isoformat()
        for stamp in DEBIAN_TRAILER.findall(text)
    ]
    return list(zip(versions, dates, strict=True))


def changelog_releases():
    """[(version, date)] of CHANGELOG.md's releases, newest first."""
    return RELEASE_HEADING.findall(source_text("CHANGELOG.md"))


class Changelogs(unittest.TestCase):
    def test_newest_entries_are_the_project_version(self):
        self.assertEqual(debian_releases()[0][0], _options.version)
        self.assertEqual(changelog_releases()[0][0], _options.version)

    def test_both_changelogs_list_the_same_releases_on_the_same_dates(self):
        self.assertGreaterEqual(len(debian_releases()), 2)
        self.assertEqual(debian_releases(), changelog_releases())


class Readme(unittest.TestCase):
    def test_every_version_shown_is_the_project_version(self):
        shown = README_VERSION.findall(source_text("README.md"))
        # A pattern that finds nothing would let any README pass.
        self.assertTrue(shown)
        self.assertEqual(set(shown), {_options.version})


class Copyright(unittest.TestCase):
    def test_expat_terms_are_the_licence_files_in_debians_form(self):
        licence = source_text("LICENSE")
        terms = licence[licence.index("Permission is hereby granted") :].strip().split("\n")
        # Every line indented by one blank, an empty line written as " .".
        expected = [f" {line}" if line.strip() else " ." for line in terms]
        lines = source_text("debian/copyright").splitlines()
        start = lines.index("License: Expat") + 1
        self.assertEqual(lines[start : start + len(expected)], expected)
        self.assertEqual(lines[start + len(expected)], "")

    def test_the_static_programs_libraries_are_named_with_their_terms(self):
        lines = source_text("debian/copyright").splitlines()
        self.assertIn("License: LGPL-2.1+", lines)
        self.assertIn("License: GPL-3+ with GCC-Runtime-Library-3.1 exception", lines)


def main():
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--version", required=True)
    known, rest = parser.parse_known_args(namespace=_options)
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
