#include "platform/typed_line_gathering.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <deque>
#include <string>
#include <utility>
#include <vector>

namespace kokbul {
namespace {

// A terminal that hands out `typed` a byte a read. A few characters stand
// for what else a read or the wait after it may bring:
//   '~'  nothing, and a byte is waiting: a read that waits only so long ran out
//   '@'  nothing, and the wait finds the terminal hung up
//   '|'  nothing, and the terminal is back in line mode
//   '#'  a read that finds the terminal hung up (EIO)
//   '%'  a read that fails
// Past the end of `typed` every read brings nothing and the terminal has
// hung up. A read in line mode brings `line_mode_read`, and `modes` are the
// terminal's answers when asked for its mode, the last one repeated.
class ScriptedTerminal {
 public:
  explicit ScriptedTerminal(std::string typed, std::vector<InputReads> modes = {},
                            std::string line_mode_read = {})
      : typed_(std::move(typed)),
        modes_(modes.begin(), modes.end()),
        line_mode_read_(std::move(line_mode_read)) {}

  InputReads reads() {
    ++mode_looks_;
    const InputReads mode = modes_.front();
    if (modes_.size() > 1) modes_.pop_front();
    return mode;
  }

  ReadOutcome read_as_they_come(char* into, std::size_t capacity) {
    const std::size_t count = std::min(capacity, line_mode_read_.size());
    line_mode_read_.copy(into, count);
    return {count, false};
  }

  TypedRead read_byte(char* into) {
    if (next_ == typed_.size()) return TypedRead::nothing_yet;
    const char byte = typed_[next_++];
    switch (byte) {
      case '~':
      case '@':
      case '|':
        return TypedRead::nothing_yet;
      case '#':
        return TypedRead::hung_up;
      case '%':
        return TypedRead::failed;
      default:
        *into = byte;
        return TypedRead::byte;
    }
  }

  TypedWait wait_for_byte() {
    ++waits_;
    if (next_ == 0 || next_ > typed_.size()) return TypedWait::hung_up;
    switch (typed_[next_ - 1]) {
      case '~':
        return TypedWait::byte_waiting;
      case '|':
        return TypedWait::line_mode_again;
      default:
        return TypedWait::hung_up;
    }
  }

  std::string left() const { return typed_.substr(next_); }
  std::size_t waits() const { return waits_; }
  std::size_t mode_looks() const { return mode_looks_; }

