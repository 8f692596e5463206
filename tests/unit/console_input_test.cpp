#include "console_io/console_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/console_in_memory.h"
#include "tests/support/exit_status.h"
#include "tests/support/report_message.h"

namespace kokbul {
namespace {

using testing::MemoryConsolePort;

constexpr char end_of_file = 26;

std::string report(int number, const char* statement) {
  return "\r\nrun-time error F" + std::to_string(number) + ": " + statement + "(CON)\r\n- " +
         std::string(testing::console_report_message(number)) + "\r\n";
}

// A console whose input is a terminal (one typed line per read) or
// redirected (the whole stream handed out in records of 132 bytes).
struct InputConsole {
  // An input statement is in progress.
  explicit InputConsole(bool terminal) : memory(terminal, terminal) { input().begin_statement(); }

  ConsoleInput& input() { return memory.console.input(); }

  // Characters until `count` are taken or the program ends; the exit status,
  // or -1 when it went on.
  int take(std::size_t count, std::string& taken) {
    // Bytes are appended one by one to the caller's string, so those delivered before the program
    // ended can still be checked. The count includes what the string already holds, so a string
    // used again must be cleared first.
    return testing::exit_status_of([&] {
             while (taken.size() < count) taken += input().next();
           })
        .value_or(-1);
  }

  // Must stay ahead of port, which is bound to a member of it; members are initialized in the
  // order of their declaration.
  testing::ConsoleInMemory memory;
  MemoryConsolePort& port = memory.port;
};

TEST(InputRecords, EveryReadAsksForOneRecordOf132Bytes) {
  InputConsole redirected(false);
  redirected.port.script_read(std::string(300, 'x') + "\n");
  std::string taken;
  EXPECT_EQ(redirected.take(301, taken), -1);
  EXPECT_EQ(taken, std::string(300, 'x') + "\n");
  // The 301 bytes arrive as 132, 132 and 37, yet the last read still asks for a full record.
  EXPECT_EQ(redirected.port.read_capacities(), (std::vector<std::size_t>{132, 132, 132}));
}

TEST(InputRecords, LastLineWithoutLineEndGetsOne) {
  for (const bool terminal : {true, false}) {
    SCOPED_TRACE(terminal ? "terminal" : "redirected");
    InputConsole input(terminal);
    input.port.script_read("3");
    std::string taken;
    // The third byte lies past the line feed that was added, so asking for it meets the end of
    // input.
    EXPECT_EQ(input.take(3, taken), 1);
    EXPECT_EQ(taken, "3\n");
    EXPECT_EQ(input.port.error_output(), report(6501, "READ"));
  }
}

TEST(InputRecords, FullRecordWithoutLineFeedIsTooLongOnlyAtATerminal) {
  // The line feed is the 133rd byte and misses the first record. At a terminal the line is refused
  // before its first byte is delivered; redirected, the line feed simply comes with the next
  // record.
  const std::string long_line(record_bytes, '7');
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

TEST(InputRecords, TerminalLineOf131CharactersAndItsLineFeedFits) {
  // The longest typed line that fits: with its line feed it fills the record exactly.
  const std::string line(record_bytes - 1, '7');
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
    // A further line is there to be read, so going on past the end-of-file character would show up
    // as a delivered '5' or a second read.
    input.port.script_read("5\n");
    std::string taken;
    EXPECT_EQ(input.take(1, taken), 1);
    // The whole record is given up, including the "12" that stands before the character in two of
    // the cases.
    EXPECT_EQ(taken, "");
    EXPECT_EQ(input.port.error_output(), report(6501, "READ"));
    EXPECT_EQ(input.port.read_capacities().size(), 1U);
  }
}

TEST(InputRecords, RedirectedCtrlZBeforeLoneLineFeedIsAnOrdinaryCharacter) {
  InputConsole redirected(false);
  // Only the missing carriage return sets this apart from the redirected case above that ends the
  // input.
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
  // A failed read has a number of its own, 6500, where the end of input gives 6501.
  EXPECT_EQ(input.port.error_output(), report(6500, "READ"));
}

TEST(InputRecords, FailuresAreReportedWithTheKindOfTheStatementInProgress) {
  InputConsole input(false);
  // Replaces the kind set when InputConsole began its statement. Nothing is scripted, so the first
  // byte asked for meets the end of input.
  input.memory.run_time.begin_statement(StatementKind::write);
  std::string taken;
  EXPECT_EQ(input.take(1, taken), 1);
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
    // What each read for that record must ask for: the room left in it. After the 4 bytes "1 -3"
    // that is 132 - 4 = 128, and after a piece of 100 bytes it is 32.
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
    // Exactly one record is taken, as one byte more would start the next and add its reads to the
    // capacities compared below.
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
      // Would be delivered if the input went on after the failure. The other case needs no such
      // line, since its script simply runs out.
      redirected.port.script_read("5\n");
    }
    std::string taken;
    // "1 -3" and its added line feed make five bytes; the sixth has to come from the next record.
    EXPECT_EQ(redirected.take(6, taken), 1);
    EXPECT_EQ(taken, "1 -3\n");
    EXPECT_EQ(redirected.port.error_output(), report(c.number, "READ"));
    // One read got the partial line and one ended it. A third would mean that the port was asked
    // again instead of the outcome being kept.
    EXPECT_EQ(redirected.port.read_capacities().size(), 2U);
  }
}

