"""`cmake --install` stages exactly what a user needs under DESTDIR, and the
Debian-only component adds its copyright, changelog and lintian overrides.

    test_install_tree.py --cmake PATH --build-dir DIR
"""

import argparse
import gzip
import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

INSTALL_SECONDS = 60

PROGRAM_FILES = {
    "usr/bin/kokbul",
    "usr/share/man/man1/kokbul.1.gz",
    "usr/share/man/tr/man1/kokbul.1.gz",
    "usr/share/doc/kokbul/README.md",
    "usr/share/doc/kokbul/LICENSE",
    "usr/share/doc/kokbul/CHANGELOG.md",
}
DEBIAN_FILES = {
    "usr/share/doc/kokbul/copyright",
    "usr/share/doc/kokbul/changelog.gz",
    "usr/share/lintian/overrides/kokbul",
}

_options = argparse.Namespace(cmake="cmake", build_dir=".")


def staged_files(test, *component):
    """Installs into a fresh DESTDIR with the prefix /usr; returns the root
    and every file under it, relative to it."""
    staging = tempfile.TemporaryDirectory(prefix="kokbul-install-")
    test.addCleanup(staging.cleanup)
    root = Path(staging.name)
    command = [_options.cmake, "--install", _options.build_dir, "--prefix", "/usr"]
    if component:
        command += ["--component", *component]
    subprocess.run(command, env=dict(os.environ, DESTDIR=str(root)), check=True,
                   stdout=subprocess.DEVNULL, timeout=INSTALL_SECONDS)
    files = {str(path.relative_to(root)) for path in root.rglob("*") if not path.is_dir()}
    return root, files


class InstallTree(unittest.TestCase):
    def test_default_install_holds_the_program_its_pages_and_documents_only(self):
        root, files = staged_files(self)
        self.assertEqual(files, PROGRAM_FILES)
        self.assertTrue(os.access(root / "usr/bin/kokbul", os.X_OK))
        page = gzip.decompress((root / "usr/share/man/tr/man1/kokbul.1.gz").read_bytes())
        self.assertTrue(page.startswith(b'.\\" -*- coding: UTF-8 -*-\n'))

    def test_debian_component_adds_copyright_changelog_and_overrides(self):
        root, files = staged_files(self, "debian")
        self.assertEqual(files, DEBIAN_FILES)
        copyright_lines = (root / "usr/share/doc/kokbul/copyright").read_text().splitlines()
        self.assertIn("License: Expat", copyright_lines)
        after = copyright_lines[copyright_lines.index("License: Expat") + 1:]
        terms = after[:after.index("")]
        # Debian's format: every line of the licence text indented, and an
        # empty line written as a lone point.
        self.assertTrue(terms[0].startswith(" Permission is hereby granted"))
        self.assertTrue(all(line.startswith(" ") and line.strip() for line in terms))
        self.assertIn(" .", terms)
        # The libraries linked into the static program, with their terms.
        self.assertIn("License: LGPL-2.1+", copyright_lines)
        self.assertIn("License: GPL-3+ with GCC-Runtime-Library-exception-3.1", copyright_lines)
        changelog = gzip.decompress((root / "usr/share/doc/kokbul/changelog.gz").read_bytes())
        self.assertTrue(changelog.startswith(b"kokbul (1.0.1) "))


def main():
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--build-dir", required=True)
    known, rest = parser.parse_known_args(namespace=_options)
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
