#include "platform/posix_console_port.h"
#include "platform/system_console_port.h"

#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <ctime>
#include <optional>

#include "base/compiler_switches.h"
#include "platform/posix_error_outcomes.h"
#include "platform/typed_line_gathering.h"
#include "platform/usage_switch.h"

extern char** environ;

namespace kokbul {
namespace {

constexpr int input_descriptor = 0;
constexpr int output_descriptor = 1;
constexpr int error_descriptor = 2;

// The decision rules take this system's errno values, which differ between
// systems and even between Linux's processors (MIPS has its own).
constexpr posix::ErrorNumbers system_error_numbers{EINTR, EAGAIN, EWOULDBLOCK, ENOSPC, EDQUOT,
                                                   EFBIG, EACCES, EPERM,       EIO};

bool is_character_device(int descriptor) {
  struct stat status {};
  return fstat(descriptor, &status) == 0 && S_ISCHR(status.st_mode);
}

InputReads terminal_reads(const termios& settings) {
  return posix::terminal_reads((settings.c_lflag & ICANON) != 0, (settings.c_iflag & ICRNL) != 0);
}

std::optional<std::int64_t> input_offset() {
  const off_t offset = lseek(input_descriptor, 0, SEEK_CUR);
  if (offset < 0) return std::nullopt;
  return offset;
}

void sleep_a_millisecond() {
  const timespec one_millisecond{0, 1000000};
  nanosleep(&one_millisecond, nullptr);
}

// Waits until a descriptor handed over in non-blocking mode is ready. Its
// flags belong to the open file, which others share, so they are left as
// they are. When poll itself cannot wait (no descriptors allowed at all, no
// memory), a millisecond's sleep stands in for it: giving up would lose the
// output or the input while the descriptor is still open. Kept out of line,
// so that the usual read and write pay nothing for it: only a caller's
// choice leads here.
KOKBUL_COLD void wait_until_ready(int descriptor, short readiness) {
  pollfd waited{descriptor, readiness, 0};
  if (poll(&waited, 1, -1) < 0) sleep_a_millisecond();
}

// Whether a read or write that failed with the current errno is to be tried
// again: after an interruption, and once a descriptor that would have
// blocked is ready.
bool retry_after(int descriptor, short readiness) {
  switch (posix::retry_after(errno, system_error_numbers)) {
    case Retry::at_once:
      return true;
    case Retry::when_ready:
      wait_until_ready(descriptor, readiness);
      return true;
    case Retry::never:
      break;
  }
  return false;
}

// While the closing pause's command runs, the terminal's interrupt and quit
// keys are meant for the command: the program keeps waiting for it, and
// takes them back as they were when it has ended.
class InterruptsIgnored {
 public:
  InterruptsIgnored() {
    struct sigaction ignored {};
    ignored.sa_handler = SIG_IGN;
    sigemptyset(&ignored.sa_mask);
    sigaction(SIGINT, &ignored, &saved_interrupt_);
    sigaction(SIGQUIT, &ignored, &saved_quit_);
  }
  ~InterruptsIgnored() {
    sigaction(SIGINT, &saved_interrupt_, nullptr);
    sigaction(SIGQUIT, &saved_quit_, nullptr);
  }
  InterruptsIgnored(const InterruptsIgnored&) = delete;
  InterruptsIgnored& operator=(const InterruptsIgnored&) = delete;

