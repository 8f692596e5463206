/*
 * Runs input statements on a console held in memory and checks what they assign, how they fail and
 * how much input they take. Text is scripted into the port, as one read per typed line or as a
 * single stream, and reaches ListReader through the console's input. A failing statement leaves by
 * a ProcessExit exception, whose status is kept for the test to compare along with the error
 * output. Statements on one console share its input and its open-line flag, so their order within
 * a test matters.
 */
#include "console_io/list_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "base/compiler_switches.h"
#include "tests/support/console_in_memory.h"
#include "tests/support/exit_status.h"
#include "tests/support/report_message.h"

namespace kokbul {
namespace {

using testing::MemoryConsolePort;
using testing::ProcessExit;

// Both markers are values that no scripted text spells, so a target that still holds one was
// skipped or not reached.
constexpr std::int32_t unchanged_integer = -77;
constexpr float unchanged_real = -7.25F;
constexpr int no_failure = 0;

// The whole error output expected for failure `number`, its opening line end included, so
// comparing with it also checks that the failure is put down to a READ statement.
std::string read_report(int number) {
  return "\r\nrun-time error F" + std::to_string(number) + ": READ(CON)\r\n- " +
         std::string(testing::console_report_message(number)) + "\r\n";
}

// How the lines reach the program: typed at a terminal shared with output
// (one line per read, ended by a lone line feed), or redirected from a file
// with either line end (the stream read in records of 132 bytes).
enum class Source { terminal, redirected_lf, redirected_crlf };
constexpr Source all_sources[] = {Source::terminal, Source::redirected_lf, Source::redirected_crlf};

const char* name_of(Source source) {
  switch (source) {
    case Source::terminal:
      return "terminal";
    case Source::redirected_lf:
      return "redirected, LF";
    case Source::redirected_crlf:
      return "redirected, CR LF";
  }
  return "";
}

// The console of one run with its input scripted, and input statements
// run on it until the program would end.
class ReaderConsole {
 public:
  ReaderConsole(Source source, const std::vector<std::string>& lines)
      : memory_(source == Source::terminal, source == Source::terminal) {
    if (source == Source::terminal) {
      for (const std::string& line : lines) port().script_read(line + "\n");
      return;
    }
    // Redirected lines are joined before scripting so that reads are cut by size, not at line
    // ends: {"3", "4"} becomes "3\r\n4\r\n" in one piece. The last line gets its line end as well;
    // input that stops without one has to be scripted directly on the port.
    std::string stream;
    for (const std::string& line : lines)
      stream += line + (source == Source::redirected_lf ? "\n" : "\r\n");
    port().script_read(stream);
  }

  ReaderConsole(bool input_is_device, bool output_is_device)
      : memory_(input_is_device, output_is_device) {}

  MemoryConsolePort& port() { return memory_.port; }
  ConsoleUnit& console() { return memory_.console; }
  RunTime& run_time() { return memory_.run_time; }

  // One input statement for `targets`; false when the program ended in it,
  // with its status kept.
  bool read(std::vector<std::int32_t>& targets) {
    // The targets are assigned one by one in the caller's vector, so a failure at the second
    // leaves the first assigned and the rest as they were.
    return run([&](ListReader& reader) {
      for (std::int32_t& target : targets) reader.read_integer(target);
    });
  }
  bool read(std::vector<float>& targets) {
    return run([&](ListReader& reader) {
      for (float& target : targets) reader.read_real(target);
    });
  }

  // A statement for one integer, or for `count` reals.
  std::vector<std::int32_t> read_integer() {
    std::vector<std::int32_t> targets{unchanged_integer};
    read(targets);
    return targets;
  }
  std::vector<float> read_reals(std::size_t count) {
    std::vector<float> targets(count, unchanged_real);
    read(targets);
    return targets;
  }

  // One output statement of a single text item, as the dialogue's prompts are.
  void write_record(const std::string& text) { memory_.write_record(text); }

  int exit_status() const { return exit_status_; }
  // A status of 0 or more means the program ended; -1 stands for a run still going. Nothing sets
  // it back, so after one failed statement the console counts as ended for the rest of the test.
  bool ended() const { return exit_status_ >= 0; }

