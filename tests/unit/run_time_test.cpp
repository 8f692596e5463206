#include "runtime/run_time.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "runtime/floating_point.h"
#include "tests/support/console_in_memory.h"
#include "tests/support/exit_status.h"

namespace kokbul {
namespace {

using testing::ConsoleInMemory;
using testing::exit_status_of;

struct ReportCase {
  const char* name;
  int number;
  StatementKind kind;
  std::string expected;
};

void PrintTo(const ReportCase& report, std::ostream* out) { *out << report.name; }

class ReportFrame : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ReportFrame, IsWrittenToStandardErrorAndEndsWithStatusOne) {
  const ReportCase& report = GetParam();
  ConsoleInMemory memory(false, false);
  EXPECT_EQ(exit_status_of([&] {
              memory.run_time.fail_statement(static_cast<ErrorNumber>(report.number), report.kind);
            }),
            1);
  EXPECT_EQ(memory.port.error_output(), report.expected);
  EXPECT_EQ(memory.port.output(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReportFrame,
    ::testing::Values(
        ReportCase{"Read", 6101, StatementKind::read,
                   "\r\nrun-time error F6101: READ(CON)\r\n"
                   "- not a valid integer: expected digits with an optional sign\r\n"},
        ReportCase{"Write", 6422, StatementKind::write,
                   "\r\nrun-time error F6422: WRITE(CON)\r\n"
                   "- output not stored: device full or file size limit reached\r\n"},
        ReportCase{"Bare", 6700, StatementKind::bare,
                   "\r\nrun-time error F6700\r\n- not enough memory to start the console\r\n"},
        // An unknown number has no message: the unit line closes at once.
        ReportCase{"EmptyMessage", 6999, StatementKind::read,
                   "\r\nrun-time error F6999: READ(CON)\r\n\r\n"},
        // OPEN records no unit name, so none has been recorded yet.
        ReportCase{"OpenNamesNoUnit", 6501, StatementKind::open,
                   "\r\nrun-time error F6501: OPEN()\r\n"
                   "- end of input: more input was expected\r\n"},
        ReportCase{"Unnamed", 6501, StatementKind::unnamed,
                   "\r\nrun-time error F6501: (CON)\r\n"
                   "- end of input: more input was expected\r\n"},
        ReportCase{"Debug", 6501, StatementKind::debug,
                   "\r\nrun-time error F6501: $DEBUG\r\n"
                   "- end of input: more input was expected\r\n"},
        ReportCase{"Allocate", 6501, StatementKind::allocate,
                   "\r\nrun-time error F6501: ALLOCATE\r\n"
                   "- end of input: more input was expected\r\n"},
        ReportCase{"Deallocate", 6501, StatementKind::deallocate,
                   "\r\nrun-time error F6501: DEALLOCATE\r\n"
                   "- end of input: more input was expected\r\n"},
        ReportCase{"Beginthread", 6501, StatementKind::beginthread,
                   "\r\nrun-time error F6501: BEGINTHREAD\r\n"
                   "- end of input: more input was expected\r\n"}),
    [](const ::testing::TestParamInfo<ReportCase>& report) { return report.param.name; });

TEST(ReportFrame, EmptyMessageOfAKindThatEndsItsOwnLine) {
  ConsoleInMemory memory(false, false);
  EXPECT_EQ(
      exit_status_of([&] { memory.run_time.write_error_report(6101, "", StatementKind::math); }),
      1);
  EXPECT_EQ(memory.port.error_output(), "\r\nrun-time error M6101: MATH\r\n- \r\n");
}

TEST(ReportFrame, KindsEndingTheirOwnLineNeverShowARecordedUnit) {
  ConsoleInMemory memory(false, false);
  memory.run_time.record_unit_name(console_unit_name);
  EXPECT_EQ(exit_status_of([&] {
              memory.run_time.fail_statement(ErrorNumber::invalid_real, StatementKind::bare);
            }),
            1);
  EXPECT_EQ(memory.port.error_output(),
            "\r\nrun-time error F6103\r\n"
            "- not a valid real number: expected digits with an "
            "optional point and exponent\r\n");
}

struct FaultCase {
  double dividend;
  double divisor;
  std::string expected;
};

TEST(FloatingPointFault, DivisionEndsTheRunWithItsMathReport) {
  const FaultCase cases[] = {
      {1.0, 0.0, "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by zero\r\n"},
      {-0.0, 0.0, "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n"},
  };
  for (const FaultCase& fault : cases) {
    ConsoleInMemory memory(false, false);
    EXPECT_EQ(exit_status_of([&] {
                memory.run_time.arithmetic().checked_quotient(fault.dividend, fault.divisor);
              }),
              1);
    EXPECT_EQ(memory.port.error_output(), fault.expected);
  }
}

TEST(FloatingPointFault, StoringBeyondSinglePrecisionIsAnOverflow) {
  ConsoleInMemory memory(false, false);
  EXPECT_EQ(exit_status_of([&] { memory.run_time.arithmetic().store_single(1.0E38 / 1.0E-10); }),
            1);
  EXPECT_EQ(memory.port.error_output(),
            "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n");
}

TEST(FloatingPointFault, ValuesThatRoundIntoRangeOrUnderflowPassSilently) {
  ConsoleInMemory memory(false, false);
  const CheckedArithmetic& arithmetic = memory.run_time.arithmetic();
  // Just above the largest single, but rounding down to it.
  EXPECT_EQ(arithmetic.store_single(3.4028235677973362E38), 3.4028234663852886E38F);
  EXPECT_EQ(arithmetic.store_single(1.0E-50), 0.0F);
  EXPECT_EQ(arithmetic.store_single(1.0E-40), static_cast<float>(1.0E-40));
  EXPECT_EQ(memory.port.error_output(), "");
}

TEST(EndingSequence, WritesTheOwedLineEndToStandardOutput) {
  ConsoleInMemory memory(false, false);
  memory.write_record("x");
  EXPECT_EQ(exit_status_of([&] { memory.run_time.end_program(0); }), 0);
  EXPECT_EQ(memory.port.output(), "x\r\n");
}

TEST(EndingSequence, ReportAfterAnErrorKeepsTheOwedLineEndAfterIt) {
  ConsoleInMemory memory(false, false);
  memory.write_record("x");
  EXPECT_EQ(exit_status_of([&] {
              memory.run_time.fail_statement(ErrorNumber::end_of_input, StatementKind::read);
            }),
            1);
  EXPECT_EQ(memory.port.output(), "x\r\n");
  EXPECT_EQ(memory.port.error_output(),
            "\r\nrun-time error F6501: READ(CON)\r\n"
            "- end of input: more input was expected\r\n");
}

// However the run ends, what it did not use of a redirected record is left
// for the next reader of the input, once.
TEST(EndingSequence, LeavesTheUnusedInputForItsNextReader) {
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "after a report" : "a normal end");
    ConsoleInMemory memory(false, false);
    memory.port.script_read("12\nrest\n");
    ConsoleInput& input = memory.console.input();
    input.begin_statement();
    EXPECT_EQ(input.next(), '1');
    EXPECT_EQ(exit_status_of([&] {
                if (fails)
                  memory.run_time.fail_statement(ErrorNumber::read_failed, StatementKind::read);
                memory.run_time.end_program(0);
              }),
              fails ? 1 : 0);
    EXPECT_EQ(memory.port.given_back(), std::vector<std::size_t>{7});
  }
}

TEST(EndingSequence, ReportDuringTheEndingIsWrittenButNeitherEndsAgainNorChangesTheStatus) {
  ConsoleInMemory memory(false, false);
  RunTime& run_time = memory.run_time;
  memory.write_record("x");
  EXPECT_EQ(exit_status_of([&] { run_time.end_program(0); }), 0);
  ASSERT_TRUE(run_time.ending_in_progress());
  run_time.write_error_report(6104, "floating-point error: overflow",
                              StatementKind::math);  // returns
  // The failing ending step is given up, with the status chosen first.
  EXPECT_EQ(exit_status_of(
                [&] { run_time.fail_statement(ErrorNumber::device_full, StatementKind::write); }),
            0);
  EXPECT_EQ(memory.port.output(), "x\r\n");  // one line end only
  EXPECT_EQ(memory.port.error_output(),
            "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n"
            "\r\nrun-time error F6422: WRITE(CON)\r\n"
            "- output not stored: device full or file size limit reached\r\n");
}

}  // namespace
}  // namespace kokbul
