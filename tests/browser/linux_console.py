"""Runs the Linux build at a console like the page's, typing one line at a time.

The pseudo-terminal keeps canonical input, so the program reads one typed
line per read, but passes carriage returns through: a line typed with CR LF
reaches the program as CR LF, as at the page's console. Nothing is echoed and
output is not translated, so the master receives exactly what the program
wrote. Standard input, output and error are all this terminal, so the
program's reports arrive in order with its output.

A line is typed only once the program waits in a read of standard input, so
the output can be split at the points where the user typed.
"""

import dataclasses
import errno
import fcntl
import os
import select
import struct
import subprocess
import termios
import time

POLL_SECONDS = 0.005
READ_CHUNK = 65536


@dataclasses.dataclass
class Transcript:
    segments: list  # bytes written before the first read, between reads, after the last
    status: int


def _make_console():
    master, slave = os.openpty()
    attributes = termios.tcgetattr(slave)
    attributes[0] &= ~(termios.ICRNL | termios.INLCR | termios.IGNCR | termios.IXON)
    attributes[1] &= ~termios.OPOST
    attributes[3] &= ~(termios.ECHO | termios.ECHONL | termios.ISIG)
    attributes[3] |= termios.ICANON
    termios.tcsetattr(slave, termios.TCSANOW, attributes)
    os.set_blocking(master, False)
    return master, slave


def _waits_for_a_line(pid, slave):
    """Whether the process sleeps in a read of descriptor 0 with no typed
    input left for it. (The kernel shows the call only of a sleeping task.)"""
    unread = struct.unpack("i", fcntl.ioctl(slave, termios.FIONREAD, b"\0" * 4))[0]
    if unread:
        return False
    try:
        with open("/proc/%d/syscall" % pid) as call:
            fields = call.read().split()
    except OSError:
        return False
    return len(fields) > 1 and fields[0] == "0" and fields[1] == "0x0"


def _read_available(master, into):
    """What the terminal holds; a read of the master first moves along
    everything the program has written, so nothing already written is missed."""
    while True:
        try:
            data = os.read(master, READ_CHUNK)
        except BlockingIOError:
            return True
        except OSError as error:
            if error.errno == errno.EIO:  # no program on the terminal any more
                return False
            raise
        if not data:
            return False
        into += data


def run_typed(binary, lines, timeout):
    """Runs `binary`, typing each of `lines` (bytes, with their line end)
    when the program waits for input; lines it no longer reads are not typed."""
    master, slave = _make_console()
    deadline = time.monotonic() + timeout
    segments = [bytearray()]
    process = subprocess.Popen(
        [binary], stdin=slave, stdout=slave, stderr=slave, start_new_session=True
    )
    try:
        pending = list(lines)
        while process.poll() is None:
            if time.monotonic() > deadline:
                raise AssertionError(
                    "the Linux build did not end within %.0f s; output %r"
                    % (timeout, b"".join(segments))
                )
            _read_available(master, segments[-1])
            if pending and _waits_for_a_line(process.pid, slave):
                _read_available(master, segments[-1])
                os.write(master, pending.pop(0))
                segments.append(bytearray())
            select.select([master], [], [], POLL_SECONDS)
        os.close(slave)  # the master then reads what is left, then EIO
        slave = None
        while _read_available(master, segments[-1]):
            if time.monotonic() > deadline:
                raise AssertionError("the terminal did not close within %.0f s" % timeout)
            select.select([master], [], [], POLL_SECONDS)
        return Transcript([bytes(segment) for segment in segments], process.returncode)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
        os.close(master)
        if slave is not None:
            os.close(slave)
