#include "platform/typed_line_gathering.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace kokbul {
namespace {

// A terminal out of its line mode: each read hands out one of the bytes
// that have come, and then what `after` says.
class TypedBytes {
 public:
  TypedBytes(std::string typed, ReadOutcome after) : typed_(std::move(typed)), after_(after) {}

  ReadOutcome read_one(char* into) {
    ++reads_;
    if (next_ == typed_.size()) return after_;
    *into = typed_[next_++];
    return {1, false};
  }

  std::string left() const { return typed_.substr(next_); }
  std::size_t reads() const { return reads_; }

 private:
  std::string typed_;
  ReadOutcome after_;
  std::size_t next_ = 0;
  std::size_t reads_ = 0;
};

constexpr ReadOutcome end_of_input{0, false};
constexpr ReadOutcome failed_read{0, true};

TEST(TypedLineGathering, ALineComesWholeAndNothingOfTheNextIsTaken) {
  struct Case {
    const char* name;
    std::string typed;
    ReadOutcome after;
    std::size_t capacity;
    ReadOutcome result;
    std::string line;
    std::string left;
  };
  const Case cases[] = {
      {"a line and the next", "zz\nafter\n", end_of_input, 128, {3, false}, "zz\n", "after\n"},
      {"a line filling the read", "abcd\n", end_of_input, 5, {5, false}, "abcd\n", ""},
      {"a line longer than the read", "abcdef\n", end_of_input, 4, {4, false}, "abcd", "ef\n"},
      {"the input ends inside the line", "zz", end_of_input, 128, {2, false}, "zz", ""},
      {"a read fails inside the line", "zz", failed_read, 128, {2, false}, "zz", ""},
      {"the input has ended", "", end_of_input, 128, end_of_input, "", ""},
      {"a read fails at once", "", failed_read, 128, failed_read, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TypedBytes terminal(c.typed, c.after);
    std::vector<char> into(c.capacity);
    const ReadOutcome result = gather_typed_line(
        into.data(), into.size(), [&terminal](char* byte) { return terminal.read_one(byte); });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(std::string(into.data(), result.count), c.line);
    EXPECT_EQ(terminal.left(), c.left);
  }
}

}  // namespace
}  // namespace kokbul