 private:
  struct sigaction saved_interrupt_ {};
  struct sigaction saved_quit_ {};
};

// Writes the bytes a first write of `length` at `bytes` left, continuing
// after partial writes and interruptions; `written` is what that first
// write returned. The errno of a failing write is returned, 0 when all
// bytes went out.
KOKBUL_NOINLINE int write_rest(int descriptor, const char* bytes, std::size_t length,
                               ssize_t written) {
  for (;;) {
    if (written < 0) {
      const int failure = errno;
      if (!retry_after(descriptor, POLLOUT)) return failure;
    } else if (written == 0) {
      return EIO;
    } else {
      bytes += written;
      length -= static_cast<std::size_t>(written);
      if (length == 0) return 0;
    }
    written = write(descriptor, bytes, length);
  }
}

// Writes every byte, as write_rest does. A record almost always goes out
// in one write, which is all this costs then.
int write_all(int descriptor, const char* bytes, std::size_t length) {
  if (length == 0) return 0;
  const ssize_t written = write(descriptor, bytes, length);
  if (written >= 0 && static_cast<std::size_t>(written) == length) return 0;
  return write_rest(descriptor, bytes, length, written);
}

}  // namespace

PosixConsolePort::PosixConsolePort() {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

class PosixConsolePort::StandardInput {
 public:
  explicit StandardInput(PosixConsolePort& port) : port_(port) {}

  InputReads reads() { return port_.input_reads(); }

  ReadOutcome read_as_they_come(char* into, std::size_t capacity) {
    return port_.read_once(into, capacity);
  }

  TypedRead read_byte(char* into) {
    for (;;) {
      const ssize_t count = read(input_descriptor, into, 1);
      const int failure = count < 0 ? errno : 0;
      if (count >= 0 || !retry_after(input_descriptor, POLLIN)) {
        return posix::typed_read_result(count, failure, system_error_numbers);
      }
    }
  }

  // A terminal that no longer answers as one has hung up; one whose other
  // side has closed says so to poll, while its reads bring nothing, as
  // reads that wait only so long do.
  TypedWait wait_for_byte() {
    termios settings{};
    if (tcgetattr(input_descriptor, &settings) != 0) return TypedWait::hung_up;
    if (terminal_reads(settings) == InputReads::as_they_come) return TypedWait::line_mode_again;
    pollfd waited{input_descriptor, POLLIN, 0};
    if (poll(&waited, 1, -1) < 0) {
      sleep_a_millisecond();
      return TypedWait::byte_waiting;
    }
    const bool gone = (waited.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
    return gone ? TypedWait::hung_up : TypedWait::byte_waiting;
  }

 private:
  PosixConsolePort& port_;
};

ReadOutcome PosixConsolePort::read_once(char* into, std::size_t capacity) {
  for (;;) {
    const ssize_t count = read(input_descriptor, into, capacity);
    if (count >= 0) {
      if (input_is_seekable())
        read_offset_.after_read(static_cast<std::size_t>(count), input_offset);
      return posix::read_result(count);
    }
    if (!retry_after(input_descriptor, POLLIN)) return posix::read_result(count);
  }
}

ReadOutcome PosixConsolePort::read_input(char* into, std::size_t capacity) {
  StandardInput input(*this);
  return read_standard_input(into, capacity, input);
}

InputReads PosixConsolePort::input_reads() {
  if (!input_may_be_terminal_) return InputReads::as_they_come;
  termios settings{};
  if (tcgetattr(input_descriptor, &settings) != 0) {
    input_may_be_terminal_ = false;
    return InputReads::as_they_come;
  }
  return terminal_reads(settings);
}

WriteOutcome PosixConsolePort::write_output(const char* bytes, std::size_t length) {
  read_offset_.may_have_moved();
  const int failure = write_all(output_descriptor, bytes, length);
  if (failure == 0) return WriteOutcome::written;
  return posix::write_failure_outcome(failure, system_error_numbers);
}

void PosixConsolePort::write_error(const char* bytes, std::size_t length) {
  read_offset_.may_have_moved();
  write_all(error_descriptor, bytes, length);
}

bool PosixConsolePort::typed_input_waiting() {
  int queued = 0;
  const bool said = ioctl(input_descriptor, FIONREAD, &queued) == 0;
  return posix::typed_rest_waiting(said ? std::optional<int>(queued) : std::nullopt,
                                   input_reads() == InputReads::as_they_come);
}

bool PosixConsolePort::input_is_character_device() {
  struct stat status {};
  const bool known = fstat(input_descriptor, &status) == 0;
  // Only a file has a place to go back to: a pipe, a socket or a terminal
  // has handed its bytes over for good, and is never moved.
  input_seekable_ = known && (S_ISREG(status.st_mode) || S_ISBLK(status.st_mode));
  const bool device = known && S_ISCHR(status.st_mode);
  if (!device) input_may_be_terminal_ = false;
  return device;
}

bool PosixConsolePort::input_is_seekable() {
  if (!input_seekable_) input_is_character_device();
  return *input_seekable_;
}

void PosixConsolePort::give_back_input(std::size_t count) {
  if (count == 0 || !input_is_seekable()) return;
  const std::optional<std::int64_t> now = input_offset();
  if (!now) return;
  const std::optional<std::int64_t> target = read_offset_.give_back_target(*now, count);
  read_offset_.may_have_moved();
  if (target) lseek(input_descriptor, static_cast<off_t>(*target), SEEK_SET);
}

bool PosixConsolePort::output_is_character_device() {
  return is_character_device(output_descriptor);
}

void PosixConsolePort::run_command(const char* line) {
  // The command may read standard input, and so move its offset.
  read_offset_.may_have_moved();
  // The child starts with every signal at its default and nothing blocked,
  // whatever this process ignores; the shell is named by its full path so
  // that neither PATH nor the current directory can replace it.
  posix_spawnattr_t attributes;
  if (posix_spawnattr_init(&attributes) != 0) return;
  sigset_t all_signals;
  sigset_t no_signals;
  sigfillset(&all_signals);
  sigemptyset(&no_signals);
  posix_spawnattr_setsigdefault(&attributes, &all_signals);
  posix_spawnattr_setsigmask(&attributes, &no_signals);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  char shell[] = "/bin/sh";
  char name[] = "sh";
  char option[] = "-c";
  char* arguments[] = {name, option, const_cast<char*>(line), nullptr};
  const InterruptsIgnored interrupts_ignored;
  pid_t child = 0;
  const int started = posix_spawn(&child, shell, nullptr, &attributes, arguments, environ);
  posix_spawnattr_destroy(&attributes);
  if (started != 0) return;

  int child_status = 0;
  while (waitpid(child, &child_status, 0) < 0 && errno == EINTR) {}
}

void PosixConsolePort::exit_process(int status) { _exit(status); }

ConsolePort& system_console_port() {
  static PosixConsolePort port;
  return port;
}

bool is_system_usage_switch(std::string_view) { return false; }

std::string_view system_line_end() { return "\n"; }

}  // namespace kokbul
