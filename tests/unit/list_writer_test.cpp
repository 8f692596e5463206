/*
 * Checks how text and reals are laid out in records of at most 79 characters, and what happens
 * when a write is refused. A statement is begun, given its items and ended, and its records go
 * through the console to a port in memory that keeps each write. The line end of a finished record
 * is owed, not written with it: the console's open-line flag remembers it, and the next record
 * writes it first. What a statement writes therefore depends on the statements before it.
 */
#include "console_io/list_writer.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "tests/support/console_in_memory.h"
#include "tests/support/exit_status.h"

namespace kokbul {
namespace {

using Item = std::variant<std::string, float>;

struct RecordCase {
  const char* what;
  std::vector<Item> items;
  std::string shown;  // the lines on the screen, joined by CR LF
};

class ListWriterRecords : public ::testing::Test {
 protected:
  // An empty list still makes a record: nothing shows, but its line end is owed like that of the
  // others.
  void write_statement(const std::vector<Item>& items) {
    writer_.begin_statement();
    for (const Item& item : items) {
      if (const auto* text = std::get_if<std::string>(&item)) {
        writer_.write_text(*text);
      } else {
        writer_.write_real(std::get<float>(item));
      }
    }
    writer_.end_statement();
  }

  // Writes each case's statement in turn and checks the records it shows.
  // Every record but the very first has the previous one's line end in
  // front, and each statement leaves its own line end owed.
  template <std::size_t count>
  void expect_records(const RecordCase (&cases)[count]) {
    for (const RecordCase& record : cases) {
      SCOPED_TRACE(record.what);
      const std::size_t before = port_.output().size();
      write_statement(record.items);
      // No output yet means nothing is owed. This goes by the length of the output, so the first
      // row of a table must show at least one character, or the second would be taken for the
      // first.
      const std::string owed = before == 0 ? "" : "\r\n";
      EXPECT_EQ(port_.output().substr(before), owed + record.shown);
      EXPECT_TRUE(memory_.console.output().output_line_open());
    }
  }

