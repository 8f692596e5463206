"""Runs the real kokbul binary with its three descriptors wired as a test asks.

Each descriptor is named by a kind:

  standard input:  "file", "pipe", "fifo", "socket" (one end of a stream
                   socket pair), "reset_socket" (a TCP connection on the
                   loopback whose writer resets it once all input is
                   written), "pty", "devnull", "devzero" and "devfull" (which
                   read as endless zero bytes), "directory", "closed"
  standard output: "file", "pipe", "pty", "devfull", "closed", "broken_pipe",
                   "sealed" (a memory file that refuses writes beyond its
                   first `output_room` bytes with EPERM; Linux only)
  standard error:  "pipe", "closed"

When both input and output are "pty" they are the same pseudo-terminal, as at
an interactive console. The terminal keeps canonical input (one typed line per
read, ended by a lone line feed) unless a run asks for a terminal out of
canonical mode (whose reads return whatever has arrived), but neither echoes
nor translates output, so the master side receives exactly the bytes the
program wrote.

Input through a pipe, FIFO, socket or pseudo-terminal is written as the
program reads it, and may be paced: a `Pause` in the input makes the writer wait a while, an
`AfterOutput` makes it wait until the program has written a text, as a driver
that answers each prompt would. At a pseudo-terminal a `ChangeTerminal`
changes its settings there, as another program on the same terminal may, and
a `HangUp` closes its other side, as a closed terminal window does.

Every run has a time limit; a child that outlives it is killed with its whole
session and the test fails.
"""

import argparse
import dataclasses
import errno
import fcntl
import os
import resource
import select
import shlex
import shutil
import signal
import socket
import struct
import sys
import tempfile
import termios
import time
import typing
import unittest

DEFAULT_TIMEOUT = 10.0
POLL_SECONDS = 0.02
READ_CHUNK = 65536
# A slow reader of a full output pipe: it begins late, then takes this much
# at most once per poll.
SLOW_READER_START_SECONDS = 0.3
SLOW_READ_BYTES = 256
SMALLEST_PIPE_BYTES = 4096

_command_prefix = []  # emulator and binary, set by main()
_windows_build = []  # the stand-in command program, when the binary is kokbul.exe
_line_input_off = []  # the Windows program that turns a console's line input off


@dataclasses.dataclass
class Completed:
    status: int  # exit status, or minus the number of the signal that ended it
    stdout: bytes  # empty for "devfull", "closed" and "broken_pipe"
    stderr: bytes
    # Typed lines still waiting in the terminal after the run (stdin "pty"),
    # and how many bytes the terminal said were queued (FIONREAD) then.
    unread_terminal_input: bytes
    queued_terminal_bytes: int
    # The highest resident size seen while the program ran (Linux; else None).
    # Sampled, so it may fall short of the true peak but never exceeds it.
    # (The kernel's own maximum of a spawned child starts from this
    # process's size, so it cannot show a small program's growth.)
    sampled_peak_kib: typing.Optional[int]
    # For each descriptor in `nonblocking`: whether its open file was still
    # non-blocking after the run.
    nonblocking_after: typing.Dict[int, bool]
    # Whether the pseudo-terminal's settings after the run were those it
    # started with, or that a `ChangeTerminal` last gave it (True when there
    # was none, None when it has hung up).
    terminal_settings_kept: typing.Optional[bool]


@dataclasses.dataclass(frozen=True)
class Pause:
    """In the input: the writer waits this long before going on."""

    seconds: float


@dataclasses.dataclass(frozen=True)
class AfterOutput:
    """In the input: the writer waits until the program has written `text`
    (after the text of the previous `AfterOutput`) before going on."""

    text: bytes


@dataclasses.dataclass(frozen=True)
class ChangeTerminal:
    """In the input for a pseudo-terminal: `change` is applied to its settings
    (the list termios.tcgetattr gives), which then take effect at once."""

    change: typing.Callable[[list], None]


@dataclasses.dataclass(frozen=True)
class HangUp:
    """In the input for a pseudo-terminal: its other side is closed, and the
    terminal hangs up. Nothing is typed after it."""


class RunTimedOut(AssertionError):
    pass


