/*
 * Drives the console's character-level input through a scripted in-memory port and checks what
 * reaches the caller. Each test queues the port's reads, takes characters, and then compares the
 * characters delivered, the capacities asked of the port, the error text and the unit's state.
 * Most behaviour is tested for a terminal, for redirected input or for both, because the two
 * differ in how a record ends, in overlong lines and in Ctrl+Z. Characters come from the current
 * record, and a new one is fetched when it is used up; putting back, skipping blanks and finishing
 * a line work on that same record.
 */
#include "console_io/input_records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/error_messages.h"
#include "tests/support/console_in_memory.h"
#include "tests/support/exit_status.h"

namespace kokbul {
namespace {

using testing::MemoryConsolePort;

constexpr char end_of_file = 26;

// Builds the whole expected error output, for example "run-time error F6501: READ(CON)" and then
// the message on its own line. The message text is looked up by number, so these tests pin the
// number and the layout but not the wording.
std::string report(int number, const char* statement) {
  return "\r\nrun-time error F" + std::to_string(number) + ": " + statement + "(CON)\r\n- " +
         std::string(error_message(static_cast<ErrorNumber>(number))) + "\r\n";
}

// A console whose input is a terminal (one typed line per read) or
// redirected (the whole stream handed out in records of 132 bytes).
struct InputConsole {
  // Both flags get the same value, so input and output are terminals together or redirected
  // together. The test of unshared input builds its console directly to make them differ.
  explicit InputConsole(bool terminal) : memory(terminal, terminal) {}

  Console& console() { return memory.console; }
  ConsoleUnit& unit() { return console().input(); }

  // Characters until `count` are taken or the program ends; the exit status,
  // or -1 when it went on.
  int take(std::size_t count, std::string& taken, StatementKind kind = StatementKind::read) {
    // The characters are appended to the caller's string as they arrive, so those taken before the
    // program ended can still be checked. The count is the total length of the string, so a caller
    // that reuses it must clear it first.
    return testing::exit_status_of([&] {
             while (taken.size() < count) {
               taken += next_input_character(console(), memory.run_time, kind);
             }
           })
        .value_or(-1);
  }

