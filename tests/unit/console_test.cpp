/*
 * Builds a Console over an in-memory port and checks how its input and output ends relate. The
 * four device combinations show when both ends are one unit, and the second test sets the
 * open-line flag by hand and reads back the bytes written.
 */
#include "console_io/console.h"

#include <gtest/gtest.h>

#include "tests/support/console_in_memory.h"

namespace kokbul {
namespace {

struct SharingCase {
  bool input_is_device;
  bool output_is_device;
  bool shared;
};

TEST(Console, OneUnitIsSharedExactlyWhenBothEndsAreCharacterDevices) {
  const SharingCase cases[] = {
      {true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
  for (const SharingCase& sharing : cases) {
    testing::ConsoleInMemory memory(sharing.input_is_device, sharing.output_is_device);
    Console& console = memory.console;
    EXPECT_EQ(console.shared(), sharing.shared);
    // Compares addresses, so equal but separate units would not pass as shared.
    EXPECT_EQ(&console.input() == &console.output(), sharing.shared);
    EXPECT_EQ(console.input().terminal, sharing.input_is_device);
    EXPECT_EQ(console.input().last, -1);
    EXPECT_FALSE(console.output().output_line_open);
  }
}

TEST(Console, OwedLineEndIsWrittenOnlyWhenOwedAndLeavesTheFlagSet) {
  testing::ConsoleInMemory memory(false, false);
  Console& console = memory.console;
  console.write_owed_line_end();
  EXPECT_EQ(memory.port.output(), "");
  console.output().output_line_open = true;
  console.write_owed_line_end();
  // The second call writes another CR LF because the first leaves the flag set.
  console.write_owed_line_end();
  EXPECT_EQ(memory.port.output(), "\r\n\r\n");
  EXPECT_TRUE(console.output().output_line_open);
}

}  // namespace
}  // namespace kokbul
