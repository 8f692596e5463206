#pragma once

#include <optional>

#include "platform/console_port.h"
#include "platform/port_rules.h"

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
};

// What one read of standard input brought: `count` bytes, none at the end
// of input, or, when it returned less than zero, a failed read; that is
// final once retry_after has said so.
constexpr ReadOutcome read_result(long long count) {
  if (count < 0) return {0, true};
  return {static_cast<std::size_t>(count), false};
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