 private:
  // Takes the items as a callable so that integer and real targets share one sequence and one
  // catch. When ProcessExit is thrown the rest of the sequence is skipped, end_statement included.
  bool run(const std::function<void(ListReader&)>& targets) {
    try {
      // A new reader per statement: what has to last from one statement to the next, such as
      // unread input, can only be held by the console or its port.
      ListReader reader(console().input());
      reader.begin_statement();
      targets(reader);
      reader.end_statement();
      return true;
    } catch (const ProcessExit& exit) {
      exit_status_ = exit.status;
      return false;
    }
  }

  testing::ConsoleInMemory memory_;
  int exit_status_ = -1;
};

// Compared with ==, -0.0 and 0.0 are equal; their bit patterns differ, which the row "-0" relies
// on.
std::uint32_t bits(float value) { return kokbul::bit_cast<std::uint32_t>(value); }

void expect_failure(ReaderConsole& run, int number) {
  EXPECT_EQ(run.exit_status(), 1);
  EXPECT_EQ(run.port().error_output(), read_report(number));
}

void expect_no_failure(ReaderConsole& run) {
  EXPECT_FALSE(run.ended());
  EXPECT_EQ(run.port().error_output(), "");
}

// `value` counts only when `failure` is no_failure. Failing rows carry 0 there, and their target
// is checked against unchanged_integer instead.
struct IntegerCase {
  std::vector<std::string> lines;
  std::int32_t value;
  int failure;
};

// Empty values, such as "," or "()" or "1*", leave the target alone without failing, whereas a
// lone "-" assigns 0. "16#1F" gives 1 * 16 + 15 = 31, and "#1f" the same with radix 16 implied.
// "2147483648" is one above the largest 32-bit integer and fails with 6100, while its negative
// still fits.
TEST(ListReaderInteger, TypedValues) {
  const IntegerCase cases[] = {
      {{"3"}, 3, no_failure},
      {{"  3  "}, 3, no_failure},
      {{"\t3\t"}, 3, no_failure},
      {{"+3"}, 3, no_failure},
      {{"007"}, 7, no_failure},
      {{"-1"}, -1, no_failure},
      {{"3 4 5"}, 3, no_failure},
      {{"3,4"}, 3, no_failure},
      {{"3/4"}, 3, no_failure},
      {{"", "   ", "3"}, 3, no_failure},
      {{","}, unchanged_integer, no_failure},
      {{"/"}, unchanged_integer, no_failure},
      {{"''"}, unchanged_integer, no_failure},
      {{"()"}, unchanged_integer, no_failure},
      {{"( )"}, unchanged_integer, no_failure},
      {{"1*"}, unchanged_integer, no_failure},
      {{"-2147483648"}, std::numeric_limits<std::int32_t>::min(), no_failure},
      {{"2147483647"}, 2147483647, no_failure},
      {{"16#1F"}, 31, no_failure},
      {{"#1f"}, 31, no_failure},
      {{"-"}, 0, no_failure},
      {{"2.0"}, 0, 6101},
      {{"2E0"}, 0, 6101},
      {{"3x"}, 0, 6101},
      {{"abc"}, 0, 6101},
      {{"2147483648"}, 0, 6100},
      {{"1#1"}, 0, 6303},
      {{"16#1#1"}, 0, 6302},
      {{"'3'"}, 0, 6504},
      {{"\"3\""}, 0, 6504},
      {{"(3)"}, 0, 6504},
      {{"(", "3", ")"}, 0, 6504},
      {{"(,)"}, 0, 6504},
      {{"''''"}, 0, 6504},
      {{"0*3"}, 0, 6502},
      {{"2*3*4"}, 0, 6503},
      {{"x*5"}, 0, 6101},
      // Marks that open a value or end a parenthesized one are characters
      // of a value already begun.
      {{"1(2"}, 0, 6101},
      {{"1'2"}, 0, 6101},
      {{"1\"2"}, 0, 6101},
      {{"1)2"}, 0, 6101},
      {{"12*"}, unchanged_integer, no_failure},
  };
  for (const Source source : all_sources) {
    for (const IntegerCase& c : cases) {
      SCOPED_TRACE(std::string(name_of(source)) + ": [" + c.lines.back() + "] of " +
                   std::to_string(c.lines.size()) + " lines");
      ReaderConsole run(source, c.lines);
      const std::vector<std::int32_t> degree = run.read_integer();
      if (c.failure == no_failure) {
        expect_no_failure(run);
        EXPECT_EQ(degree[0], c.value);
      } else {
        expect_failure(run, c.failure);
        EXPECT_EQ(degree[0], unchanged_integer);
      }
    }
  }
}

// The number of entries in `values` sets the number of targets, and they are checked after a
// failure too. "1 x 3" expects {1, u, u} with 6103: the first value was already assigned when the
// second failed.
struct RealCase {
  std::vector<std::string> lines;
  std::vector<float> values;  // one per target
  int failure;
};

constexpr float u = unchanged_real;

// In "2* 5" the blank ends the repeat, which then stands for two null values, so 5 goes to the
// third target; "3*1.5" with two targets leaves its third repeat unused. Overflow has two steps:
// "1E400" exceeds double precision and fails with 6102, "1E39" fits there but not in single
// precision and fails with 6104. Too small a value is no failure: "1E-50" assigns 0.
TEST(ListReaderReal, TypedValues) {
  const RealCase cases[] = {
      {{"1,2 3"}, {1, 2, 3}, no_failure},
      {{"1 2", "3"}, {1, 2, 3}, no_failure},
      {{"1", "2"}, {1, 2}, no_failure},
      {{"1,5"}, {1, 5}, no_failure},
      {{"1\t5"}, {1, 5}, no_failure},
      {{"2*1.5"}, {1.5F, 1.5F}, no_failure},
      {{"3*1.5"}, {1.5F, 1.5F}, no_failure},
      {{",5"}, {u, 5}, no_failure},
      {{"5,,6"}, {5, u, 6}, no_failure},
      {{"5 , 6"}, {5, 6}, no_failure},
      {{"5 ,, 6"}, {5, u, 6}, no_failure},
      {{"5 ,", " , 6"}, {5, u, 6}, no_failure},
      // A comma that ends a value is the last separator, not the blank before
      // that value: the next comma is a null value of its own.
      {{"1 2,,3"}, {1, 2, u, 3}, no_failure},
      {{"1 2, ,3"}, {1, 2, u, 3}, no_failure},
      {{"2* 5"}, {u, u, 5}, no_failure},
      {{"1* 5"}, {u, 5}, no_failure},
      {{"2*,5"}, {u, u, 5}, no_failure},
      {{"1 2*"}, {1, u, u}, no_failure},
      {{"5/"}, {5, u}, no_failure},
      {{"2*5/"}, {5, 5, u}, no_failure},
      {{"2*5", "6"}, {5, 5, 6}, no_failure},
      {{"1.5E1"}, {15}, no_failure},
      {{"1.5D1"}, {15}, no_failure},
      {{"1.5+1"}, {15}, no_failure},
      {{"15E-1"}, {1.5F}, no_failure},
      {{".5"}, {0.5F}, no_failure},
      {{"5."}, {5}, no_failure},
      {{"1E-50"}, {0}, no_failure},
      {{"-0"}, {-0.0F}, no_failure},
      {{"1E-40"}, {1E-40F}, no_failure},
      {{"0*5"}, {u, u}, 6502},
      {{"-2*5"}, {u, u}, 6502},
      {{"2*3*4"}, {u, u}, 6503},
      {{"x*5"}, {u, u}, 6101},
      {{"abc"}, {u}, 6103},
      {{"1.5.2"}, {u}, 6103},
      {{"1E"}, {u}, 6103},
      {{"."}, {u}, 6103},
      {{"-"}, {u}, 6103},
      {{"1E39"}, {u}, 6104},
      {{"3.4028235E38"}, {u}, 6104},
      {{"1E400"}, {u}, 6102},
      {{"1E400X"}, {u}, 6102},
      {{"'1.5", "", "2'"}, {u}, 6504},
      {{"(1.5)"}, {u}, 6504},
      {{"1 x 3"}, {1, u, u}, 6103},
  };
  for (const Source source : all_sources) {
    for (const RealCase& c : cases) {
      SCOPED_TRACE(std::string(name_of(source)) + ": [" + c.lines.front() + "] of " +
                   std::to_string(c.lines.size()) + " lines");
      ReaderConsole run(source, c.lines);
      const std::vector<float> targets = run.read_reals(c.values.size());
      if (c.failure == no_failure) {
        expect_no_failure(run);
      } else {
        expect_failure(run, c.failure);
      }
      for (std::size_t index = 0; index < targets.size(); ++index) {
        EXPECT_EQ(bits(targets[index]), bits(c.values[index]))
            << "target " << index << ": " << targets[index] << " instead of " << c.values[index];
      }
    }
  }
}

// The rows guard against opposite errors. If the rest of a line were kept, the second statement of
// the first row would get 4 instead of 7; if a line too many were dropped, the second row would
// lose its 4.
TEST(ListReaderLines, EachStatementStartsOnAFreshLine) {
  struct LinesCase {
    const char* what;
    std::vector<std::string> lines;
    std::vector<std::int32_t> integers;  // one statement each
  };
  const LinesCase cases[] = {
      {"the rest of a line is dropped", {"3 4 5", "7", "8 9"}, {3, 7, 8}},
      {"a value ended by its line end leaves the next line unread", {"3", "4"}, {3, 4}},
  };
  for (const LinesCase& c : cases) {
    for (const Source source : all_sources) {
      SCOPED_TRACE(::testing::Message() << c.what << ", " << name_of(source));
      ReaderConsole run(source, c.lines);
      for (const std::int32_t expected : c.integers) EXPECT_EQ(run.read_integer()[0], expected);
      expect_no_failure(run);
    }
  }
}

// "2*" covers the second and third targets with null values, so the statement is complete at the
// end of its first line. Looking further for the end of the repeat would take the line "9", which
// belongs to the next statement.
TEST(ListReaderLines, RepeatEndedByTheLineEndReadsNoFurtherLine) {
  ReaderConsole run(Source::terminal, {"1 2*", "9"});
  const std::vector<float> coefficients = run.read_reals(3);
  EXPECT_EQ(coefficients, (std::vector<float>{1, u, u}));
  EXPECT_EQ(run.port().read_capacities().size(), 1U);
  EXPECT_EQ(run.read_integer()[0], 9);
}

TEST(ListReaderLines, SlashLeavesTheRestOfItsLine) {
  for (const Source source : all_sources) {
    SCOPED_TRACE(name_of(source));
    ReaderConsole run(source, {"5/ 6", "7"});
    EXPECT_EQ(run.read_reals(2), (std::vector<float>{5, u}));
    EXPECT_EQ(run.read_integer()[0], 7);
  }
}

TEST(ListReaderLines, QuotedValueGoesOnInTheNextLineWithoutItsFirstCharacter) {
  // The closing quote is the dropped character, so the value goes on to the
  // quote after it and is still a quoted value when the target takes it.
  ReaderConsole run(Source::terminal, {"'1", "'2'"});
  run.read_reals(1);
  expect_failure(run, 6504);
  EXPECT_EQ(run.port().read_capacities().size(), 2U);

  // With the dropped character a digit, the next apostrophe closes it.
  ReaderConsole closed(Source::terminal, {"'", "9'"});
  EXPECT_EQ(closed.read_integer()[0], unchanged_integer);
  expect_no_failure(closed);
}

TEST(ListReaderChunks, ValuesCrossingRecordBoundaries) {
  const std::size_t record = record_bytes;
  for (const char* line_end : {"\n", "\r\n"}) {
    SCOPED_TRACE(line_end[0] == '\r' ? "CR LF" : "LF");
    ReaderConsole run(false, false);
    // "1.25" begins two bytes before the first record ends, "-3.5" straddles
    // the second boundary, and a long line of blanks lies between them.
    std::string stream = std::string(record - 2, ' ') + "1.25" + line_end;
    // The size already includes the line end, so the padding is 127 blanks after LF and 126 after
    // CR LF. Either way "-3" fills the last two bytes of the second record and ".5" opens the
    // third.
    stream += std::string(2 * record - stream.size() - 2, ' ') + "-3.5 ";
    // The comma stands 500 blanks after -3.5 and still belongs to the same separator; taken as a
    // new one it would make a null value, and 60 would not reach the third target.
    stream +=
        std::string(500, ' ') + "," + std::string(500, ' ') + "6E1" + line_end + "8" + line_end;
    run.port().script_read(stream);
    EXPECT_EQ(run.read_reals(3), (std::vector<float>{1.25F, -3.5F, 60}));
    EXPECT_EQ(run.read_integer()[0], 8);
    expect_no_failure(run);
  }
}

TEST(ListReaderChunks, RedirectedLinesHaveNoLengthLimit) {
  // The 132 bytes that are too many for a terminal are just two records.
  const std::string line = std::string(129, ' ') + "-12";
  ReaderConsole terminal(Source::terminal, {line});
  terminal.read_integer();
  expect_failure(terminal, 6407);

  // Here -12 ends exactly with the first record and its line feed is the first byte of the second,
  // so the reader has to fetch that record to find the end of the line.
  ReaderConsole redirected(Source::redirected_lf, {line, "4"});
  EXPECT_EQ(redirected.read_integer()[0], -12);
  EXPECT_EQ(redirected.read_integer()[0], 4);
  expect_no_failure(redirected);
}

// The first line takes 404 bytes with its line end and so reaches into a fourth record of 132. The
// 4 stands in that same record, right behind the dropped line, and must not be dropped with it.
TEST(ListReaderChunks, RestOfALongLineIsDiscardedAcrossRecords) {
  ReaderConsole run(Source::redirected_crlf, {"3 " + std::string(400, 'x'), "4"});
  EXPECT_EQ(run.read_integer()[0], 3);
  EXPECT_EQ(run.read_integer()[0], 4);
  expect_no_failure(run);
}

// The end of input also ends the value 2. It becomes a failure when a statement still needs a
// value, as in the rows with 6501.
TEST(ListReaderChunks, LastLineWithoutLineEnd) {
  ReaderConsole run(false, false);
  run.port().script_read("1 2");
  EXPECT_EQ(run.read_reals(2), (std::vector<float>{1, 2}));
  expect_no_failure(run);
}

// The same character gives 6501 when it is typed at a terminal or when CR LF follows it. With a
// bare line feed after it in a redirected file it is read as an integer of value 0.
TEST(ListReaderChunks, CtrlZAndLineFeedRedirectedIsDegreeZero) {
  ReaderConsole run(Source::redirected_lf, {std::string(1, 26)});
  EXPECT_EQ(run.read_integer()[0], 0);
  expect_no_failure(run);
}

std::string parenthesized(const std::string& text) {
  std::string value(1, '(');
  value += text;
  value += ')';
  return value;
}

// Values longer than the work area are read to their end without being kept.
TEST(ListReaderLongValues, WorkAreaHolds259Characters) {
  struct Case {
    const char* name;
    std::string line;
    bool integer;
    float value;  // the target's value afterwards
    int failure;
  };
  // 258 zeros and a digit make 259 characters and are accepted; one more zero fails although the
  // number itself is small. An over-long real is invalid even where its beginning overflows, so
  // "1E400" with 300 zeros gives 6103, not 6102. Parenthesized and quoted values give 6504 here as
  // they do when short.
  const Case cases[] = {
      {"integer of 259 characters", std::string(258, '0') + "7", true, 7, no_failure},
      {"integer of 260 characters", std::string(259, '0') + "7", true, unchanged_integer, 6101},
      {"integer of 100000 characters", std::string(100000, '0') + "7", true, unchanged_integer,
       6101},
      {"real of 259 characters", std::string(256, '0') + "1.5", false, 1.5F, no_failure},
      {"real of 260 characters", std::string(257, '0') + "1.5", false, u, 6103},
      {"real overflowing in its first 259", "1E400" + std::string(300, '0'), false, u, 6103},
      {"parenthesized over-long real", parenthesized(std::string(300, '1')), false, u, 6504},
      {"parenthesized over-long integer", parenthesized(std::string(300, '1')), true,
       unchanged_integer, 6504},
      {"quoted value of 300 characters", "'" + std::string(300, '1') + "'", true, unchanged_integer,
       6504},
      {"repeat count of 259 characters", std::string(258, '0') + "1*5", true, 5, no_failure},
      {"repeat count of 260 characters", std::string(259, '0') + "2*5", true, unchanged_integer,
       6101},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReaderConsole run(Source::redirected_lf, {c.line, "4"});
    if (c.integer) {
      EXPECT_EQ(run.read_integer()[0], static_cast<std::int32_t>(c.value));
    } else {
      EXPECT_EQ(bits(run.read_reals(1)[0]), bits(c.value));
    }
    if (c.failure == no_failure) {
      expect_no_failure(run);
      EXPECT_EQ(run.read_integer()[0], 4);
    } else {
      expect_failure(run, c.failure);
    }
  }
}

TEST(ListReaderLongValues, ParenthesizedValueSpreadOverTypedLines) {
  std::vector<std::string> lines{"("};
  // 100 characters stay clear of the 132 at which a typed line fails, while three such lines
  // exceed the 259 that the work area holds.
  for (int line = 0; line < 3; ++line) lines.push_back(std::string(100, '1'));
  lines.emplace_back(")");
  ReaderConsole run(Source::terminal, lines);
  run.read_reals(1);
  expect_failure(run, 6504);
  EXPECT_EQ(run.port().read_capacities().size(), lines.size());
}

TEST(ListReaderFailures, ReadingItselfFails) {
  struct Case {
    const char* name;
    Source source;
    std::vector<std::string> lines;
    int failure;
  };
  // Blank lines are passed over in search of a value, so they too end in 6501. The open quote in
  // "'3" goes on into the next line, finds no closing quote there and fails for want of input, not
  // with the 6504 of a finished quoted value.
  const Case cases[] = {
      {"end of typed input", Source::terminal, {}, 6501},
      {"end of redirected input", Source::redirected_lf, {}, 6501},
      {"end after blank lines", Source::redirected_crlf, {"", "  "}, 6501},
      {"Ctrl+Z then Enter", Source::redirected_crlf, {std::string(1, 26)}, 6501},
      {"Ctrl+Z at a terminal", Source::terminal, {std::string(1, 26)}, 6501},
      {"typed line of 132 characters", Source::terminal, {std::string(131, ' ') + "3"}, 6407},
      {"quoted value never closed", Source::redirected_lf, {"'3", "4"}, 6501},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReaderConsole run(c.source, c.lines);
    EXPECT_EQ(run.read_integer()[0], unchanged_integer);
    expect_failure(run, c.failure);
  }
}

TEST(ListReaderFailures, FailingReadStopsTheStatement) {
  ReaderConsole run(true, true);
  run.port().script_read("1\n");
  run.port().script_failing_read();
  run.port().script_read("2 3\n");
  std::vector<float> targets(3, u);
  EXPECT_FALSE(run.read(targets));
  expect_failure(run, 6500);
  EXPECT_EQ(targets, (std::vector<float>{1, u, u}));
  // The third scripted read, "2 3", is not asked for once the second has failed.
  EXPECT_EQ(run.port().read_capacities().size(), 2U);
}

TEST(ListReaderFailures, NothingIsReadOrAssignedAfterABadValue) {
  ReaderConsole run(Source::terminal, {"1 2.5.1", "3"});
  std::vector<float> targets(3, u);
  EXPECT_FALSE(run.read(targets));
  expect_failure(run, 6103);
  EXPECT_EQ(targets, (std::vector<float>{1, u, u}));
  EXPECT_EQ(run.port().read_capacities().size(), 1U);
}

// The statements the dialogue makes at an interactive console, and what
// they leave on standard output.
class ListReaderConsole : public ::testing::Test {
 protected:
  static constexpr const char* prompt = "Denklemin derecesini giriniz:";
};

TEST_F(ListReaderConsole, SharedTerminalEndsThePromptLineAndGivesUpTheOwedLineEnd) {
  // The value is ended by the line end, by blanks, or by a blank with another value behind it; the
  // output has to be the same for all three.
  for (const char* typed : {"2\n", "2  \n", "2 9\n"}) {
    SCOPED_TRACE(typed);
    ReaderConsole run(true, true);
    run.port().script_read(typed);
    run.write_record(prompt);
    EXPECT_EQ(run.read_integer()[0], 2);
    // Were the flag still set, the next record would put a second line end in front of "x
    // degeri=".
    EXPECT_FALSE(run.console().output().output_line_open());
    run.write_record("x degeri=");
    EXPECT_EQ(run.port().output_writes(), (std::vector<std::string>{prompt, "\r\n", "x degeri="}));
  }
}

TEST_F(ListReaderConsole, SharedTerminalWithoutOwedLineEndWritesNothing) {
  ReaderConsole run(true, true);
  run.port().script_read("1\n");
  run.port().script_read("2\n");
  run.write_record(prompt);
  run.read_integer();
  run.read_integer();
  EXPECT_EQ(run.port().output_writes(), (std::vector<std::string>{prompt, "\r\n"}));
}

TEST_F(ListReaderConsole, UnsharedInputNeverWrites) {
  // Redirected input, output at a terminal; and typed input, redirected output.
  for (const bool input_is_device : {false, true}) {
    SCOPED_TRACE(input_is_device ? "input typed" : "input redirected");
    ReaderConsole run(input_is_device, !input_is_device);
    run.port().script_read("2 9\n");
    run.write_record(prompt);
    EXPECT_EQ(run.read_integer()[0], 2);
    EXPECT_EQ(run.port().output_writes(), (std::vector<std::string>{prompt}));
    EXPECT_TRUE(run.console().output().output_line_open());
    run.write_record("x degeri=");
    EXPECT_EQ(run.port().output(), std::string(prompt) + "\r\nx degeri=");
  }
}

// The line limit goes by the input side alone: 131 blanks and a digit fail here just as at a
// shared terminal.
TEST_F(ListReaderConsole, TypedInputWithRedirectedOutputIsStillReadAsTyped) {
  ReaderConsole run(true, false);
  run.port().script_read(std::string(131, ' ') + "3\n");
  run.read_integer();
  expect_failure(run, 6407);
}

// After a failure the ending sequence writes one more line end exactly when
// the typed line had not been finished.
TEST_F(ListReaderConsole, OwedLineEndAfterAFailure) {
  struct Case {
    const char* name;
    std::vector<std::string> reads;
    std::size_t reals;  // 0: the degree
    int failure;
    bool line_end_after_report;
  };
  // A value ended by the line end itself has finished its line, so "2.5\n" adds nothing; in "2.5
  // \n" the blank ends it with the line end still unread, so one is added. Once a first line has
  // been finished, as in the rows starting with "1\n", nothing is added, even when a later line
  // breaks off at "x ".
  const Case cases[] = {
      {"bad value last on its line", {"2.5\n"}, 0, 6101, false},
      {"bad value followed by a blank", {"2.5 \n"}, 0, 6101, true},
      {"bad value followed by a comma", {"2.5,\n"}, 0, 6101, true},
      {"bad value followed by a slash", {"2.5/\n"}, 0, 6101, true},
      {"end of input", {}, 0, 6501, true},
      {"over-long typed line", {std::string(132, '1') + "\n"}, 0, 6407, true},
      {"end of input after a finished line", {"1\n"}, 2, 6501, false},
      {"bad value on a later line", {"1\n", "x \n"}, 2, 6103, false},
      {"quoted value closed before Enter", {"'1.5'\n"}, 1, 6504, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReaderConsole run(true, true);
    for (const std::string& read : c.reads) run.port().script_read(read);
    run.write_record(prompt);
    if (c.reals == 0) {
      run.read_integer();
    } else {
      run.read_reals(c.reals);
    }
    expect_failure(run, c.failure);
    EXPECT_EQ(run.port().output(),
              std::string(prompt) + "\r\n" + (c.line_end_after_report ? "\r\n" : ""));
  }
}

// The direct call to next() finds the script used up and fails outside a reader. The report must
// still say READ(CON), so the kind of the last statement has to outlive that statement.
TEST_F(ListReaderConsole, StatementIsRecordedAsAnInputStatement) {
  ReaderConsole run(true, true);
  run.port().script_read("1\n");
  run.write_record(prompt);
  run.read_integer();
  // A failure after it, before any other statement begins, names it.
  EXPECT_EQ(testing::exit_status_of([&] { run.console().input().next(); }), 1);
  EXPECT_EQ(run.port().error_output(), read_report(6501));
}

}  // namespace
}  // namespace kokbul