// A full redirected record leaves its line open: the read after it that
// ends the input or fails ends that line first, so its last value is read
// whole, and the record after the line feed meets the end or the failure.
TEST(InputRecords, ReadAfterAFullRecordEndsItsOpenLine) {
  const std::string full(record_bytes, '7');
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "a failing read" : "end of input");
    InputConsole redirected(false);
    redirected.port.script_read(full);
    if (fails) {
      redirected.port.script_failing_read();
      redirected.port.script_read("5\n");
    }
    std::string taken;
    EXPECT_EQ(redirected.take(full.size() + 2, taken), 1);
    EXPECT_EQ(taken, full + "\n");
    EXPECT_EQ(redirected.port.error_output(), report(fails ? 6500 : 6501, "READ"));
    EXPECT_EQ(redirected.port.read_capacities().size(), 2U);
  }
}

TEST(InputRecords, PutBackDeliversTheSameByteAgain) {
  InputConsole input(false);
  input.port.script_read("ab\n");
  EXPECT_EQ(input.input().next(), 'a');
  input.input().put_back();
  EXPECT_EQ(input.input().next(), 'a');
  EXPECT_EQ(input.input().next(), 'b');
}

TEST(InputRecords, PutBackWithNothingDeliveredGivesNothingBack) {
  for (const bool terminal : {true, false}) {
    SCOPED_TRACE(terminal ? "terminal" : "redirected");
    InputConsole input(terminal);
    input.port.script_read("ab\n");
    // No record has been read yet, so there is no byte to step back to, and the first one must
    // still come out once.
    input.input().put_back();
    std::string taken;
    EXPECT_EQ(input.take(3, taken), -1);
    EXPECT_EQ(taken, "ab\n");
  }
}

TEST(InputRecords, SkippingBlanksStopsAtTheFirstOtherByte) {
  // Bytes that differ from a blank or a tab in their high bit alone are no
  // blanks; runs of every length cover each place in a machine word. A line
  // feed of redirected input is passed over like a blank; at a terminal it
  // ends the typed line.
  for (const bool terminal : {true, false}) {
    // '\xa0' and '\x89' are the blank and the tab with the high bit set.
    for (const char other : {'x', ',', '\n', '\0', '\xa0', '\x89', '\r', '\v'}) {
      for (int blanks = 0; blanks <= 20; ++blanks) {
        SCOPED_TRACE(std::to_string(static_cast<unsigned char>(other)) + " after " +
                     std::to_string(blanks) + (terminal ? ", terminal" : ", redirected"));
        InputConsole input(terminal);
        // Taking this byte first brings the record in, as skipping by itself does not read one.
        std::string record = "#";
        // Puts tabs at places 1, 4, 7 and so on, so that both kinds of blank are met within one
        // word.
        for (int index = 0; index < blanks; ++index) record += index % 3 == 1 ? '\t' : ' ';
        record += other;
        record += "y\n";
        input.port.script_read(record);
        EXPECT_EQ(input.input().next(), '#');
        input.input().skip_blanks();
        // The byte that stopped the skipping is still to be delivered. Only a redirected line feed
        // is skipped itself, which leaves the 'y' after it.
        EXPECT_EQ(input.input().next(), !terminal && other == '\n' ? 'y' : other);
      }
    }
  }
}

TEST(InputRecords, SkippingBlanksStaysInTheCurrentRecord) {
  for (const char separator : {' ', '\n'}) {
    InputConsole redirected(false);
    // Separators fill the whole first record, so the '5' is first in the second. Skipping must
    // stop at the end of the record without a read, and the call of next() after it fetches the
    // '5'.
    redirected.port.script_read(std::string(record_bytes, separator) + "5\n");
    EXPECT_EQ(redirected.input().next(), separator);
    redirected.input().skip_blanks();
    EXPECT_EQ(redirected.port.read_capacities().size(), 1U);
    EXPECT_EQ(redirected.input().next(), '5');
  }
}

TEST(InputRecords, TakingARunStopsAtTheFirstByteNotKept) {
  // Bytes from '0' up are kept a word at a time; '-', '.' and '+' below it
  // only by the predicate; runs of every length cover each place in a word.
  const auto not_comma_or_blank = [](char byte) { return byte != ',' && byte != ' '; };
  // Mixes bytes on both sides of '0' with one that has its high bit set. The x also ends the
  // escape \xe9, which would take in a hexadecimal digit placed there.
  const std::string pattern = "1.5E+9-\xe9x07";
  for (const char stop : {',', ' '}) {
    for (std::size_t length = 0; length <= 40; ++length) {
      SCOPED_TRACE(std::to_string(length) + " before " + std::string(1, stop));
      std::string run;
      for (std::size_t index = 0; index < length; ++index) run += pattern[index % pattern.size()];
      InputConsole input(false);
      input.port.script_read("#" + run + stop + "y\n");
      EXPECT_EQ(input.input().next(), '#');
      EXPECT_EQ(input.input().take_while(not_comma_or_blank, '0'), run);
      // The byte that ended the run is not used up by it.
      EXPECT_EQ(input.input().next(), stop);
    }
  }
}

