#include <gtest/gtest.h>

#include <optional>

#include "platform/posix_error_outcomes.h"

namespace kokbul::posix {
namespace {

// Linux's values on most processors (MIPS has others).
constexpr ErrorNumbers linux_error_numbers{4, 11, 11, 28, 122, 27, 13, 1, 5};

// Linux errno values of failures that must stay final and ignored.
constexpr int error_io = 5;
constexpr int error_bad_descriptor = 9;
constexpr int error_invalid = 22;
constexpr int error_broken_pipe = 32;
constexpr int error_connection_reset = 104;

// macOS numbers its errors differently; the rules follow the numbers given.
constexpr ErrorNumbers macos_error_numbers{4, 35, 35, 28, 69, 27, 13, 1, 5};

TEST(PosixRead, ACountBelowZeroIsAFailedReadAndZeroTheEndOfInput) {
  constexpr ReadOutcome failed_read{0, true};
  const std::pair<long long, ReadOutcome> cases[] = {
      {5, {5}},
      {132, {132}},
      {0, {0}},
      {-1, failed_read},
  };
  for (const auto& [count, outcome] : cases) {
    EXPECT_EQ(read_result(count), outcome) << "count " << count;
  }
}

TEST(PosixRetry, AtOnceAfterAnInterruptionWhenReadyAfterWouldBlockNeverOtherwise) {
  const std::pair<int, Retry> cases[] = {
      {4, Retry::at_once},      // EINTR
      {11, Retry::when_ready},  // EAGAIN and EWOULDBLOCK
      {error_io, Retry::never},
      {error_bad_descriptor, Retry::never},
      {error_invalid, Retry::never},
      {error_broken_pipe, Retry::never},
      {error_connection_reset, Retry::never},
      {28, Retry::never},  // ENOSPC
  };
  for (const auto& [error, retry] : cases) {
    EXPECT_EQ(retry_after(error, linux_error_numbers), retry) << "errno " << error;
  }
  EXPECT_EQ(retry_after(35, macos_error_numbers), Retry::when_ready);
  EXPECT_EQ(retry_after(11, macos_error_numbers), Retry::never);  // EDEADLK there
}

TEST(PosixRetry, ADistinctWouldBlockNumberWaitsToo) {
  ErrorNumbers numbers = linux_error_numbers;
  numbers.would_block = 140;
  EXPECT_EQ(retry_after(140, numbers), Retry::when_ready);
  EXPECT_EQ(retry_after(11, numbers), Retry::when_ready);
}

// A drain of a typed line reads on only while the terminal has the rest to
// hand out; a device that cannot say what it has queued is no terminal,
// and is never read on (it would never send a line feed).
TEST(PosixDrain, ReadsOnOnlyWhileATerminalHasTheRestOfTheLine) {
  struct Case {
    std::optional<int> queued;
    bool canonical;
    bool waiting;
  };
  const Case cases[] = {
      {5, true, true},              // the rest of a long typed line
      {0, true, false},             // a line sent with the end-of-file key
      {0, false, true},             // out of canonical mode the rest comes
      {5, false, true},             //
      {std::nullopt, true, false},  // /dev/zero: no terminal
      {std::nullopt, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(typed_rest_waiting(c.queued, c.canonical), c.waiting)
        << "queued " << c.queued.value_or(-1) << (c.canonical ? ", canonical" : ", raw");
  }
}

// Out of canonical mode a typed line is read a byte a read. A read of
// nothing is no end there; EIO is the terminal gone, not a value's failure.
TEST(PosixTypedRead, NothingIsNoEndAndEioIsAHangUp) {
  struct Case {
    long long count;
    int error;
    TypedRead result;
  };
  const Case cases[] = {
      {1, 0, TypedRead::byte},
      {0, 0, TypedRead::nothing_yet},
      {-1, error_io, TypedRead::hung_up},
      {-1, error_bad_descriptor, TypedRead::failed},
      {-1, error_invalid, TypedRead::failed},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(typed_read_result(c.count, c.error, linux_error_numbers), c.result)
        << "count " << c.count << ", errno " << c.error;
  }
}

TEST(PosixTerminalMode, OutOfCanonicalModeBytesComeAndARawEnterEndsTheLine) {
  EXPECT_EQ(terminal_reads(true, true), InputReads::as_they_come);
  EXPECT_EQ(terminal_reads(true, false), InputReads::as_they_come);
  EXPECT_EQ(terminal_reads(false, true), InputReads::typed_bytes);                   // stty -icanon
  EXPECT_EQ(terminal_reads(false, false), InputReads::typed_bytes_enter_as_return);  // stty raw
}

TEST(PosixWrite, ReportsOnlyAFullDeviceAndARefusedWrite) {
  const std::pair<int, WriteOutcome> cases[] = {
      {28, WriteOutcome::device_full},    // ENOSPC
      {122, WriteOutcome::device_full},   // EDQUOT
      {27, WriteOutcome::device_full},    // EFBIG: beyond the file size limit
      {13, WriteOutcome::access_denied},  // EACCES
      {1, WriteOutcome::access_denied},   // EPERM
      {error_broken_pipe, WriteOutcome::ignored_failure},
      {error_bad_descriptor, WriteOutcome::ignored_failure},
      {error_io, WriteOutcome::ignored_failure},
      {error_invalid, WriteOutcome::ignored_failure},
      {error_connection_reset, WriteOutcome::ignored_failure},
  };
  for (const auto& [error, outcome] : cases) {
    EXPECT_EQ(write_failure_outcome(error, linux_error_numbers), outcome) << "errno " << error;
  }
  EXPECT_EQ(write_failure_outcome(69, macos_error_numbers), WriteOutcome::device_full);
  EXPECT_EQ(write_failure_outcome(122, macos_error_numbers), WriteOutcome::ignored_failure);
}

}  // namespace
}  // namespace kokbul::posix
