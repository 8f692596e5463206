#include "runtime/error_messages.h"

#include <algorithm>
#include <array>

namespace kokbul {
namespace {

struct ErrorMessage {
  ErrorNumber number;
  std::string_view text;
};

constexpr std::array<ErrorMessage, 16> error_messages = {{
    {ErrorNumber::integer_too_large, "integer value too large"},
    {ErrorNumber::invalid_integer, "invalid integer"},
    {ErrorNumber::real_beyond_double_range, "real value beyond the double-precision range"},
    {ErrorNumber::invalid_real, "invalid real"},
    {ErrorNumber::real_beyond_single_range, "real value outside the single-precision range"},
    {ErrorNumber::second_radix_mark, "second radix mark in an integer"},
    {ErrorNumber::radix_out_of_range, "radix outside 2 to 36"},
    {ErrorNumber::typed_line_too_long, "typed line too long"},
    {ErrorNumber::write_refused, "write refused by the system"},
    {ErrorNumber::device_full, "no space left on device"},
    {ErrorNumber::read_failed, "standard input cannot be read"},
    {ErrorNumber::end_of_input, "end of input"},
    {ErrorNumber::repeat_count_below_one, "repeat count less than 1"},
    {ErrorNumber::second_repeat_count, "second repeat count for one value"},
    {ErrorNumber::quoted_value_for_number, "quoted or parenthesized value for a number"},
    {ErrorNumber::no_memory_for_console, "not enough memory for the console"},
}};

}  // namespace

std::string_view error_message(ErrorNumber number) {
  const auto* found = std::find_if(error_messages.begin(), error_messages.end(),
                                   [number](const ErrorMessage& entry) { return entry.number == number; });
  return found == error_messages.end() ? std::string_view() : found->text;
}

}  // namespace kokbul