TEST(InputRecords, TakingARunStaysInTheCurrentRecord) {
  InputConsole redirected(false);
  // 142 sevens: one is taken by next(), the 131 left in the record form the run, and 10 wait in
  // the second record.
  redirected.port.script_read(std::string(record_bytes + 10, '7') + "\n");
  EXPECT_EQ(redirected.input().next(), '7');
  const auto not_line_feed = [](char byte) { return byte != '\n'; };
  EXPECT_EQ(redirected.input().take_while(not_line_feed, '0').size(),
            std::size_t{record_bytes - 1});
  EXPECT_EQ(redirected.port.read_capacities().size(), 1U);
  // The record is used up, so the run is empty although the next byte of the stream would be kept.
  // An empty run therefore does not mean that a stop byte follows; next() has to be called to go
  // on.
  EXPECT_EQ(redirected.input().take_while(not_line_feed, '0'), "");
  EXPECT_EQ(redirected.input().next(), '7');
}

TEST(InputRecords, FinishingATerminalLineDropsTheRestOfTheRecordAndTheOwedLineEnd) {
  InputConsole terminal(true);
  terminal.port.script_read("1 2 3\n");
  terminal.port.script_read("4\n");
  terminal.memory.write_record("prompt");
  ASSERT_TRUE(terminal.memory.console.output().output_line_open());
  EXPECT_EQ(terminal.input().next(), '1');
  terminal.input().finish_line();
  EXPECT_FALSE(terminal.memory.console.output().output_line_open());
  EXPECT_EQ(terminal.input().next(), '4');
}

TEST(InputRecords, FinishingATerminalLineBeforeAnythingWasReadDropsTheNextLine) {
  InputConsole terminal(true);
  terminal.port.script_read("1 2 3\n");
  terminal.port.script_read("4\n");
  // With no record in hand, one typed line is read just to be dropped, and the statement goes on
  // with the line after it.
  terminal.input().finish_line();
  EXPECT_EQ(terminal.input().next(), '4');
}

TEST(InputRecords, FinishingARedirectedLineReadsThroughRecordsToItsLineFeed) {
  struct Case {
    const char* name;
    std::string stream;
  };
  // With records of 132 bytes, the line feed falls in the third record, at the very end of the
  // first, at the start of the second, and in the eighth (byte 1002 of the stream).
  const Case cases[] = {
      {"blanks over three records", "1" + std::string(300, ' ') + "\r\n2\n"},
      {"line feed last in a record", "1" + std::string(record_bytes - 2, 'x') + "\n2\n"},
      {"line feed first in a record", "1" + std::string(record_bytes - 1, 'x') + "\n2\n"},
      {"a long line cut into reads", "1" + std::string(1000, ',') + "\n2\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputConsole redirected(false);
    redirected.port.script_read(c.stream);
    EXPECT_EQ(redirected.input().next(), '1');
    redirected.input().finish_line();
    EXPECT_EQ(redirected.input().next(), '2');
  }
}

TEST(InputRecords, FinishingALineAtItsEndReadsNoFurther) {
  for (const bool terminal : {true, false}) {
    SCOPED_TRACE(terminal ? "terminal" : "redirected");
    InputConsole input(terminal);
    input.port.script_read("1\n");
    input.port.script_read("2\n");
    EXPECT_EQ(input.input().next(), '1');
    EXPECT_EQ(input.input().next(), '\n');
    // The caller passes the byte it took last. As that was the line feed, the line is already
    // finished, and reading on would drop the "2".
    input.input().finish_line_at('\n');
    EXPECT_EQ(input.input().next(), '2');
  }
}

TEST(InputRecords, UnsharedInputLeavesTheOwedLineEndAlone) {
  testing::ConsoleInMemory memory(true, false);
  MemoryConsolePort& port = memory.port;
  port.script_read("1\n");
  memory.write_record("prompt");
  memory.console.input().begin_statement();
  memory.console.input().next();
  memory.console.input().finish_line();
  EXPECT_TRUE(memory.console.output().output_line_open());
  EXPECT_EQ(port.output_writes(), std::vector<std::string>{"prompt"});
}

TEST(InputRecords, SharedInputEndsThePromptLineWhenAStatementBegins) {
  testing::ConsoleInMemory memory(true, true);
  memory.port.script_read("1\n");
  memory.write_record("prompt");
  memory.console.input().begin_statement();
  EXPECT_EQ(memory.port.output_writes(), (std::vector<std::string>{"prompt", "\r\n"}));
  // Still owed, until the typed line is finished.
  EXPECT_TRUE(memory.console.output().output_line_open());
  EXPECT_EQ(memory.console.input().next(), '1');
}

}  // namespace
}  // namespace kokbul
