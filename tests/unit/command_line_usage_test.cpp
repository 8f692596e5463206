/*
 * Runs the usage request on a console in memory, splits what it wrote into lines and checks the
 * first, the last and that none is empty.
 */
#include "program/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/console_in_memory.h"
#include "tests/support/exit_status.h"

namespace kokbul {
namespace {

// The lines of the usage text as a reader sees them, line ends removed.
std::vector<std::string> usage_lines() {
  testing::ConsoleInMemory memory(false, false);
  // The exit arrives as a thrown ProcessExit; had the call returned, the status would be nullopt,
  // which differs from 0.
  EXPECT_EQ(testing::exit_status_of([&] {
              answer_command_line(CommandLineRequest::usage, memory.console, memory.run_time);
            }),
            0);
  const std::string& output = memory.port.output();
  // The loop below stores a line only at its line feed, so unterminated text would lose its last
  // line.
  EXPECT_FALSE(output.empty() || output.back() != '\n');
  std::vector<std::string> lines;
  std::string line;
  for (const char character : output) {
    if (character == '\n') {
      lines.push_back(line);
      line.clear();
    } else if (character != '\r') {
      line += character;
    }
  }
  return lines;
}

TEST(CommandLineUsage, IsTheUsageLineThenTextWithoutEmptyLines) {
  const std::vector<std::string> lines = usage_lines();
  ASSERT_GE(lines.size(), 2U);
  EXPECT_EQ(lines.front(), "Usage: kokbul [--help | --version]");
  for (const std::string& line : lines) EXPECT_FALSE(line.empty());
  EXPECT_EQ(lines.back(), "man -L tr kokbul).");
}

}  // namespace
}  // namespace kokbul
