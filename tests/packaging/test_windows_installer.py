"""The Windows installer under wine, each case in a fresh wine prefix: it
appends kokbul's folder to the system PATH, after the system's own programs;
a newer version replaces it in place, in the folder chosen at install unless
it is given another; an older one refuses to replace a newer one and says
why; and the removal takes the files and the PATH entry from wherever they
went.

    test_windows_installer.py --msi FILE --version VERSION --wine-run PATH
                              --cmake PATH --make-msi PATH

The newer version is the same files under the next patch number, built here
by make_msi.cmake. The refused downgrade shows its message in a message box,
which needs a display: that case runs on Xvfb, and xdotool presses its
button.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

WINE_SECONDS = 120
MESSAGE_BOX_SECONDS = 60
CABINET_TIME_SECONDS = 2.1
ENVIRONMENT_KEY = r"HKLM\System\CurrentControlSet\Control\Session Manager\Environment"
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall"
INSTALL_FOLDER = "C:\\Program Files\\kokbul\\"
REMEMBERED_FOLDER_KEY = r"HKLM\Software\kokbul"
# Folders chosen with INSTALLDIR=: one any user may write to, where an entry
# in front of the system's folders would let a planted program run in place
# of Windows' own, and one the installation then moves to.
CHOSEN_FOLDER = "C:\\Users\\Public\\kokbul\\"
MOVED_FOLDER = "C:\\Tools\\kokbul\\"
SYSTEM_FOLDER = "%SystemRoot%\\system32"
INSTALLED_FILES = ["LICENSE", "README.md", "kokbul.exe"]
# msiexec's status 1603, a failed installation: wine hands its Unix caller
# the low byte of a Windows exit status.
INSTALL_FAILURE_STATUS = 1603 & 0xFF
DOWNGRADE_MESSAGE = "A newer version of kokbul is already installed."

_options = argparse.Namespace()


def virtual_display(test):
    """Starts an X server without a screen of its own; returns its name."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-nolisten", "tcp"],
        pass_fds=(write_end,),
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )
    os.close(write_end)
    test.addCleanup(server.wait, WINE_SECONDS)
    test.addCleanup(server.terminate)
    with os.fdopen(read_end) as number:
        return ":" + number.readline().strip()


class WinePrefix:
    """A wine prefix of its own in a temporary folder, with one wineserver
    for its runs; `run` starts a program from the folder C:\\work. Given a
    display, every program of the prefix uses it: the first that opens a
    window fixes the display of all that follow."""

    def __init__(self, test, display=None):
        folder = tempfile.TemporaryDirectory(prefix="kokbul-msi-")
        test.addCleanup(folder.cleanup)
        self.path = Path(folder.name) / "prefix"
        self.test = test
        self.environment = dict(os.environ)
        self.environment.pop("DISPLAY", None)
        if display:
            self.environment["DISPLAY"] = display
        subprocess.run(
            [_options.wine_run, str(self.path), "--start-server"],
            check=True,
            timeout=WINE_SECONDS,
            env=self.environment,
        )
        test.addCleanup(
            subprocess.run,
            [_options.wine_run, str(self.path), "--stop-server"],
            timeout=WINE_SECONDS,
            env=self.environment,
        )
        self.work = self.path / "drive_c" / "work"
        self.work.mkdir()

    def run(self, *command, environment=None, prefix=()):
        return subprocess.run(
            [*prefix, _options.wine_run, str(self.path), *command],
            cwd=self.work,
            capture_output=True,
            timeout=WINE_SECONDS,
            env=dict(self.environment, **(environment or {})),
        )

    def msiexec(self, *arguments):
        """Runs msiexec without a user interface; returns its status."""
        return self.run("msiexec", *arguments, "/qn").returncode

    def system_path(self):
        """The system PATH as the registry holds it: its type and its text."""
        listing = self.run("reg", "query", ENVIRONMENT_KEY, "/v", "PATH")
        self.test.assertEqual(listing.returncode, 0, listing.stderr)
        match = re.search(rb"^    PATH    (REG_\w+)    (.*?)\r?$", listing.stdout, re.MULTILINE)
        self.test.assertIsNotNone(match, listing.stdout)
        return match.group(1), match.group(2).decode("ascii")

    def installed_versions(self):
        """The versions of every kokbul that Windows lists as installed."""
        listing = self.run("reg", "query", UNINSTALL_KEY, "/s").stdout.decode("ascii", "replace")
        versions = []
        for product in re.split(r"\r?\n(?=HKEY_)", listing):
            if re.search(r"^    DisplayName    REG_SZ    kokbul\r?$", product, re.MULTILINE):
                version = re.search(
                    r"^    DisplayVersion    REG_SZ    (\S+)", product, re.MULTILINE
                )
                versions.append(version.group(1) if version else None)
        return versions

    def unix_path(self, windows_path):
        """Where a path of drive C is in the prefix, its names matched without
        regard to case as Windows matches them; None when it does not exist."""
        path = self.path / "drive_c"
        for name in windows_path.rstrip("\\").split("\\")[1:]:
            path = next(
                (entry for entry in path.iterdir() if entry.name.lower() == name.lower()), None
            )
            if path is None:
                return None
        return path

    def installed_files(self, folder):
        """The names of the files in a folder, or None when it does not exist."""
        path = self.unix_path(folder)
        return None if path is None else sorted(entry.name for entry in path.iterdir())


