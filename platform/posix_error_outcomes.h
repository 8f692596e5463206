#pragma once

#include <optional>

#include "platform/console_port.h"
#include "platform/port_rules.h"
#include "platform/typed_line_gathering.h"

namespace kokbul::posix {

// The errno values the console tells apart. They differ between systems
// (EAGAIN is 11 on Linux and 35 on macOS, EDQUOT 122 and 69), so the rules
// below take them as an argument: the POSIX port passes its <errno.h>, and
// the tests pass values written out, so that the rules can be checked on any
// system.
struct ErrorNumbers {
  int interrupted;     // EINTR
  int try_again;       // EAGAIN
  int would_block;     // EWOULDBLOCK, the same as EAGAIN on most systems
  int no_space;        // ENOSPC
  int quota_exceeded;  // EDQUOT
  int file_too_large;  // EFBIG: beyond the process's file size limit, too
  int access_denied;   // EACCES
  int not_permitted;   // EPERM
  int input_output;    // EIO: a terminal whose other side has gone
};

// What one read of standard input brought: `count` bytes, none at the end
// of input, or, when it returned less than zero, a failed read; that is
// final once retry_after has said so.
constexpr ReadOutcome read_result(long long count) {
  if (count < 0) return {0, true};
  return {static_cast<std::size_t>(count), false};
}

// How reads of a terminal hand out what is typed: a line at a time in
// canonical mode (ICANON); out of it each byte as it comes, and Enter's
// carriage return as it is unless the terminal turns it into a line feed
// (ICRNL; `stty raw` turns that off too).
constexpr InputReads terminal_reads(bool canonical, bool return_to_line_feed) {
  if (canonical) return InputReads::as_they_come;
  return return_to_line_feed ? InputReads::typed_bytes : InputReads::typed_bytes_enter_as_return;
}

// What a read of one typed byte brought that returned `count`, having
// failed with `error` when that is below zero (once retry_after has said
// the failure is final). Out of canonical mode no byte is no end: a read
// that waits only so long (VMIN 0) has run out. EIO comes from a terminal
// whose other side has closed.
constexpr TypedRead typed_read_result(long long count, int error, const ErrorNumbers& numbers) {
  if (count > 0) return TypedRead::byte;
  if (count == 0) return TypedRead::nothing_yet;
  return error == numbers.input_output ? TypedRead::hung_up : TypedRead::failed;
}

// Whether a terminal still has the rest of a typed line to hand out, for
// a drain that must take it. `queued` is what FIONREAD says is queued, or
// empty when it could not say: a device that is no terminal (/dev/zero)
// has no typed line, and reading on there would never end. In canonical
// mode a line sent with the end-of-file key right at the end of a read
// leaves nothing queued; out of it the rest comes until its line feed.
constexpr bool typed_rest_waiting(std::optional<int> queued, bool canonical) {
  if (!queued) return false;
  return !canonical || *queued > 0;
}

// What a read or write that failed with `error` does next: an interrupted
// call is made again at once; one on a descriptor handed over in
// non-blocking mode that would have blocked is made again once the
// descriptor is ready; any other failure is final.
constexpr Retry retry_after(int error, const ErrorNumbers& numbers) {
  if (error == numbers.interrupted) return Retry::at_once;
  if (error == numbers.try_again || error == numbers.would_block) return Retry::when_ready;
  return Retry::never;
}

// What a write to standard output that failed with `error` means to the
// console. Only a full device (a full disk, a full quota, the file size
// limit) and a refused write are reported; a reader that went away (EPIPE)
// and everything else leave the statement going on.
constexpr WriteOutcome write_failure_outcome(int error, const ErrorNumbers& numbers) {
  if (error == numbers.no_space || error == numbers.quota_exceeded ||
      error == numbers.file_too_large) {
    return WriteOutcome::device_full;
  }
  if (error == numbers.access_denied || error == numbers.not_permitted) {
    return WriteOutcome::access_denied;
  }
  return WriteOutcome::ignored_failure;
}

}  // namespace kokbul::posix
