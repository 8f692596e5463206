#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kokbul {

// Every report the program can write, by name. `none` stands for "no
// failure" in results that may carry one; every other name has its row in
// report_table, at its own place.
enum class ErrorNumber : std::uint8_t {
  none,
  integer_too_large,
  invalid_integer,
  real_beyond_double_range,
  invalid_real,
  real_beyond_single_range,
  second_radix_mark,
  radix_out_of_range,
  typed_line_too_long,
  write_refused,
  device_full,
  read_failed,
  end_of_input,
  repeat_count_below_one,
  second_repeat_count,
  quoted_value_for_number,
  no_memory_for_console,
  invalid_operation,
  division_by_zero,
  overflow,
};

// What raises a report, which settles what its frame names: the console's
// input and output name the statement in progress and the console, the
// start-up names nothing, and the arithmetic's faults are MATH reports,
// whose letter is M.
enum class ReportSource : std::uint8_t { console_input, console_output, start_up, arithmetic };

struct Report {
  ErrorNumber error;
  ReportSource source;
  int number;  // shown in four digits, after the letter
  std::string_view message;
};

inline constexpr auto report_table = std::to_array<Report>({
    {ErrorNumber::integer_too_large, ReportSource::console_input, 6100,
     "integer too large: expected a whole number from -2147483648 to 2147483647"},
    {ErrorNumber::invalid_integer, ReportSource::console_input, 6101,
     "not a valid integer: expected digits with an optional sign"},
    {ErrorNumber::real_beyond_double_range, ReportSource::console_input, 6102,
     "real number beyond the double-precision range: expected a magnitude up to 3.4028234E38"},
    {ErrorNumber::invalid_real, ReportSource::console_input, 6103,
     "not a valid real number: expected digits with an optional point and exponent"},
    {ErrorNumber::real_beyond_single_range, ReportSource::console_input, 6104,
     "real number beyond the single-precision range: expected a magnitude up to 3.4028234E38"},
    {ErrorNumber::second_radix_mark, ReportSource::console_input, 6302,
     "second radix mark # in an integer: expected radix#digits"},
    {ErrorNumber::radix_out_of_range, ReportSource::console_input, 6303,
     "radix out of range: expected a radix from 2 to 36 before #"},
    {ErrorNumber::typed_line_too_long, ReportSource::console_input, 6407,
     "typed line too long: a line holds at most 132 bytes with its line end"},
    {ErrorNumber::write_refused, ReportSource::console_output, 6421,
     "output refused: access denied or the file is locked"},
    {ErrorNumber::device_full, ReportSource::console_output, 6422,
     "output not stored: device full or file size limit reached"},
    {ErrorNumber::read_failed, ReportSource::console_input, 6500,
     "standard input cannot be read: the read failed"},
    {ErrorNumber::end_of_input, ReportSource::console_input, 6501,
     "end of input: more input was expected"},
    {ErrorNumber::repeat_count_below_one, ReportSource::console_input, 6502,
     "repeat count below 1: expected a count of at least 1 before *"},
    {ErrorNumber::second_repeat_count, ReportSource::console_input, 6503,
     "second repeat count in one value: expected one count before *"},
    {ErrorNumber::quoted_value_for_number, ReportSource::console_input, 6504,
     "quoted or parenthesized value: expected a plain number"},
    {ErrorNumber::no_memory_for_console, ReportSource::start_up, 6700,
     "not enough memory to start the console"},
    {ErrorNumber::invalid_operation, ReportSource::arithmetic, 6101,
     "floating-point error: invalid"},
    {ErrorNumber::division_by_zero, ReportSource::arithmetic, 6103,
     "floating-point error: divide by zero"},
    {ErrorNumber::overflow, ReportSource::arithmetic, 6104, "floating-point error: overflow"},
});

// The row of `error`, which is not `none`.
constexpr const Report& report_of(ErrorNumber error) {
  return report_table[static_cast<std::size_t>(error) - 1];
}

// Each row stands at its name's place, so that a report is found without a
// search; a row out of place, or a name in the middle without its row,
// does not build.
static_assert([] {
  std::size_t place = 1;
  for (const Report& report : report_table) {
    if (static_cast<std::size_t>(report.error) != place++) return false;
  }
  return true;
}());
// Every report has its message: the frame always gives it a line.
static_assert([] {
  for (const Report& report : report_table) {
    if (report.message.empty()) return false;
  }
  return true;
}());
// The last name is the last row's: a name added after it needs its row.
static_assert(report_table.back().error == ErrorNumber::overflow);

}  // namespace kokbul