def next_version(version):
    major, minor, patch = version.split(".")
    return f"{major}.{minor}.{int(patch) + 1}"


def make_msi(files, version, output):
    subprocess.run(
        [
            _options.cmake,
            f"-DKOKBUL_MSI_FILES={files}",
            f"-DKOKBUL_MSI_VERSION={version}",
            f"-DKOKBUL_MSI_OUTPUT={output}",
            "-P",
            _options.make_msi,
        ],
        check=True,
        timeout=WINE_SECONDS,
        stdout=subprocess.DEVNULL,
        env=dict(os.environ, SOURCE_DATE_EPOCH=os.environ.get("SOURCE_DATE_EPOCH", "1767225600")),
    )


def packaged_files(test):
    """A folder holding the files the packaged installer installs."""
    folder = tempfile.TemporaryDirectory(prefix="kokbul-msi-files-")
    test.addCleanup(folder.cleanup)
    subprocess.run(
        [shutil.which("msiextract"), "--directory", folder.name, _options.msi],
        check=True,
        timeout=WINE_SECONDS,
        stdout=subprocess.DEVNULL,
    )
    program = next(Path(folder.name).rglob("kokbul.exe"))
    return program.parent


def newer_msi(test, steps=1):
    """The packaged files again, that many patch numbers later."""
    version = _options.version
    for _ in range(steps):
        version = next_version(version)
    folder = tempfile.TemporaryDirectory(prefix="kokbul-msi-newer-")
    test.addCleanup(folder.cleanup)
    output = Path(folder.name) / f"kokbul-{version}-x64.msi"
    make_msi(packaged_files(test), version, output)
    return output


def path_entries(text):
    """PATH's entries, empty ones aside. Under wine the removal of an
    appended entry takes the entry but not the ";" in front of it: PATH is
    left ending in ";", and an upgrade, whose removal comes before its
    install, leaves ";;" in front of the new entry. An empty entry names no
    folder, so only the others are compared. (Wine's cmd also stops its
    search of PATH at an empty entry, so the search is tried after a first
    install only.)"""
    return [entry for entry in text.split(";") if entry]


