/*
 * Checks how a run ends: the report on standard error, the line end still owed to standard output,
 * the input given back and the exit status. A case drives the RunTime of a ConsoleInMemory and
 * then reads what its port recorded. Calls that may end the run go through exit_status_of, which
 * gives the status, or nullopt when the call returned normally. The RunTime remembers that an
 * ending has begun, so cases that need a first ending build a new ConsoleInMemory.
 */
#include "runtime/run_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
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

// A failure raised through the door, after `begun` (if any) began.
struct ReportCase {
  // Also becomes the name of the generated test, so it must be unique and hold only letters,
  // digits and underscores.
  const char* name;
  std::optional<StatementKind> begun;
  ErrorNumber error;
  std::string expected;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ReportCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const ReportCase& report, std::ostream* out) { *out << report.name; }

class ReportFrame : public ::testing::TestWithParam<ReportCase> {};

TEST_P(ReportFrame, IsWrittenToStandardErrorAndEndsWithStatusOne) {
  const ReportCase& report = GetParam();
  ConsoleInMemory memory(false, false);
  if (report.begun) memory.run_time.begin_statement(*report.begun);
  EXPECT_EQ(exit_status_of([&] { memory.run_time.raise_runtime_error(report.error); }), 1);
  EXPECT_EQ(memory.port.error_output(), report.expected);
  // Nothing was written before the failure, so no line end is owed, and the report's own leading
  // line end belongs to standard error.
  EXPECT_EQ(memory.port.output(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ReportFrame,
    ::testing::Values(
        ReportCase{"Read", StatementKind::read, ErrorNumber::invalid_integer,
                   "\r\nrun-time error F6101: READ(CON)\r\n"
                   "- not a valid integer: expected digits with an optional sign\r\n"},
        // An input failure names the statement in progress, whichever it is:
        // the closing pause reads after an output statement.
        ReportCase{"InputAfterWrite", StatementKind::write, ErrorNumber::end_of_input,
                   "\r\nrun-time error F6501: WRITE(CON)\r\n"
                   "- end of input: more input was expected\r\n"},
        // Output that could not be stored is a WRITE wherever it was written.
        ReportCase{"OutputDuringRead", StatementKind::read, ErrorNumber::device_full,
                   "\r\nrun-time error F6422: WRITE(CON)\r\n"
                   "- output not stored: device full or file size limit reached\r\n"},
        // Before any statement a failure belongs to none, and names no
        // console though one is there.
        ReportCase{"InputBeforeAnyStatement", std::nullopt, ErrorNumber::invalid_real,
                   "\r\nrun-time error F6103\r\n"
                   "- not a valid real number: expected digits with an optional point and "
                   "exponent\r\n"},
        ReportCase{"StartUp", StatementKind::read, ErrorNumber::no_memory_for_console,
                   "\r\nrun-time error F6700\r\n- not enough memory to start the console\r\n"}),
    [](const ::testing::TestParamInfo<ReportCase>& report) { return report.param.name; });

// A plain test beside the parameterized ones: those are registered under Kinds/ReportFrame, so the
// shared name does not clash. The error output is compared whole at the end, which also proves
// that the first two outcomes wrote nothing. No statement was begun, yet the refused write is
// reported as WRITE(CON).
TEST(ReportFrame, WritesThatCountAsWrittenReportNothing) {
  ConsoleInMemory memory(false, false);
  memory.run_time.judge_write(WriteOutcome::written);
  memory.run_time.judge_write(WriteOutcome::ignored_failure);
  EXPECT_EQ(exit_status_of([&] { memory.run_time.judge_write(WriteOutcome::access_denied); }), 1);
  EXPECT_EQ(memory.port.error_output(),
            "\r\nrun-time error F6421: WRITE(CON)\r\n"
            "- output refused: access denied or the file is locked\r\n");
}

struct FaultCase {
  double dividend;
  double divisor;
  std::string expected;
};

TEST(FloatingPointFault, DivisionEndsTheRunWithItsMathReport) {
  // A nonzero number over zero is a division by zero, while zero over zero has no defined result
  // and is invalid, with a number of its own.
  const FaultCase cases[] = {
      {1.0, 0.0, "\r\nrun-time error M6103: MATH\r\n- floating-point error: divide by zero\r\n"},
      {-0.0, 0.0, "\r\nrun-time error M6101: MATH\r\n- floating-point error: invalid\r\n"},
  };
  for (const FaultCase& fault : cases) {
    // Each fault needs a run that has not ended yet: a fault during an ending only reports and
    // returns, and would give no status 1.
    ConsoleInMemory memory(false, false);
    // A statement in progress does not change what a fault names.
    memory.run_time.begin_statement(StatementKind::read);
    EXPECT_EQ(exit_status_of([&] {
                memory.run_time.arithmetic().checked_quotient(fault.dividend, fault.divisor);
              }),
              1);
    EXPECT_EQ(memory.port.error_output(), fault.expected);
  }
}

TEST(FloatingPointFault, StoringBeyondSinglePrecisionIsAnOverflow) {
  ConsoleInMemory memory(false, false);
  // The quotient, 1.0E48, is an ordinary double; only storing it as a single, whose largest value
  // is about 3.4E38, overflows.
  EXPECT_EQ(exit_status_of([&] { memory.run_time.arithmetic().store_single(1.0E38 / 1.0E-10); }),
            1);
  EXPECT_EQ(memory.port.error_output(),
            "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n");
}

TEST(FloatingPointFault, ValuesThatRoundIntoRangeOrUnderflowPassSilently) {
  ConsoleInMemory memory(false, false);
  // The overflow check has to judge the rounded result. The first value lies above the largest
  // single but just under the midpoint to 2^128, about 3.4028235677973366E38, so it rounds down
  // and is no fault; comparing the double with the largest single would refuse it.
  const CheckedArithmetic& arithmetic = memory.run_time.arithmetic();
  // Just above the largest single, but rounding down to it.
  EXPECT_EQ(arithmetic.store_single(3.4028235677973362E38), 3.4028234663852886E38F);
  // 1.0E-50 is far below half the smallest subnormal, about 1.4E-45, and becomes zero; 1.0E-40 is
  // kept as a subnormal.
  EXPECT_EQ(arithmetic.store_single(1.0E-50), 0.0F);
  EXPECT_EQ(arithmetic.store_single(1.0E-40), static_cast<float>(1.0E-40));
  EXPECT_EQ(memory.port.error_output(), "");
}

// write_record leaves the line end after x owed, and end_program pays it.
TEST(EndingSequence, WritesTheOwedLineEndToStandardOutput) {
  ConsoleInMemory memory(false, false);
  memory.write_record("x");
  EXPECT_EQ(exit_status_of([&] { memory.run_time.end_program(0); }), 0);
  EXPECT_EQ(memory.port.output(), "x\r\n");
}

// The port records the two streams separately, so this shows what each receives, not the order
// between them.
TEST(EndingSequence, ReportAfterAnErrorKeepsTheOwedLineEndAfterIt) {
  ConsoleInMemory memory(false, false);
  memory.write_record("x");
  memory.run_time.begin_statement(StatementKind::read);
  EXPECT_EQ(exit_status_of([&] { memory.run_time.raise_runtime_error(ErrorNumber::end_of_input); }),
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
                // When the case fails, raising the error already ends the run with status 1 and
                // end_program is not reached; otherwise end_program gives status 0.
                if (fails) memory.run_time.raise_runtime_error(ErrorNumber::read_failed);
                memory.run_time.end_program(0);
              }),
              fails ? 1 : 0);
    // The script holds 8 characters and one was taken, so 7 go back: the rest of the first line as
    // well as the second. A single entry means they were given back once.
    EXPECT_EQ(memory.port.given_back(), std::vector<std::size_t>{7});
  }
}