def main():
    """Entry point of every test file: --binary PATH [--emulator "CMD ARGS"]
    [--windows-command PATH] [--line-input-off PATH]. The third says that the
    binary is kokbul.exe, and names the Windows program the pause's stand-in
    commands are copies of (tests/e2e/named_command.cpp); the last names the
    one that starts a program at a console without line input
    (tests/e2e/console_without_line_input.cpp)."""
    parser = argparse.ArgumentParser(add_help=False)
    parser.add_argument("--binary", required=True)
    parser.add_argument("--emulator", default="")
    parser.add_argument("--windows-command", default="")
    parser.add_argument("--line-input-off", default="")
    known, rest = parser.parse_known_args()
    prefix = shlex.split(known.emulator)
    if prefix:
        prefix[0] = os.path.abspath(shutil.which(prefix[0]) or prefix[0])
    _command_prefix[:] = prefix + [os.path.abspath(known.binary)]
    if known.windows_command:
        _windows_build[:] = [os.path.abspath(known.windows_command)]
    if known.line_input_off:
        _line_input_off[:] = [os.path.abspath(known.line_input_off)]
    unittest.main(argv=[sys.argv[0]] + rest)


def runs_windows_build():
    """Whether the program under test is kokbul.exe (run under wine)."""
    return bool(_windows_build)


def windows_command_program():
    """The stand-in command program of a Windows build's tests."""
    return _windows_build[0]


def line_input_off_program():
    """The Windows program that starts the rest of its command line at a
    console without line input, or None."""
    return _line_input_off[0] if _line_input_off else None


def emulator_and_binary():
    """The command that starts the program: the emulator's words, the binary."""
    return list(_command_prefix)


def runs_under_node():
    """Whether the program under test is the WebAssembly build, run by node."""
    return bool(_command_prefix) and os.path.basename(_command_prefix[0]) == "node"


def windows_path(path):
    """`path` as a program under wine sees it, through its drive Z:."""
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def shell_line_end():
    """The line end the pause's shell writes after an echo."""
    return b"\r\n" if runs_windows_build() else b"\n"


def has_process_status():
    """Whether this system shows a process's memory in /proc/PID/status."""
    return os.path.exists("/proc/self/status")


def has_full_device():
    return os.path.exists("/dev/full")


def has_sealed_files():
    return hasattr(os, "memfd_create") and hasattr(fcntl, "F_SEAL_GROW")


def run_kokbul(
    *,
    stdin="pipe",
    stdout="pipe",
    stderr="pipe",
    input=b"",
    timeout=DEFAULT_TIMEOUT,
    env=None,
    ignored_signals=(),
    blocked_signals=(),
    output_room=0,
    arguments=(),
    nonblocking=(),
    output_backlog=False,
    file_size_limit=None,
    terminal_maps_return_to_line_feed=True,
    canonical_terminal=True,
    read_timing=(1, 0),
    cwd=None,
    command=None,
):
    """Runs kokbul once and returns what it wrote and how it ended.

    `input` is bytes, or an iterable of byte chunks for large inputs through
    a pipe; through a pipe, FIFO or socket it may hold `Pause`s and
    `AfterOutput`s. For "pty" input it is typed at the terminal before the
    program starts (so it must fit the terminal's input queue of a few KiB);
    canonical mode hands it out one line per read. Input for "pty" that holds
    `Pause`s or `AfterOutput`s is typed while the program runs instead.

    `ignored_signals` and `blocked_signals` are the dispositions the program
    starts with (normally all default and nothing blocked); `arguments` are
    its command-line arguments.

    `nonblocking` names descriptors (0, 1) whose open file, shared with the
    program, is made non-blocking before it starts. `output_backlog` (with
    stdout "pipe" and 1 non-blocking) fills the output pipe with dots before
    the start and reads it slowly, so the program's writes find it full.
    `file_size_limit` is the program's RLIMIT_FSIZE in bytes. A terminal
    that does not map return to line feed passes a typed carriage return
    through as a byte of the line; one out of canonical mode
    (`canonical_terminal` false) hands out each typed byte as it comes, a
    read waiting as `read_timing` (VMIN, VTIME) says: by default for one byte
    at least, with no time limit.

    `cwd` is the directory it starts in (else this one); `command` replaces
    the usual emulator and binary.
    """
    if not _command_prefix:
        raise RuntimeError("kokbul_run.main() has not been given --binary")
    if output_backlog and (stdout != "pipe" or 1 not in nonblocking):
        raise ValueError("an output backlog needs a non-blocking output pipe")
    with tempfile.TemporaryDirectory(prefix="kokbul-e2e-") as scratch:
        return _Run(
            scratch,
            stdin,
            stdout,
            stderr,
            input,
            timeout,
            env,
            ignored_signals,
            blocked_signals,
            output_room,
            arguments,
            nonblocking,
            output_backlog,
            file_size_limit,
            terminal_maps_return_to_line_feed,
            canonical_terminal,
            read_timing,
            cwd,
            command or _command_prefix,
        ).complete()


