#pragma once

#include "platform/console_port.h"

namespace kokbul {

// The number of every run-time error a console statement can raise; the
// report shows it in four digits. `none` stands for "no failure" in results
// that may carry one.
enum class ErrorNumber : int {
  none = 0,
  integer_too_large = 6100,
  invalid_integer = 6101,
  real_beyond_double_range = 6102,
  invalid_real = 6103,
  real_beyond_single_range = 6104,
  second_radix_mark = 6302,
  radix_out_of_range = 6303,
  typed_line_too_long = 6407,
  write_refused = 6421,
  device_full = 6422,
  read_failed = 6500,
  end_of_input = 6501,
  repeat_count_below_one = 6502,
  second_repeat_count = 6503,
  quoted_value_for_number = 6504,
  no_memory_for_console = 6700,
};

constexpr int report_number(ErrorNumber number) { return static_cast<int>(number); }

// The output failures a user must hear of, wherever the write was made: the
// output could not be stored. Every other outcome counts as written.
constexpr ErrorNumber reported_write_failure(WriteOutcome outcome) {
  switch (outcome) {
    case WriteOutcome::device_full:
      return ErrorNumber::device_full;
    case WriteOutcome::access_denied:
      return ErrorNumber::write_refused;
    case WriteOutcome::written:
    case WriteOutcome::ignored_failure:
      break;
  }
  return ErrorNumber::none;
}

}  // namespace kokbul
