"""Ctrl+C at the terminal while the closing pause's command runs: the
interrupt is the command's, and the program waits for it and ends as usual."""

import os
import pty
import select
import signal
import time
import unittest

import kokbul_run

TIMEOUT_SECONDS = 20.0


def _read_until(master, wanted, deadline):
    """What the terminal showed, once it holds `wanted` or the program has gone."""
    shown = bytearray()
    while wanted not in shown and time.monotonic() < deadline:
        readable, _, _ = select.select([master], [], [], 0.05)
        if not readable:
            continue
        try:
            data = os.read(master, 4096)
        except OSError:  # the terminal's last user has gone
            break
        if not data:
            break
        shown += data
    return bytes(shown)


class InterruptDuringThePausesCommand(unittest.TestCase):
    def test_the_program_outlives_its_interrupted_command(self):
        if kokbul_run.runs_under_node():
            self.skipTest("the web page's build runs no command")
        command = kokbul_run.emulator_and_binary()
        # A session of its own with the terminal as its controlling one, so
        # that the terminal's Ctrl+C reaches its whole foreground group.
        pid, master = pty.fork()
        if pid == 0:
            signal.signal(signal.SIGINT, signal.SIG_DFL)
            try:
                os.execv(command[0], command)
            finally:
                os._exit(127)
        try:
            deadline = time.monotonic() + TIMEOUT_SECONDS
            os.write(master, b"-1\necho started; sleep 10; echo finished\n")
            shown = _read_until(master, b"started\r\n", deadline)
            self.assertIn(b"started\r\n", shown)
            os.write(master, b"\x03")
            # What the terminal shows after the interrupt, until its last
            # user has gone.
            after = _read_until(master, b"never shown", deadline)
            _, status = os.waitpid(pid, 0)
            pid = None
        finally:
            if pid is not None:
                os.kill(pid, signal.SIGKILL)
                os.waitpid(pid, 0)
            os.close(master)
        self.assertEqual(os.waitstatus_to_exitcode(status), 0)
        self.assertNotIn(b"finished", after)


if __name__ == "__main__":
    kokbul_run.main()
