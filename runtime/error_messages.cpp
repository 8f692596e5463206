/*
 * Gives the text that RunTime::fail_statement puts in its report for an error number. The lookup
 * scans a constant table from the front, so the order of the entries does not matter, but of two
 * with the same number only the first would be found. The views returned point at string literals,
 * so they stay valid for the whole run and nothing is allocated, not even to report that memory
 * ran out.
 */
#include "runtime/error_messages.h"

#include <algorithm>
#include <array>

namespace kokbul {
namespace {

struct ErrorMessage {
  ErrorNumber number;
  std::string_view text;
};

// Each ErrorNumber except `none` has one entry. The size is written out and has to grow with the
// table: a further entry without it does not compile.
constexpr std::array<ErrorMessage, 16> error_messages = {{
    {ErrorNumber::integer_too_large,
     "integer too large: expected a whole number from -2147483648 to 2147483647"},
    {ErrorNumber::invalid_integer, "not a valid integer: expected digits with an optional sign"},
    {ErrorNumber::real_beyond_double_range,
     "real number beyond the double-precision range: expected a magnitude up to 3.4028234E38"},
    {ErrorNumber::invalid_real,
     "not a valid real number: expected digits with an optional point and exponent"},
    {ErrorNumber::real_beyond_single_range,
     "real number beyond the single-precision range: expected a magnitude up to 3.4028234E38"},
    {ErrorNumber::second_radix_mark, "second radix mark # in an integer: expected radix#digits"},
    {ErrorNumber::radix_out_of_range, "radix out of range: expected a radix from 2 to 36 before #"},
    {ErrorNumber::typed_line_too_long,
     "typed line too long: a line holds at most 132 bytes with its line end"},
    {ErrorNumber::write_refused, "output refused: access denied or the file is locked"},
    {ErrorNumber::device_full, "output not stored: device full or file size limit reached"},
    {ErrorNumber::read_failed, "standard input cannot be read: the read failed"},
    {ErrorNumber::end_of_input, "end of input: more input was expected"},
    {ErrorNumber::repeat_count_below_one,
     "repeat count below 1: expected a count of at least 1 before *"},
    {ErrorNumber::second_repeat_count,
     "second repeat count in one value: expected one count before *"},
    {ErrorNumber::quoted_value_for_number,
     "quoted or parenthesized value: expected a plain number"},
    {ErrorNumber::no_memory_for_console, "not enough memory to start the console"},
}};

}  // namespace

std::string_view error_message(ErrorNumber number) {
  const auto* found =
      std::find_if(error_messages.begin(), error_messages.end(),
                   [number](const ErrorMessage& entry) { return entry.number == number; });
  // On an empty message write_error_report leaves out the "- " that would introduce it.
  return found == error_messages.end() ? std::string_view() : found->text;
}

}  // namespace kokbul