 private:
  std::string typed_;
  std::deque<InputReads> modes_;
  std::string line_mode_read_;
  std::size_t next_ = 0;
  std::size_t waits_ = 0;
  std::size_t mode_looks_ = 0;
};

constexpr ReadOutcome nothing{0, false};
constexpr ReadOutcome failed_read{0, true};
constexpr InputReads lines = InputReads::as_they_come;
constexpr InputReads bytes = InputReads::typed_bytes;
constexpr InputReads raw = InputReads::typed_bytes_enter_as_return;

TEST(TypedLineGathering, ALineComesWholeToItsEndOrNotAtAll) {
  struct Case {
    const char* name;
    InputReads reads;
    std::string typed;
    std::size_t capacity;
    ReadOutcome result;
    std::string line;
    std::string left;
  };
  const Case cases[] = {
      {"a line and the next", bytes, "zz\nafter\n", 128, {3}, "zz\n", "after\n"},
      {"a line filling the read", bytes, "abcd\n", 5, {5}, "abcd\n", ""},
      {"a line longer than the read", bytes, "abcdef\n", 4, {4}, "abcd", "ef\n"},
      // The typist pauses longer than a read waits: the line is still one.
      {"a pause inside the line",
       bytes,
       "rm -r DIR~~/old-copy\n",
       128,
       {19},
       "rm -r DIR/old-copy\n",
       ""},
      {"pauses before and inside a value", bytes, "~~1 -3 2~5\n", 128, {8}, "1 -3 25\n", ""},
      {"a hang-up inside the line", bytes, "rm -r DIR@/old-copy\n", 128, nothing, "",
       "/old-copy\n"},
      {"a read that finds the terminal gone", bytes, "rm -r DIR#", 128, nothing, "", ""},
      {"a terminal gone before the line", bytes, "", 128, nothing, "", ""},
      {"a read that fails inside the line", bytes, "rm -r DIR%", 128, failed_read, "", ""},
      // Back in line mode a read of nothing is what line mode gives: the
      // end of a line sent with the end-of-file key, or of the input.
      {"line mode again inside the line", bytes, "zz|after\n", 128, {2}, "zz", "after\n"},
      {"line mode again before the line", bytes, "|after\n", 128, nothing, "", "after\n"},
      // Enter's carriage return ends the line where it comes as it is, as
      // the line feed line mode would have given.
      {"Enter on a raw terminal",
       raw,
       "rm -r DIR/old-copy\rafter\r",
       128,
       {19},
       "rm -r DIR/old-copy\n",
       "after\r"},
      {"Ctrl+J on a raw terminal", raw, "zz\nafter\r", 128, {3}, "zz\n", "after\r"},
      {"a carriage return the terminal passes on", bytes, "zz\rzz\n", 128, {6}, "zz\rzz\n", ""},
      {"Ctrl+C inside the line", raw, "rm -r DIR\x03/old-copy\r", 128, nothing, "", "/old-copy\r"},
      {"Ctrl+D inside the line", raw, "rm -r DIR\x04", 128, nothing, "", ""},
      {"Ctrl+D on an empty line", bytes, "\x04zz\n", 128, nothing, "", "zz\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedTerminal terminal(c.typed);
    std::vector<char> into(c.capacity);
    const ReadOutcome result = gather_typed_line(into.data(), 0, into.size(), c.reads, terminal);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(std::string(into.data(), result.count), c.line);
    EXPECT_EQ(terminal.left(), c.left);
  }
}

// A line-mode read that another program cut short by taking the terminal
// out of line mode is gathered on to the line's end; one that ended its
// line, or that line mode ended with the end-of-file key, is as it came.
TEST(TypedLineGathering, ALineModeReadCutByAChangeOfModeIsGatheredOn) {
  struct Case {
    const char* name;
    std::vector<InputReads> modes;
    std::string line_mode_read;
    std::string typed;
    std::size_t capacity;
    ReadOutcome result;
    std::string line;
    std::size_t mode_looks;
  };
  const Case cases[] = {
      {"a whole line", {lines}, "zz\n", "", 128, {3}, "zz\n", 1},
      {"a line cut by the change",
       {lines, bytes},
       "rm -r DIR",
       "/old-copy\nafter\n",
       128,
       {19},
       "rm -r DIR/old-copy\n",
       2},
      {"nothing yet when the mode changed", {lines, bytes}, "", "zz\n", 128, {3}, "zz\n", 2},
      {"a line the end-of-file key sent", {lines}, "zz", "after\n", 128, {2}, "zz", 2},
      {"the end of input", {lines}, "", "after\n", 128, nothing, "", 2},
      {"a line as long as the read", {lines, bytes}, "abcd", "ef\n", 4, {4}, "abcd", 1},
      {"out of line mode from the start", {raw}, "", "zz\r", 128, {3}, "zz\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedTerminal terminal(c.typed, c.modes, c.line_mode_read);
    std::vector<char> into(c.capacity);
    const ReadOutcome result = read_standard_input(into.data(), into.size(), terminal);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(std::string(into.data(), result.count), c.line);
    EXPECT_EQ(terminal.mode_looks(), c.mode_looks);
  }
}

TEST(TypedLineGathering, OnlyTheLineEndsAndTheStoppingKeysAreMoreThanBytesOfTheLine) {
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<char>(code);
    const TypedByte expected = byte == '\n'                       ? TypedByte::ends_line
                               : byte == '\x03' || byte == '\x04' ? TypedByte::drops_line
                                                                  : TypedByte::of_the_line;
    EXPECT_EQ(typed_byte_meaning(byte, bytes), expected) << "byte " << code;
    EXPECT_EQ(typed_byte_meaning(byte, raw), byte == '\r' ? TypedByte::ends_line : expected)
        << "byte " << code;
  }
}

}  // namespace
}  // namespace kokbul
