#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "console_io/pause_line.h"

namespace kokbul {
namespace {

PauseLine line_of(std::string_view characters) {
  PauseLine line(PauseLine::redirected_limit);
  for (const char character : characters) line.take(character);
  return line;
}

// The interpreter is handed the zero-terminated text, not the view of it.
TEST(PauseLineText, TrimmingEndsTheZeroTerminatedTextToo) {
  const std::string_view cases[][2] = {
      {"ls", "ls"}, {"ls \t ", "ls"}, {"a b  ", "a b"}, {" \t ", ""}, {"", ""}};
  for (const auto& [typed, command] : cases) {
    PauseLine line = line_of(typed);
    line.trim();
    EXPECT_EQ(line.text(), command) << typed;
    EXPECT_EQ(std::string(line.c_str()), command) << typed;
  }
}

// A cleared line counts as empty: whatever refused it before is forgotten,
// and what comes after is taken as a new line.
TEST(PauseLineText, ClearingForgetsTheRefusalAndWhatEndedTheCommand) {
  const std::string cases[] = {std::string(200, 'x'), "rm -r DIR\r/old-copy",
                               std::string("ls\0 -l", 6)};
  for (const std::string& taken : cases) {
    PauseLine line = line_of(taken);
    ASSERT_NE(line.refusal(), PauseLine::Refusal::none) << taken;
    line.clear();
    EXPECT_EQ(line.refusal(), PauseLine::Refusal::none) << taken;
    EXPECT_EQ(line.text(), "") << taken;
    EXPECT_EQ(std::string(line.c_str()), "") << taken;
    for (const char character : std::string_view("ls -l")) line.take(character);
    EXPECT_EQ(line.text(), "ls -l") << taken;
    EXPECT_EQ(line.refusal(), PauseLine::Refusal::none) << taken;
  }
}

}  // namespace
}  // namespace kokbul
