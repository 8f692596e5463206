#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace kokbul {

// What a port does next after one of its reads or writes failed: makes the
// call again at once (after an interruption), again once the descriptor is
// ready (one handed over in non-blocking mode that would have blocked), or
// never, when the failure is final. POSIX's retry_after says which; the
// Windows and browser ports never make a failed call again, as their rules
// beside them explain.
enum class Retry { at_once, when_ready, never };

// Where the last read of a file that standard input reads left its offset,
// so that unused bytes can be given back to the place they were read from.
// The offset is asked of the system only after something may have moved
// it: a write (standard output or error may be the same open file, as in
// `kokbul <>f >&0`) or the pause's command, which may read the file. Reads
// in a row just add up what they brought, so a long input costs no more
// calls than its reads.
class ReadOffset {
 public:
  // Something other than a read of the program may have moved the offset.
  void may_have_moved() { follows_last_read_ = false; }

  // After a read that brought `count` bytes. `ask` gives the offset now,
  // or nothing when the system cannot say.
  template <typename AskOffset>
  void after_read(std::size_t count, AskOffset ask) {
    if (follows_last_read_ && after_last_read_) {
      *after_last_read_ += static_cast<std::int64_t>(count);
    } else {
      after_last_read_ = ask();
      follows_last_read_ = true;
    }
  }

  // The offset to move to, now at `now`, so that the next reader starts at
  // the first of the last `unread` bytes read: an absolute place, and only
  // while the offset is where the last read left it. Once the program's
  // own writes to the same file (or anyone else) have moved it, there is no
  // telling where those bytes lie from here, and nothing is to be moved.
  std::optional<std::int64_t> give_back_target(std::int64_t now, std::size_t unread) const {
    const auto back = static_cast<std::int64_t>(unread);
    if (!after_last_read_ || now != *after_last_read_ || back > now) return std::nullopt;
    return now - back;
  }

 private:
  std::optional<std::int64_t> after_last_read_;
  // Nothing has moved the offset since the last read.
  bool follows_last_read_ = false;
};

}  // namespace kokbul