class WindowsInstaller(unittest.TestCase):
    def assert_installed(self, wine, folder, before, version):
        """kokbul `version` is in `folder` alone, and PATH is what it was
        before with `folder` appended: after the system's own folders."""
        self.assertEqual(wine.installed_versions(), [version])
        for place in (INSTALL_FOLDER, CHOSEN_FOLDER, MOVED_FOLDER):
            self.assertEqual(
                wine.installed_files(place), INSTALLED_FILES if place == folder else None, place
            )
        kind, text = wine.system_path()
        self.assertEqual(kind, before[0])
        entries = path_entries(text)
        self.assertEqual(entries, path_entries(before[1]) + [folder], text)
        self.assertLess(entries.index(SYSTEM_FOLDER), entries.index(folder), text)
        run = wine.run(folder + "kokbul.exe", "--version")
        self.assertEqual(run.stdout, f"kokbul {_options.version}\r\n".encode(), run.stderr)
        remembered = wine.run("reg", "query", REMEMBERED_FOLDER_KEY, "/v", "InstallDir")
        self.assertIn(f"    InstallDir    REG_SZ    {folder}\r\n".encode(), remembered.stdout)

    def assert_removed(self, wine, before):
        self.assertEqual(wine.installed_versions(), [])
        for place in (INSTALL_FOLDER, CHOSEN_FOLDER, MOVED_FOLDER):
            self.assertIsNone(wine.unix_path(place), place)
        # No folder is left remembered for the next install to go to.
        self.assertNotEqual(wine.run("reg", "query", REMEMBERED_FOLDER_KEY).returncode, 0)
        kind, text = wine.system_path()
        self.assertEqual((kind, path_entries(text)), (before[0], path_entries(before[1])))

    def test_install_upgrade_and_removal_leave_path_as_found(self):
        wine = WinePrefix(self)
        before = wine.system_path()
        self.assertNotEqual(wine.run("cmd", "/c", "kokbul", "--version").stdout[:7], b"kokbul ")

        self.assertEqual(wine.msiexec("/i", _options.msi), 0)
        self.assert_installed(wine, INSTALL_FOLDER, before, _options.version)
        # A new command line searches the new PATH.
        run = wine.run("cmd", "/c", "kokbul", "--version")
        self.assertEqual(run.stdout, f"kokbul {_options.version}\r\n".encode(), run.stderr)

        newer = newer_msi(self)
        self.assertEqual(wine.msiexec("/i", newer), 0)
        self.assert_installed(wine, INSTALL_FOLDER, before, next_version(_options.version))

        self.assertEqual(wine.msiexec("/x", newer), 0)
        self.assert_removed(wine, before)

    def test_a_chosen_folder_is_repaired_kept_moved_and_removed_where_it_is(self):
        wine = WinePrefix(self)
        before = wine.system_path()
        version = _options.version
        self.assertEqual(wine.msiexec("/i", _options.msi, "INSTALLDIR=" + CHOSEN_FOLDER), 0)
        self.assert_installed(wine, CHOSEN_FOLDER, before, version)

        # A repair puts a lost file back where the others are. (Wine's
        # msiexec /f answers that the product is unknown; REINSTALL is the
        # same repair.)
        wine.unix_path(CHOSEN_FOLDER + "README.md").unlink()
        self.assertEqual(wine.msiexec("/i", _options.msi, "REINSTALL=ALL", "REINSTALLMODE=amus"), 0)
        self.assert_installed(wine, CHOSEN_FOLDER, before, version)

        # An upgrade stays in the folder chosen, unless it is given another.
        newer = newer_msi(self)
        self.assertEqual(wine.msiexec("/i", newer), 0)
        self.assert_installed(wine, CHOSEN_FOLDER, before, next_version(version))
        newest = newer_msi(self, steps=2)
        self.assertEqual(wine.msiexec("/i", newest, "INSTALLDIR=" + MOVED_FOLDER), 0)
        self.assert_installed(wine, MOVED_FOLDER, before, next_version(next_version(version)))

        self.assertEqual(wine.msiexec("/x", newest), 0)
        self.assert_removed(wine, before)

    def test_older_version_refuses_to_replace_a_newer_one_and_says_why(self):
        wine = WinePrefix(self, virtual_display(self))
        newer = newer_msi(self)
        self.assertEqual(wine.msiexec("/i", newer), 0)
        installed_path = wine.system_path()

        # With a basic user interface the refusal is a message box: its text
        # is read from wine's trace of it, and its button pressed.
        script = (
            '"$@" & installer=$!\n'
            'box=$(timeout {seconds} xdotool search --sync --name "Install Failed")\n'
            'xdotool key --window "$box" Return\n'
            "wait $installer\n"
        ).format(seconds=MESSAGE_BOX_SECONDS)
        refused = wine.run(
            "msiexec",
            "/i",
            _options.msi,
            "/qb",
            environment={"KOKBUL_WINEDEBUG": "+msgbox"},
            prefix=["sh", "-c", script, "sh"],
        )
        self.assertEqual(refused.returncode, INSTALL_FAILURE_STATUS, refused.stderr)
        self.assertIn(
            f'MSGBOX_OnInit L"{DOWNGRADE_MESSAGE} To install {_options.version}, '
            'uninstall it first."'.encode(),
            refused.stderr,
        )

        self.assertEqual(wine.installed_versions(), [next_version(_options.version)])
        self.assertEqual(wine.system_path(), installed_path)

    def test_two_builds_of_the_same_files_are_the_same_bytes(self):
        files = packaged_files(self)
        builds = []
        for stamp in (1_000_000_000, 2_000_000_000):
            # Two builds at least two seconds apart: a cabinet keeps its
            # files' times to two seconds.
            if builds:
                time.sleep(CABINET_TIME_SECONDS)
            folder = Path(tempfile.mkdtemp(prefix="kokbul-msi-build-"))
            self.addCleanup(shutil.rmtree, folder)
            copy = folder / "files"
            shutil.copytree(files, copy)
            for path in copy.iterdir():
                os.utime(path, (stamp, stamp))
            make_msi(copy, _options.version, folder / "kokbul.msi")
            builds.append((folder / "kokbul.msi").read_bytes())
        first, second = builds
        difference = next((at for at, (a, b) in enumerate(zip(first, second)) if a != b), None)
        self.assertEqual((len(first), difference), (len(second), None))


def main():
    parser = argparse.ArgumentParser(add_help=False)
    for option in ("--msi", "--version", "--wine-run", "--cmake", "--make-msi"):
        parser.add_argument(option, required=True)
    known, rest = parser.parse_known_args(namespace=_options)
    if not Path(_options.msi).is_file():
        sys.exit(
            f"{_options.msi} not found: make the packages first (cpack in the build "
            "folder, or cmake --workflow --preset package-windows)"
        )
    for tool in ("msiextract", "Xvfb", "xdotool"):
        if not shutil.which(tool):
            sys.exit(f"{tool} not found: install Debian's msitools, xvfb and xdotool")
    unittest.main(argv=[sys.argv[0]] + rest)


if __name__ == "__main__":
    main()