  // Must stay declared before port: members are initialised in declaration order, and port is
  // bound to a part of this one.
  testing::ConsoleInMemory memory;
  MemoryConsolePort& port = memory.port;
};

// The 301 bytes arrive as 132 + 132 + 37, and the last, shorter record is still asked for with the
// full capacity.
TEST(InputRecords, EveryReadAsksForOneRecordOf132Bytes) {
  InputConsole redirected(false);
  redirected.port.script_read(std::string(300, 'x') + "\n");
  std::string taken;
  EXPECT_EQ(redirected.take(301, taken), -1);
  EXPECT_EQ(taken, std::string(300, 'x') + "\n");
  EXPECT_EQ(redirected.port.read_capacities(), (std::vector<std::size_t>{132, 132, 132}));
}

TEST(InputRecords, LastLineWithoutLineEndGetsOne) {
  for (const bool terminal : {true, false}) {
    SCOPED_TRACE(terminal ? "terminal" : "redirected");
    InputConsole input(terminal);
    input.port.script_read("3");
    std::string taken;
    // Two characters are delivered, the digit and the added line feed; asking for the third meets
    // the end of input and ends the program with status 1.
    EXPECT_EQ(input.take(3, taken), 1);
    EXPECT_EQ(taken, "3\n");
    EXPECT_EQ(input.port.error_output(), report(6501, "READ"));
    EXPECT_TRUE(input.unit().at_end);
  }
}

TEST(InputRecords, FullRecordWithoutLineFeedIsTooLongOnlyAtATerminal) {
  // Fills a record exactly, so the line feed that follows no longer fits. At a terminal this is
  // already an error when the first character is asked for; redirected, the line feed simply
  // arrives in the next record.
  const std::string long_line(ConsoleUnit::record_bytes, '7');
  InputConsole terminal(true);
  terminal.port.script_read(long_line + "\n");
  std::string taken;
  EXPECT_EQ(terminal.take(1, taken), 1);
  EXPECT_EQ(terminal.port.error_output(), report(6407, "READ"));

  InputConsole redirected(false);
  redirected.port.script_read(long_line + "\n");
  taken.clear();
  EXPECT_EQ(redirected.take(long_line.size() + 1, taken), -1);
  EXPECT_EQ(taken, long_line + "\n");
}

// The other side of the limit: 131 characters and the line feed make exactly 132 bytes.
TEST(InputRecords, TerminalLineOf131CharactersAndItsLineFeedFits) {
  const std::string line(ConsoleUnit::record_bytes - 1, '7');
  InputConsole terminal(true);
  terminal.port.script_read(line + "\n");
  std::string taken;
  EXPECT_EQ(terminal.take(line.size() + 1, taken), -1);
  EXPECT_EQ(taken, line + "\n");
}

TEST(InputRecords, EndOfFileCharacterEndsTheInput) {
  struct Case {
    const char* name;
    std::string record;
    bool terminal;
  };
  const Case cases[] = {
      {"Ctrl+Z and CR LF at a terminal", std::string{end_of_file} + "\r\n", true},
      {"Ctrl+Z and CR LF redirected", std::string{end_of_file} + "\r\n", false},
      {"a line ending in Ctrl+Z, redirected", "12" + std::string{end_of_file} + "\r\n", false},
      {"Ctrl+Z before a lone line feed at a terminal", std::string{end_of_file} + "\n", true},
      {"a typed line ending in Ctrl+Z", "12" + std::string{end_of_file} + "\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputConsole input(c.terminal);
    input.port.script_read(c.record);
    // A line that must stay unread: the single capacity checked below shows that the port is not
    // asked again after the end-of-file character.
    input.port.script_read("5\n");
    std::string taken;
    EXPECT_EQ(input.take(1, taken), 1);
    // Even the "12" typed before Ctrl+Z is not delivered; the whole record counts as the end.
    EXPECT_EQ(taken, "");
    EXPECT_EQ(input.port.error_output(), report(6501, "READ"));
    EXPECT_TRUE(input.unit().at_end);
    EXPECT_EQ(input.port.read_capacities().size(), 1U);
  }
}

// Redirected input ends at Ctrl+Z when CR LF follows it, as in the cases above. Before a lone line
// feed both bytes are delivered as data.
TEST(InputRecords, RedirectedCtrlZBeforeLoneLineFeedIsAnOrdinaryCharacter) {
  InputConsole redirected(false);
  redirected.port.script_read(std::string{end_of_file} + "\n");
  std::string taken;
  EXPECT_EQ(redirected.take(2, taken), -1);
  EXPECT_EQ(taken, std::string{end_of_file} + "\n");
}

TEST(InputRecords, FailingReadIsNotEndOfInput) {
  InputConsole input(true);
  input.port.script_failing_read();
  std::string taken;
  EXPECT_EQ(input.take(1, taken), 1);
  EXPECT_EQ(input.port.error_output(), report(6500, "READ"));
  // A failed read has its own number, 6500 instead of 6501, and must not mark the unit as being at
  // its end.
  EXPECT_FALSE(input.unit().at_end);
}

TEST(InputRecords, FailuresAreReportedWithTheGivenKind) {
  InputConsole input(false);
  std::string taken;
  // Nothing is scripted, so the first read meets the end of input. The kind changes only the
  // statement named in the report.
  EXPECT_EQ(input.take(1, taken, StatementKind::write), 1);
  EXPECT_EQ(input.port.error_output(), report(6501, "WRITE"));
}

// A pipe hands out what its writer has sent so far: a redirected record is
// gathered from short reads until it ends a line or is full, and the port is
// asked for no more than that, so a writer that waits after each line is
// never waited for.
TEST(InputRecords, RedirectedRecordIsGatheredAcrossShortReads) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    bool terminal;
    std::string taken;  // the first record, as delivered
    // Each further read asks for just the room left in the record: after the 4 bytes of "1 -3"
    // that is 132 - 4 = 128, and after 100 bytes it is 32. A lone CR does not end the line, so
    // "12\r" is followed by a read for 129.
    std::vector<std::size_t> capacities;
  };
  const std::string hundred(100, '7');
  const Case cases[] = {
      {"a value sent in two pieces", {"1 -3", "2 2\n"}, false, "1 -32 2\n", {132, 128}},
      {"a line cut after its last digit", {"1 -32 2", "\n", "5\n"}, false, "1 -32 2\n", {132, 125}},
      {"CR LF in two pieces", {"12\r", "\n", "5\n"}, false, "12\r\n", {132, 129}},
      {"a record filled from two pieces",
       {hundred, hundred + "\n"},
       false,
       hundred + hundred.substr(0, 32),
       {132, 32}},
      {"whole lines: one read each", {"1\n", "2\n"}, false, "1\n", {132}},
      {"a terminal's read is its typed line", {"1", "2\n"}, true, "1\n", {132}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputConsole input(c.terminal);
    for (const std::string& piece : c.pieces) input.port.script_read(piece);
    std::string taken;
    // Takes exactly the first record; one character more would fetch the next record and add to
    // the capacities.
    EXPECT_EQ(input.take(c.taken.size(), taken), -1);
    EXPECT_EQ(taken, c.taken);
    EXPECT_EQ(input.port.read_capacities(), c.capacities);
  }
}

// The read that ends a partial redirected line is met again by the next
// record: the line gets its line feed, and the statement then fails as it
// would have, without reading past the failure.
TEST(InputRecords, ReadThatEndsAPartialLineIsMetByTheNextRecord) {
  struct Case {
    const char* name;
    bool fails;
    int number;
  };
  for (const Case& c : {Case{"end of input", false, 6501}, Case{"a failing read", true, 6500}}) {
    SCOPED_TRACE(c.name);
    InputConsole redirected(false);
    redirected.port.script_read("1 -3");
    if (c.fails) {
      redirected.port.script_failing_read();
      // Stays unread: the failure must be reported when the next record is asked for, not skipped
      // in favour of this line.
      redirected.port.script_read("5\n");
    }
    std::string taken;
    // The partial line with its added line feed is 5 characters, so the sixth is the one that
    // needs the next record.
    EXPECT_EQ(redirected.take(6, taken), 1);
    EXPECT_EQ(taken, "1 -3\n");
    EXPECT_EQ(redirected.port.error_output(), report(c.number, "READ"));
    EXPECT_EQ(redirected.unit().at_end, !c.fails);
    // One read for the partial line and one that met the end or the failure. A third would mean
    // that the outcome had not been kept.
    EXPECT_EQ(redirected.port.read_capacities().size(), 2U);
  }
}

TEST(InputRecords, PutBackDeliversTheSameByteAgain) {
  InputConsole input(false);
  input.port.script_read("ab\n");
  EXPECT_EQ(next_input_character(input.console(), input.memory.run_time, StatementKind::read), 'a');
  put_back_input_character(input.console());
  EXPECT_EQ(next_input_character(input.console(), input.memory.run_time, StatementKind::read), 'a');
  EXPECT_EQ(next_input_character(input.console(), input.memory.run_time, StatementKind::read), 'b');
}

// With no record read yet, the position must stay at 0 and not move in front of the buffer; the
// later read then delivers the line from its first byte.
TEST(InputRecords, PutBackWithNothingDeliveredGivesNothingBack) {
  for (const bool terminal : {true, false}) {
    SCOPED_TRACE(terminal ? "terminal" : "redirected");
    InputConsole input(terminal);
    input.port.script_read("ab\n");
    put_back_input_character(input.console());
    EXPECT_EQ(input.unit().position, 0);
    std::string taken;
    EXPECT_EQ(input.take(3, taken), -1);
    EXPECT_EQ(taken, "ab\n");
  }
}

TEST(InputRecords, SkippingBlanksStopsAtTheFirstOtherByte) {
  // Bytes that differ from a blank or a tab in their high bit alone are no
  // blanks; runs of every length cover each place in a machine word.
  for (const char other : {'x', ',', '\n', '\0', '\xa0', '\x89'}) {
    for (int blanks = 0; blanks <= 20; ++blanks) {
      SCOPED_TRACE(std::to_string(static_cast<unsigned char>(other)) + " after " +
                   std::to_string(blanks));
      InputConsole input(false);
      // The leading character is read first so that a record is loaded before the skip, which
      // works on the current record alone. It also moves the blanks off the start of the buffer.
      std::string record = "#";
      // Puts a tab at every third place, so the runs mix both kinds of blank.
      for (int index = 0; index < blanks; ++index) record += index % 3 == 1 ? '\t' : ' ';
      record += other;
      // If the skip went one byte too far, the next character would be this y and not the expected
      // one.
      record += "y\n";
      input.port.script_read(record);
      EXPECT_EQ(next_input_character(input.console(), input.memory.run_time, StatementKind::read),
                '#');
      skip_input_blanks(input.console());
      EXPECT_EQ(next_input_character(input.console(), input.memory.run_time, StatementKind::read),
                other);
    }
  }
}

// The first record is 132 blanks. One is taken and the skip uses up the other 131, but it must
// stop there without asking the port for more; the 5 comes from the second record, fetched by the
// next character read.
TEST(InputRecords, SkippingBlanksStaysInTheCurrentRecord) {
  InputConsole redirected(false);
  redirected.port.script_read(std::string(ConsoleUnit::record_bytes, ' ') + "5\n");
  EXPECT_EQ(
      next_input_character(redirected.console(), redirected.memory.run_time, StatementKind::read),
      ' ');
  skip_input_blanks(redirected.console());
  EXPECT_EQ(redirected.port.read_capacities().size(), 1U);
  EXPECT_EQ(
      next_input_character(redirected.console(), redirected.memory.run_time, StatementKind::read),
      '5');
}

TEST(InputRecords, FinishingATerminalLineDropsTheRestOfTheRecord) {
  InputConsole terminal(true);
  terminal.port.script_read("1 2 3\n");
  terminal.port.script_read("4\n");
  // Set by hand to see it cleared: finishing a line at a terminal that input and output share also
  // closes the open output line.
  terminal.console().output().output_line_open = true;
  EXPECT_EQ(next_input_character(terminal.console(), terminal.memory.run_time, StatementKind::read),
            '1');
  finish_input_line(terminal.console(), terminal.memory.run_time, StatementKind::read);
  EXPECT_FALSE(terminal.console().output().output_line_open);
  EXPECT_EQ(next_input_character(terminal.console(), terminal.memory.run_time, StatementKind::read),
            '4');
}

TEST(InputRecords, FinishingATerminalLineBeforeAnythingWasReadDropsTheNextLine) {
  InputConsole terminal(true);
  terminal.port.script_read("1 2 3\n");
  terminal.port.script_read("4\n");
  // With no current record, finishing a line first reads one and then drops it, so the whole of "1
  // 2 3" is lost and the next character is the 4.
  finish_input_line(terminal.console(), terminal.memory.run_time, StatementKind::read);
  EXPECT_EQ(next_input_character(terminal.console(), terminal.memory.run_time, StatementKind::read),
            '4');
}

TEST(InputRecords, FinishingARedirectedLineReadsThroughChunksToItsLineFeed) {
  InputConsole redirected(false);
  // The first line is 303 bytes long, so its line feed lies beyond two full records. Finishing has
  // to read on through them, and must still leave what follows the line feed to be delivered.
  redirected.port.script_read("1" + std::string(300, ' ') + "\r\n2\n");
  EXPECT_EQ(
      next_input_character(redirected.console(), redirected.memory.run_time, StatementKind::read),
      '1');
  finish_input_line(redirected.console(), redirected.memory.run_time, StatementKind::read);
  EXPECT_EQ(
      next_input_character(redirected.console(), redirected.memory.run_time, StatementKind::read),
      '2');
}

TEST(InputRecords, UnsharedInputLeavesTheOutputFlagAlone) {
  // The two flags differ here, so input and output do not share a terminal, and neither reading
  // nor finishing a line may touch the output's state or write to it.
  testing::ConsoleInMemory memory(true, false);
  MemoryConsolePort& port = memory.port;
  port.script_read("1\n");
  memory.console.output().output_line_open = true;
  next_input_character(memory.console, memory.run_time, StatementKind::read);
  finish_input_line(memory.console, memory.run_time, StatementKind::read);
  EXPECT_TRUE(memory.console.output().output_line_open);
  EXPECT_TRUE(port.output_writes().empty());
}

}  // namespace
}  // namespace kokbul