def _set_nonblocking(descriptor):
    flags = fcntl.fcntl(descriptor, fcntl.F_GETFL)
    fcntl.fcntl(descriptor, fcntl.F_SETFL, flags | os.O_NONBLOCK)


def _is_nonblocking(descriptor):
    return bool(fcntl.fcntl(descriptor, fcntl.F_GETFL) & os.O_NONBLOCK)


def _make_exact_terminal(maps_return_to_line_feed, canonical, read_timing):
    """A pseudo-terminal whose slave reads typed lines (or, not `canonical`,
    each byte as it comes, as `read_timing` says) and writes raw bytes."""
    master, slave = os.openpty()
    attributes = termios.tcgetattr(slave)
    iflag, oflag, cflag, lflag = attributes[0:4]
    if maps_return_to_line_feed:
        iflag |= termios.ICRNL
    else:
        iflag &= ~termios.ICRNL
    oflag &= ~termios.OPOST  # the program's CR LF reaches the master as is
    # No echo, so the master sees only the program's output; no signal keys,
    # so a typed Ctrl+Z is a byte of the line and not a suspend request.
    lflag &= ~(termios.ECHO | termios.ECHONL | termios.ISIG)
    if canonical:
        lflag |= termios.ICANON
    else:
        # A read returns what has come, once it has come or the time is up.
        lflag &= ~termios.ICANON
        attributes[6][termios.VMIN], attributes[6][termios.VTIME] = read_timing
    attributes[0:4] = [iflag, oflag, cflag, lflag]
    termios.tcsetattr(slave, termios.TCSANOW, attributes)
    return master, slave


