"""The static program is a static PIE bound at start-up: position-independent
(its image at a random address at every start), with no loader, its
relocations all made at start-up (BIND_NOW) and then read-only (GNU_RELRO).
Where Debian's hardening-check is installed it finds nothing missing, but
for the two checks no static program can pass: it takes a stack protector
to be present only when `__stack_chk_fail` comes from a shared C library,
and control-flow protection only when every object linked, Debian 12's C
library too, was built for it.

    test_static_pie.py --binary PATH
"""

import argparse
import shutil
import subprocess
import sys
import unittest

_options = argparse.Namespace(binary=None)


def readelf(*options):
    return subprocess.run(
        ["readelf", "-W", *options, _options.binary], check=True, capture_output=True, text=True
    ).stdout


class StaticPie(unittest.TestCase):
    def test_the_image_is_position_independent_and_needs_no_loader(self):
        headers = readelf("-h", "-l")
        self.assertRegex(headers, r"Type:\s+DYN \(Position-Independent Executable file\)")
        self.assertNotIn(" INTERP ", headers)
        self.assertNotIn("(NEEDED)", readelf("-d"))

    def test_relocations_are_bound_at_start_up_and_then_read_only(self):
        self.assertRegex(readelf("-l"), r"(?m)^\s*GNU_RELRO\b")
        self.assertRegex(readelf("-d"), r"\(FLAGS_1\).*\bNOW\b")

    @unittest.skipUnless(shutil.which("hardening-check"), "needs hardening-check (devscripts)")
    def test_hardening_check_finds_nothing_missing(self):
        checked = subprocess.run(
            ["hardening-check", "--nostackprotector", "--nocfprotection", _options.binary],
            capture_output=True,
            text=True,
        )
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)


if __name__ == "__main__":
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--binary", required=True)
    known, rest = parser.parse_known_args()
    _options.binary = known.binary
    unittest.main(argv=[sys.argv[0]] + rest)