// The order of the calls matters: the first ending fixes status 0 and pays the line end, and both
// later failures meet a RunTime that is already ending. device_full would end a fresh run with
// status 1; here the status stays 0.
TEST(EndingSequence, ReportDuringTheEndingIsWrittenButNeitherEndsAgainNorChangesTheStatus) {
  ConsoleInMemory memory(false, false);
  RunTime& run_time = memory.run_time;
  memory.write_record("x");
  EXPECT_EQ(exit_status_of([&] { run_time.end_program(0); }), 0);
  // A fault while the ending runs is reported, and the faulting operation
  // goes on with its default result.
  EXPECT_EQ(exit_status_of([&] { run_time.arithmetic().store_single(1.0E38 / 1.0E-10); }),
            std::nullopt);
  // The failing ending step is given up, with the status chosen first.
  EXPECT_EQ(exit_status_of([&] { run_time.judge_write(WriteOutcome::device_full); }), 0);
  EXPECT_EQ(memory.port.output(), "x\r\n");  // one line end only
  EXPECT_EQ(memory.port.error_output(),
            "\r\nrun-time error M6104: MATH\r\n- floating-point error: overflow\r\n"
            "\r\nrun-time error F6422: WRITE(CON)\r\n"
            "- output not stored: device full or file size limit reached\r\n");
}

TEST(ReportTable, EveryReportHasItsOwnLetterAndNumber) {
  for (const Report& report : report_table) {
    // Arithmetic reports print the letter M and the others F, so a number may appear once under
    // each letter, as F6101 and M6101 do. A report matches itself, hence the expected count of 1.
    const auto same_code = [&report](const Report& other) {
      return other.number == report.number && (other.source == ReportSource::arithmetic) ==
                                                  (report.source == ReportSource::arithmetic);
    };
    EXPECT_EQ(std::count_if(report_table.begin(), report_table.end(), same_code), 1)
        << report.number;
    EXPECT_GE(report.number, 6000);
    EXPECT_LE(report.number, 6999);
  }
}

}  // namespace
}  // namespace kokbul