  // Must stay in front of the two members below, which bind to it while members are initialized in
  // order of declaration.
  testing::ConsoleInMemory memory_{false, false};
  testing::MemoryConsolePort& port_ = memory_.port;
  ListWriter writer_{memory_.console.output()};
};

std::string blanks(std::size_t count) { return std::string(count, ' '); }
// The letters run on from a to z and start over, so a character lost, doubled or moved at a record
// break changes the text and not just its length.
std::string text_of(std::size_t length) {
  std::string text;
  for (std::size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

TEST_F(ListWriterRecords, RecordsAsTheScreenShowsThem) {
  const std::string prompt81 =
      "Ax^3+Bx^2+Cx+D=0 seklindeki denklemdeki A,B,C ve D degerlerini sirasiyle giriniz:";
  // A real takes 15 columns: 7 blanks and "2.000000", or 3 and "0.000000E+00"; after another
  // number one more blank separates it. After 63 characters it fits, 63 + 15 = 78, but 64 + 15 =
  // 79 sends it to a new record, where its first blank is given up and 6 remain. Text may fill all
  // 79 columns, and then an empty record follows at once.
  const RecordCase cases[] = {
      {"label and real", {std::string("x degeri="), 2.0F}, "x degeri=" + blanks(7) + "2.000000"},
      {"negative real", {std::string("x degeri="), -2.0F}, "x degeri=" + blanks(6) + "-2.000000"},
      {"zero", {std::string("x degeri="), 0.0F}, "x degeri=" + blanks(3) + "0.000000E+00"},
      {"third", {std::string("x degeri="), 1.0F / 3.0F}, "x degeri=" + blanks(3) + "3.333333E-01"},
      {"reals after texts keep 15 columns",
       {std::string("x1="), 1.0F, std::string(" "), std::string("x2="), -3.5F},
       "x1=" + blanks(7) + "1.000000 x2=" + blanks(6) + "-3.500000"},
      {"three roots",
       {std::string("x1="), 1.0F, std::string(" x2="), 2.0F, std::string(" x3="), 3.0F},
       "x1=" + blanks(7) + "1.000000 x2=" + blanks(7) + "2.000000 x3=" + blanks(7) + "3.000000"},
      {"a number after a number gets a separating blank",
       {1.0F, 2.0F},
       blanks(7) + "1.000000" + blanks(8) + "2.000000"},
      {"real alone", {-0.5F}, blanks(2) + "-5.000000E-01"},
      {"no items", {}, ""},
      {"only an empty text", {std::string()}, ""},
      {"81 characters go on in a second record",
       {prompt81},
       prompt81.substr(0, 79) + "\r\n" + "z:"},
      {"78 characters", {text_of(78)}, text_of(78)},
      {"79 characters end the record and leave an empty one", {text_of(79)}, text_of(79) + "\r\n"},
      {"200 characters",
       {text_of(200)},
       text_of(200).substr(0, 79) + "\r\n" + text_of(200).substr(79, 79) + "\r\n" +
           text_of(200).substr(158)},
      {"63 characters and a real fill 78 columns",
       {text_of(63), 1.0F},
       text_of(63) + blanks(7) + "1.000000"},
      {"a real that no longer fits moves, its first blank the control column",
       {text_of(64), 1.0F},
       text_of(64) + "\r\n" + blanks(6) + "1.000000"},
      {"a full-width real gets one control blank",
       {text_of(64), -1234567.0F},
       text_of(64) + "\r\n" + "-1234567.000000"},
  };
  expect_records(cases);
}

// After a text that went on in a new record, the items that follow are laid
// out from where it ended there.
TEST_F(ListWriterRecords, ItemsAfterATextThatWrappedGoOnWhereItEnded) {
  const std::string t100 = text_of(100);
  const std::string t150 = text_of(150);
  const std::string t90 = text_of(90);
  const std::string t70 = text_of(70);
  // Of t100, 21 characters go on in the second record, of t150 71 and of t90 11. A real after 21
  // fits, 21 + 15 = 36; after 71 it would need 86 and moves to a third record. The 11 of t90 leave
  // room for 68 of t70, and a real in front of t100 leaves room for 64.
  const RecordCase cases[] = {
      {"a real after 21 characters of the second record",
       {t100, 1.0F},
       t100.substr(0, 79) + "\r\n" + t100.substr(79) + blanks(7) + "1.000000"},
      {"two reals there, the second with its separating blank",
       {t100, 1.0F, 2.0F},
       t100.substr(0, 79) + "\r\n" + t100.substr(79) + blanks(7) + "1.000000" + blanks(8) +
           "2.000000"},
      {"one character left for the second record",
       {text_of(80), 1.0F},
       text_of(80).substr(0, 79) + "\r\n" + text_of(80).substr(79) + blanks(7) + "1.000000"},
      {"a text after a full record", {text_of(79), std::string("ab")}, text_of(79) + "\r\nab"},
      {"a real that no longer fits after the wrapped part moves on",
       {t150, 1.0F},
       t150.substr(0, 79) + "\r\n" + t150.substr(79) + "\r\n" + blanks(6) + "1.000000"},
      {"a second long text wraps where the first ended",
       {t90, t70},
       t90.substr(0, 79) + "\r\n" + t90.substr(79) + t70.substr(0, 68) + "\r\n" + t70.substr(68)},
      {"a real, a wrapping text, a real",
       {1.0F, t100, 2.0F},
       blanks(7) + "1.000000" + t100.substr(0, 64) + "\r\n" + t100.substr(64) + blanks(7) +
           "2.000000"},
  };
  expect_records(cases);
}

// The record is laid out in the same buffer each time: a single blank is
// written as such, not left from the record before.
TEST_F(ListWriterRecords, ASingleSeparatingBlankIsABlankWhateverTheRecordHeldBefore) {
  write_statement({text_of(40)});
  // -1234567.000000 fills its 15 columns, so the one blank before it is the separator alone. It
  // falls where the first record had a letter.
  write_statement({1.0F, -1234567.0F});
  EXPECT_EQ(port_.output(), text_of(40) + "\r\n" + blanks(7) + "1.000000 -1234567.000000");
}

TEST_F(ListWriterRecords, EachRecordIsOneWriteAndEachOwedLineEndAnother) {
  write_statement({std::string("first")});
  write_statement({text_of(81)});
  const std::vector<std::string> writes = {"first", "\r\n", text_of(79), "\r\n",
                                           text_of(81).substr(79)};
  EXPECT_EQ(port_.output_writes(), writes);
}

TEST_F(ListWriterRecords, TextIsCopiedWhenItIsHandedOver) {
  std::string text = "before";
  writer_.begin_statement();
  writer_.write_text(text);
  // A writer that had kept only a reference to the string would show this text instead.
  text = "after!";
  writer_.write_text("");
  writer_.end_statement();
  EXPECT_EQ(port_.output(), "before");
}

// The 13 characters of the text stand behind two blanks and so fill the same 15 columns as a
// number.
TEST_F(ListWriterRecords, InfinityIsShownWithDots) {
  write_statement({std::numeric_limits<float>::infinity()});
  EXPECT_EQ(port_.output(), blanks(2) + "1#INF........");
}

struct WriteFailure {
  WriteOutcome outcome;
  std::string report;  // empty: the statement goes on
};

TEST(ListWriterFailure, RefusedRecordEndsTheRunAndLeavesTheFlagAsItWas) {
  const WriteFailure failures[] = {
      {WriteOutcome::device_full,
       "\r\nrun-time error F6422: WRITE(CON)\r\n"
       "- output not stored: device full or file size limit reached\r\n"},
      {WriteOutcome::access_denied,
       "\r\nrun-time error F6421: WRITE(CON)\r\n"
       "- output refused: access denied or the file is locked\r\n"},
  };
  for (const WriteFailure& failure : failures) {
    testing::ConsoleInMemory memory(false, false);
    testing::MemoryConsolePort& port = memory.port;
    ListWriter writer(memory.console.output());
    writer.begin_statement();
    writer.write_text("ok");
    writer.end_statement();
    // Writes are counted from 0: "ok" is 0, the owed line end 1 and "lost" 2.
    port.fail_output_writes_from(2, failure.outcome);  // the second record's text
    EXPECT_EQ(testing::exit_status_of([&] {
                writer.begin_statement();
                writer.write_text("lost");
                writer.end_statement();
              }),
              1);
    EXPECT_EQ(port.error_output(), failure.report);
    // The first record's flag was still set: the ending writes its line end.
    const std::vector<std::string> writes = {"ok", "\r\n", "lost", "\r\n"};
    // The port lists a refused write too, so "lost" appears although it was not stored.
    EXPECT_EQ(port.output_writes(), writes);
  }
}

TEST(ListWriterFailure, OtherFailuresAreIgnoredAndTheStatementGoesOn) {
  testing::ConsoleInMemory memory(false, false);
  testing::MemoryConsolePort& port = memory.port;
  ListWriter writer(memory.console.output());
  port.fail_output_writes_from(0, WriteOutcome::ignored_failure);
  writer.begin_statement();
  writer.write_text(text_of(100));
  writer.end_statement();
  // 100 characters take three writes: 79, the line end and 21. An ignored failure stops none of
  // them, and the flag is set as after a success.
  EXPECT_EQ(port.output_writes().size(), 3U);
  EXPECT_TRUE(memory.console.output().output_line_open());
  EXPECT_EQ(port.error_output(), "");
}

}  // namespace
}  // namespace kokbul
