#pragma once

#include <cstdint>

#include "platform/console_port.h"
#include "platform/typed_line_gathering.h"

namespace kokbul::windows {

// The Win32 error codes the console tells apart, by value, so that the rules
// below can be checked on any system; the Windows port checks them against
// its system header.
inline constexpr std::uint32_t error_access_denied = 5;
inline constexpr std::uint32_t error_lock_violation = 33;
inline constexpr std::uint32_t error_handle_eof = 38;
inline constexpr std::uint32_t error_handle_disk_full = 39;
inline constexpr std::uint32_t error_broken_pipe = 109;
inline constexpr std::uint32_t error_disk_full = 112;

// No read or write is made again after it failed (there is no retry_after
// here, as there is for POSIX): the standard handles are used synchronously,
// so no call is interrupted and none would block, and a failure is final.

// The console mode flag of a console that hands out whole typed lines.
inline constexpr std::uint32_t console_line_input = 0x0002;

// How reads of standard input hand out what comes: a console whose mode
// could be read (`mode_read`), with its line input turned off by another
// program, hands out each typed byte as it comes, and Enter as a carriage
// return alone.
constexpr InputReads console_reads(bool mode_read, std::uint32_t mode) {
  if (!mode_read || (mode & console_line_input) != 0) return InputReads::as_they_come;
  return InputReads::typed_bytes_enter_as_return;
}

// What one ReadFile of standard input means to the console. A pipe whose
// writer has gone and a file read past its end are the end of input, like a
// read of no bytes (which is also what Ctrl+Z at a console may give).
constexpr ReadOutcome read_result(bool succeeded, std::uint32_t count, std::uint32_t error) {
  if (succeeded) return {count, false};
  return {0, error != error_broken_pipe && error != error_handle_eof};
}

// What a ReadFile of one typed byte brought, at a console without line
// input. A read of nothing is no end there; a console that has gone fails
// its reads as a pipe whose writer has gone does.
constexpr TypedRead typed_read_result(bool succeeded, std::uint32_t count, std::uint32_t error) {
  if (succeeded) return count > 0 ? TypedRead::byte : TypedRead::nothing_yet;
  const bool gone = error == error_broken_pipe || error == error_handle_eof;
  return gone ? TypedRead::hung_up : TypedRead::failed;
}

// What a WriteFile that failed with `error` means to the console. Only a
// full device and a refused or locked file are reported; a pipe nobody reads
// any more and everything else leave the statement going on.
constexpr WriteOutcome write_failure_outcome(std::uint32_t error) {
  switch (error) {
    case error_disk_full:
    case error_handle_disk_full:
      return WriteOutcome::device_full;
    case error_access_denied:
    case error_lock_violation:
      return WriteOutcome::access_denied;
    default:
      return WriteOutcome::ignored_failure;
  }
}

}  // namespace kokbul::windows