class _Run:
    def __init__(
        self,
        scratch,
        stdin,
        stdout,
        stderr,
        input,
        timeout,
        env,
        ignored_signals,
        blocked_signals,
        output_room,
        arguments,
        nonblocking,
        output_backlog,
        file_size_limit,
        terminal_maps_return_to_line_feed,
        canonical_terminal,
        read_timing,
        cwd,
        command,
    ):
        self.deadline = time.monotonic() + timeout
        self.timeout = timeout
        self.child_side = {}  # target descriptor -> our descriptor (None: closed)
        self.to_close_after_spawn = []
        self.open_readers = {}  # our descriptor -> the bytearray it fills
        self.stdout_data = bytearray()
        self.stderr_data = bytearray()
        self.stdout_file = None
        self.sealed_output = None
        self.master = self.slave = None
        self.hung_up = False
        self.input_writer = None
        self.input_chunks = iter(())
        self.pending = memoryview(b"")
        self.input_held_until = 0.0
        self.awaited_output = None
        self.output_seen = 0  # where the next awaited output is looked for
        self.peak_kib = None
        self.shared_open_files = {}  # target descriptor -> our duplicate
        self.slow_reader = None
        self.slow_reader_resumes = 0.0

        if "pty" in (stdin, stdout):
            self.master, self.slave = _make_exact_terminal(
                terminal_maps_return_to_line_feed, canonical_terminal, read_timing
            )
            self.terminal_settings = termios.tcgetattr(self.slave)
            # Read even when only input is a terminal, so nothing can block.
            self.open_readers[self.master] = self.stdout_data if stdout == "pty" else bytearray()
        self._wire_input(stdin, input, scratch)
        self._wire_output(stdout, scratch, output_room)
        self._wire_error(stderr)
        self._share_nonblocking(nonblocking)
        if output_backlog:
            self._fill_output_pipe()
        self._spawn(env, ignored_signals, blocked_signals, arguments, file_size_limit, cwd, command)

    # --- wiring -----------------------------------------------------------

    def _wire_input(self, kind, data, scratch):
        chunks = [data] if isinstance(data, (bytes, bytearray)) else data
        if kind == "file":
            path = os.path.join(scratch, "stdin")
            with open(path, "wb") as stream:
                for chunk in chunks:
                    stream.write(chunk)
            self._give(0, os.open(path, os.O_RDONLY | os.O_CLOEXEC))
        elif kind == "pipe":
            reading, writing = os.pipe()
            self._give(0, reading)
            self._write_input_to(writing, chunks)
        elif kind == "fifo":
            path = os.path.join(scratch, "fifo")
            os.mkfifo(path)
            # Opening either end alone would wait for the other.
            reading = os.open(path, os.O_RDONLY | os.O_NONBLOCK | os.O_CLOEXEC)
            writing = os.open(path, os.O_WRONLY | os.O_NONBLOCK | os.O_CLOEXEC)
            os.set_blocking(reading, True)  # the program's end, as a shell opens it
            self._give(0, reading)
            self._write_input_to(writing, chunks)
        elif kind == "socket":
            ours, theirs = socket.socketpair()
            self._give(0, theirs.detach())
            self._write_input_to(ours.detach(), chunks)
        elif kind == "reset_socket":
            with socket.create_server(("127.0.0.1", 0)) as listener:
                ours = socket.create_connection(listener.getsockname())
                theirs, _ = listener.accept()
            # A linger time of zero makes the close a reset.
            ours.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self._give(0, theirs.detach())
            self._write_input_to(ours.detach(), chunks)
        elif kind == "pty":
            self.child_side[0] = self.slave
            if not all(isinstance(chunk, (bytes, bytearray)) for chunk in chunks):
                # Typed as the run goes on, through a descriptor of its own
                # that the end of the typing may close.
                self._write_input_to(os.dup(self.master), chunks)
                return
            typed = b"".join(chunks)
            while typed:
                typed = typed[os.write(self.master, typed) :]
        elif kind == "devnull":
            self._give(0, os.open(os.devnull, os.O_RDONLY | os.O_CLOEXEC))
        elif kind in ("devzero", "devfull"):
            self._give(0, os.open("/dev/" + kind[3:], os.O_RDONLY | os.O_CLOEXEC))
        elif kind == "directory":
            self._give(0, os.open(scratch, os.O_RDONLY | os.O_CLOEXEC))
        elif kind == "closed":
            self.child_side[0] = None
        else:
            raise ValueError("unknown standard input kind " + kind)

    def _write_input_to(self, writing, chunks):
        self.input_writer = writing
        self.input_chunks = iter(chunks)
        _set_nonblocking(writing)

    def _wire_output(self, kind, scratch, room):
        if kind == "file":
            self.stdout_file = os.path.join(scratch, "stdout")
            self._give(
                1, os.open(self.stdout_file, os.O_WRONLY | os.O_CREAT | os.O_TRUNC | os.O_CLOEXEC)
            )
        elif kind == "pipe":
            reading, writing = os.pipe()
            self._give(1, writing)
            self.open_readers[reading] = self.stdout_data
        elif kind == "pty":
            self.child_side[1] = self.slave
        elif kind == "devfull":
            self._give(1, os.open("/dev/full", os.O_WRONLY | os.O_CLOEXEC))
        elif kind == "closed":
            self.child_side[1] = None
        elif kind == "sealed":
            memory = os.memfd_create("kokbul-stdout", os.MFD_CLOEXEC | os.MFD_ALLOW_SEALING)
            os.ftruncate(memory, room)
            fcntl.fcntl(memory, fcntl.F_ADD_SEALS, fcntl.F_SEAL_GROW | fcntl.F_SEAL_SHRINK)
            # Our own descriptor stays open to read the file afterwards.
            self.sealed_output = os.dup(memory)
            self._give(1, memory)
        elif kind == "broken_pipe":
            reading, writing = os.pipe()
            os.close(reading)
            self._give(1, writing)
        else:
            raise ValueError("unknown standard output kind " + kind)

    def _wire_error(self, kind):
        if kind == "pipe":
            reading, writing = os.pipe()
            self._give(2, writing)
            self.open_readers[reading] = self.stderr_data
        elif kind == "closed":
            self.child_side[2] = None
        else:
            raise ValueError("unknown standard error kind " + kind)

    def _give(self, target, descriptor):
        self.child_side[target] = descriptor
        self.to_close_after_spawn.append(descriptor)

    def _share_nonblocking(self, targets):
        """Sets O_NONBLOCK on the open files of `targets`, through duplicates
        kept to look at the flag afterwards."""
        for target in targets:
            duplicate = os.dup(self.child_side[target])
            _set_nonblocking(duplicate)
            self.shared_open_files[target] = duplicate

    def _fill_output_pipe(self):
        writing = self.shared_open_files[1]
        if hasattr(fcntl, "F_SETPIPE_SZ"):
            fcntl.fcntl(writing, fcntl.F_SETPIPE_SZ, SMALLEST_PIPE_BYTES)
        while True:
            try:
                os.write(writing, b"." * SMALLEST_PIPE_BYTES)
            except BlockingIOError:
                break
        self.slow_reader = next(
            descriptor for descriptor, data in self.open_readers.items() if data is self.stdout_data
        )
        self.slow_reader_resumes = time.monotonic() + SLOW_READER_START_SECONDS

    def _spawn(
        self, env, ignored_signals, blocked_signals, arguments, file_size_limit, cwd, command
    ):
        actions = []
        for target in (0, 1, 2):
            source = self.child_side[target]
            if source is None:
                actions.append((os.POSIX_SPAWN_CLOSE, target))
            else:
                actions.append((os.POSIX_SPAWN_DUP2, source, target))
        command = list(command) + list(arguments)
        if cwd is not None:
            command = ["/bin/sh", "-c", 'cd "$1" && shift && exec "$@"', "sh", cwd] + command
        if ignored_signals:
            # Ignored dispositions survive exec, so a shell can set them up.
            numbers = " ".join(str(int(number)) for number in ignored_signals)
            command = ["/bin/sh", "-c", 'trap "" %s; exec "$@"' % numbers, "sh"] + command
        catchable = set(signal.valid_signals()) - {signal.SIGKILL, signal.SIGSTOP}
        # The child inherits the limit; this process has it only while it
        # starts the child, and writes nothing meanwhile.
        own_limit = resource.getrlimit(resource.RLIMIT_FSIZE)
        if file_size_limit is not None:
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_size_limit, own_limit[1]))
        try:
            self.pid = self.session = os.posix_spawn(
                command[0],
                command,
                os.environ if env is None else env,
                file_actions=actions,
                setsid=True,
                setsigdef=catchable,
                setsigmask=set(blocked_signals),
            )
        finally:
            resource.setrlimit(resource.RLIMIT_FSIZE, own_limit)
        for descriptor in self.to_close_after_spawn:
            os.close(descriptor)
        for descriptor in self.open_readers:
            _set_nonblocking(descriptor)

    # --- running ----------------------------------------------------------

    def complete(self):
        try:
            status = self._pump_until_exit()
            queued = self._queued_terminal_bytes()
            if self.hung_up:
                settings_kept = None
            else:
                settings_kept = (
                    self.slave is None or termios.tcgetattr(self.slave) == self.terminal_settings
                )
            unread = self._unread_terminal_input()
            nonblocking_after = {
                target: _is_nonblocking(duplicate)
                for target, duplicate in self.shared_open_files.items()
            }
            self._close_shared_open_files()  # an output pipe's writer among them
            self._drain_readers()
            stdout = self._output_written()
        except BaseException:
            self._kill()
            raise
        finally:
            self._close_all()
        return Completed(
            os.waitstatus_to_exitcode(status),
            stdout,
            bytes(self.stderr_data),
            unread,
            queued,
            self.peak_kib,
            nonblocking_after,
            settings_kept,
        )

    def _output_written(self):
        if self.stdout_file is not None:
            with open(self.stdout_file, "rb") as stream:
                return stream.read()
        if self.sealed_output is not None:
            return os.pread(self.sealed_output, os.fstat(self.sealed_output).st_size, 0)
        return bytes(self.stdout_data)

    def _check_deadline(self, what):
        if time.monotonic() > self.deadline:
            raise RunTimedOut(
                "kokbul did not %s within %.0f s; stdout so far %r, stderr %r"
                % (what, self.timeout, bytes(self.stdout_data), bytes(self.stderr_data))
            )

    def _pump_until_exit(self):
        while True:
            self._sample_memory()
            pid, status = os.waitpid(self.pid, os.WNOHANG)
            if pid == self.pid:
                self.pid = None
                self._close_input_writer()
                return status
            self._check_deadline("end")
            writers = (
                [self.input_writer]
                if self.input_writer is not None and not self._input_held()
                else []
            )
            readers = [
                descriptor
                for descriptor in self.open_readers
                if descriptor != self.slow_reader or time.monotonic() >= self.slow_reader_resumes
            ]
            readable, writable, _ = select.select(readers, writers, [], POLL_SECONDS)
            for descriptor in readable:
                self._read_from(descriptor)
            if writable:
                self._feed_input()

    def _sample_memory(self):
        try:
            with open("/proc/%d/status" % self.pid, "rb") as status:
                for line in status:
                    if line.startswith(b"VmHWM:"):
                        self.peak_kib = max(self.peak_kib or 0, int(line.split()[1]))
        except OSError:
            pass

    def _input_held(self):
        """Whether the input writer waits for a pause or for the program's output."""
        if self.awaited_output is not None:
            found = self.stdout_data.find(self.awaited_output, self.output_seen)
            if found < 0:
                return True
            self.output_seen = found + len(self.awaited_output)
            self.awaited_output = None
        return time.monotonic() < self.input_held_until

    def _read_from(self, descriptor):
        """Appends what can be read; at end of stream the descriptor is closed."""
        size = READ_CHUNK
        if descriptor == self.slow_reader:
            size = SLOW_READ_BYTES
            self.slow_reader_resumes = time.monotonic() + POLL_SECONDS
        try:
            data = os.read(descriptor, size)
        except BlockingIOError:
            return
        except OSError as error:
            if error.errno != errno.EIO:  # a pty master whose slave side is gone
                raise
            data = b""
        if data:
            self.open_readers[descriptor] += data
        elif descriptor != self.master or self.slave is None:
            del self.open_readers[descriptor]
            os.close(descriptor)
            if descriptor == self.master:
                self.master = None

    def _feed_input(self):
        while True:
            if not self.pending:
                chunk = next(self.input_chunks, None)
                if chunk is None:
                    self._close_input_writer()
                    return
                if isinstance(chunk, Pause):
                    self.input_held_until = time.monotonic() + chunk.seconds
                    return
                if isinstance(chunk, AfterOutput):
                    self.awaited_output = chunk.text
                    return
                if isinstance(chunk, ChangeTerminal):
                    attributes = termios.tcgetattr(self.slave)
                    chunk.change(attributes)
                    termios.tcsetattr(self.slave, termios.TCSANOW, attributes)
                    self.terminal_settings = termios.tcgetattr(self.slave)
                    continue
                if isinstance(chunk, HangUp):
                    self._hang_up()
                    return
                self.pending = memoryview(chunk)
                continue
            try:
                written = os.write(self.input_writer, self.pending)
            except BlockingIOError:
                return
            except BrokenPipeError:  # the program has stopped reading: fine
                self._close_input_writer()
                return
            self.pending = self.pending[written:]

    def _hang_up(self):
        """Closes every descriptor of the master side, once what the program
        has written so far is read."""
        self._close_input_writer()
        while select.select([self.master], [], [], 0)[0]:
            self._read_from(self.master)
        del self.open_readers[self.master]
        os.close(self.master)
        self.master = None
        self.hung_up = True

    def _close_input_writer(self):
        if self.input_writer is not None:
            os.close(self.input_writer)
            self.input_writer = None

    def _queued_terminal_bytes(self):
        if self.slave is None or self.child_side.get(0) != self.slave or self.hung_up:
            return 0
        queued = fcntl.ioctl(self.slave, termios.FIONREAD, struct.pack("i", 0))
        return struct.unpack("i", queued)[0]

    def _unread_terminal_input(self):
        """Typed input the program left in the terminal."""
        if self.slave is None or self.child_side.get(0) != self.slave or self.hung_up:
            return b""
        _set_nonblocking(self.slave)  # the program has ended; nobody else reads
        unread = bytearray()
        while True:
            try:
                line = os.read(self.slave, READ_CHUNK)  # canonical: one line a read
            except BlockingIOError:
                break
            if not line:
                break
            unread += line
        return bytes(unread)

    def _drain_readers(self):
        """Collects the rest of the output once the program has ended."""
        if self.slave is not None:
            os.close(self.slave)  # the master then reads the rest, then EIO
            self.slave = None
        while self.open_readers:
            self._check_deadline("close its output")
            readable, _, _ = select.select(list(self.open_readers), [], [], POLL_SECONDS)
            for descriptor in readable:
                self._read_from(descriptor)

    def _kill(self):
        """Ends the program and whatever it started, such as a pause's command."""
        try:
            os.killpg(self.session, signal.SIGKILL)
        except ProcessLookupError:
            pass
        if self.pid is not None:
            os.waitpid(self.pid, 0)
            self.pid = None

    def _close_shared_open_files(self):
        for duplicate in self.shared_open_files.values():
            os.close(duplicate)
        self.shared_open_files.clear()

    def _close_all(self):
        self._close_input_writer()
        self._close_shared_open_files()
        if self.sealed_output is not None:
            os.close(self.sealed_output)
        for descriptor in list(self.open_readers):
            os.close(descriptor)
        self.open_readers.clear()
        if self.slave is not None:
            os.close(self.slave)
            self.slave = None
