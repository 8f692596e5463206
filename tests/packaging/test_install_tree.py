"""`cmake --install` stages exactly what a user needs under DESTDIR: the
Debian package adds to it only what debian/ makes.

    test_install_tree.py --cmake PATH --build-dir DIR --version VERSION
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

_options = argparse.Namespace(cmake="cmake", build_dir=".", version=None)


def staged_files(test):
    """Installs into a fresh DESTDIR with the prefix /usr; returns the root
    and every file under it, relative to it."""
    staging = tempfile.TemporaryDirectory(prefix="kokbul-install-")
    test.addCleanup(staging.cleanup)
    root = Path(staging.name)
    command = [_options.cmake, "--install", _options.build_dir, "--prefix", "/usr"]
    subprocess.run(
        command,
        env=dict(os.environ, DESTDIR=str(root)),
        check=True,
        stdout=subprocess.DEVNULL,
        timeout=INSTALL_SECONDS,
    )
    files = {str(path.relative_to(root)) for path in root.rglob("*") if not path.is_dir()}
    return root, files


class InstallTree(unittest.TestCase):
    def test_default_install_holds_the_program_its_pages_and_documents_only(self):
        root, files = staged_files(self)
        self.assertEqual(files, PROGRAM_FILES)
        self.assertTrue(os.access(root / "usr/bin/kokbul", os.X_OK))
        for page in ("usr/share/man/man1/kokbul.1.gz", "usr/share/man/tr/man1/kokbul.1.gz"):
            with self.subTest(page):
                text = gzip.decompress((root / page).read_bytes()).decode()
                self.assertTrue(text.startswith('.\\" -*- coding: UTF-8 -*-\n'))
                # The page as the build wrote it, naming the build's version.
                self.assertIn(f'"kokbul {_options.version}"', text)
                self.assertNotIn("@PROJECT_VERSION@", text)


def main():
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--version", required=True)
    known, rest = parser.parse_known_args(namespace=_options)
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
