#include "console_io/console_unit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/support/console_in_memory.h"
#include "tests/support/exit_status.h"

namespace kokbul {
namespace {

struct SharingCase {
  bool input_is_device;
  bool output_is_device;
  bool shared;
};

TEST(ConsoleUnit, OneUnitIsSharedExactlyWhenBothEndsAreCharacterDevices) {
  const SharingCase cases[] = {
      {true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
  for (const SharingCase& sharing : cases) {
    testing::ConsoleInMemory memory(sharing.input_is_device, sharing.output_is_device);
    ConsoleUnit& console = memory.console;
    EXPECT_EQ(console.shared(), sharing.shared);
    EXPECT_EQ(console.input().terminal(), sharing.input_is_device);
    EXPECT_FALSE(console.output().output_line_open());
    // Nothing is read before the first byte is asked for.
    EXPECT_TRUE(memory.port.read_capacities().empty());
  }
}

// A typed line's Enter ends the prompt's line on a shared console only.
TEST(ConsoleUnit, OnlyASharedConsoleGivesUpTheOwedLineEndAtTheEndOfATypedLine) {
  for (const bool output_is_device : {true, false}) {
    SCOPED_TRACE(output_is_device ? "shared" : "output redirected");
    testing::ConsoleInMemory memory(true, output_is_device);
    memory.port.script_read("7\n");
    memory.write_record("prompt");
    memory.console.input().begin_statement();
    EXPECT_EQ(memory.console.input().next(), '7');
    memory.console.input().finish_line();
    EXPECT_EQ(memory.console.output().output_line_open(), !output_is_device);
  }
}

TEST(ConsoleUnit, OwedLineEndIsWrittenOnlyWhenOwedAndLeavesTheFlagSet) {
  testing::ConsoleInMemory memory(false, false);
  ConsoleOutput& output = memory.console.output();
  output.write_owed_line_end();
  EXPECT_EQ(memory.port.output(), "");
  memory.write_record("x");
  output.write_owed_line_end();
  output.write_owed_line_end();
  EXPECT_EQ(memory.port.output(), "x\r\n\r\n");
  EXPECT_TRUE(output.output_line_open());
}

constexpr const char* device_full_report =
    "\r\nrun-time error F6422: WRITE(CON)\r\n"
    "- output not stored: device full or file size limit reached\r\n";
constexpr const char* refused_report =
    "\r\nrun-time error F6421: WRITE(CON)\r\n"
    "- output refused: access denied or the file is locked\r\n";

struct LostWrite {
  const char* name;
  std::function<void(ConsoleUnit&, RunTime&)> writes;  // the owed line end is owed at the start
  WriteOutcome outcome;                                // of every write from the first on
  const char* report;
};

// Output that could not be stored is reported wherever it is written: a
// run that lost any of it never ends as if it had not.
TEST(ConsoleUnit, LostOutputIsReportedOutsideRecordsToo) {
  const LostWrite cases[] = {
      {"owed line end",
       [](ConsoleUnit& console, RunTime&) { console.output().write_owed_line_end(); },
       WriteOutcome::device_full, device_full_report},
      {"message line",
       [](ConsoleUnit& console, RunTime&) { console.output().write_message_line("bye"); },
       WriteOutcome::access_denied, refused_report},
      {"the ending's line end", [](ConsoleUnit&, RunTime& run_time) { run_time.end_program(0); },
       WriteOutcome::device_full, device_full_report},
      {"the ending's line end, other failures",
       [](ConsoleUnit&, RunTime& run_time) { run_time.end_program(0); },
       WriteOutcome::ignored_failure, ""},
  };
  for (const LostWrite& lost : cases) {
    SCOPED_TRACE(lost.name);
    testing::ConsoleInMemory memory(false, false);
    memory.write_record("x");
    memory.port.fail_output_writes_from(1, lost.outcome);
    const std::optional<int> status =
        testing::exit_status_of([&] { lost.writes(memory.console, memory.run_time); });
    const std::string report = lost.report;
    EXPECT_EQ(status, report.empty() ? 0 : 1);
    // One report, however many line ends fail after it.
    EXPECT_EQ(memory.port.error_output(), report);
  }
}

}  // namespace
}  // namespace kokbul
