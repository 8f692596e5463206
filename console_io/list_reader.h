#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "console_io/console_input.h"
#include "conversions/number_conversions.h"
#include "runtime/statement_handler.h"

namespace kokbul {

// The report an input statement makes of a value the scanner refused;
// `none` for a value it took.
constexpr ErrorNumber scan_failure_report(ScanFailure failure) {
  switch (failure) {
    case ScanFailure::integer_too_large:
      return ErrorNumber::integer_too_large;
    case ScanFailure::invalid_integer:
      return ErrorNumber::invalid_integer;
    case ScanFailure::second_radix_mark:
      return ErrorNumber::second_radix_mark;
    case ScanFailure::radix_out_of_range:
      return ErrorNumber::radix_out_of_range;
    case ScanFailure::beyond_single_range:
      return ErrorNumber::real_beyond_single_range;
    case ScanFailure::none:
      break;
  }
  return ErrorNumber::none;
}

// What a target gets from the text of a value that fits the work area: its
// value, or the report it fails with.
struct IntegerForTarget {
  std::int32_t value = 0;
  ErrorNumber failure = ErrorNumber::none;
};
struct RealForTarget {
  float value = 0.0F;
  ErrorNumber failure = ErrorNumber::none;
};
IntegerForTarget integer_for_target(std::string_view text);
// A number beyond the double range fails first, then characters left over
// (or no number at all), then a value outside the single-precision range.
RealForTarget real_for_target(std::string_view text);

// One free-form input statement on the console: values separated by blanks,
// tabs, commas or line ends, with null values, repeat counts and a slash,
// assigned to the targets as they are handed over. Every failure ends the
// program through a READ report.
class ListReader {
 public:
  explicit ListReader(ConsoleInput& input) : input_(input) {}

  void begin_statement();
  void read_integer(std::int32_t& target);
  void read_real(float& target);
  void end_statement();

  // Whether values beyond the statement's targets are there to be thrown
  // away by end_statement: copies of a repeated value not yet handed over,
  // or anything but separators after the last value in its line. Reads
  // nothing.
  bool values_left_unread() const;

  // The work area holds 259 characters and a terminating zero byte; a
  // longer value fails as no number of its target's type.
  static constexpr std::int32_t value_text_bytes = 260;
  static constexpr std::int32_t value_capacity = value_text_bytes - 1;

 private:
  enum class Mode { plain, parenthesized, quoted };
  // A quoted value keeps no more characters than this system's targets hold.
  static constexpr std::int32_t quoted_capacity = 4;

  // The opening every target shares: the text of the next value, or none
  // when the target is left as it is (after a slash, or for a null value).
  // A quoted or parenthesized value fails here, and so does a value too
  // long for the work area, with `over_long_failure`: the text handed out
  // always fits.
  std::optional<std::string_view> next_value_text(ErrorNumber over_long_failure);
  // True when the next target is left as it is: after a slash, once the
  // copies of a repeated value have been delivered.
  bool skipped_by_slash() const;
  // Fills `value_text` with the next value, or leaves it as it is for the
  // next copy of a repeated value.
  void take_value();
  void scan_value();

  // What one character did to the value being scanned.
  enum class Step { go_on, value_ended };
  // A carriage return or line feed.
  Step scan_line_end(char character);
  // A character of a value that is not quoted.
  Step scan_plain(char character);
  // A blank, a tab, or a line end taken as one.
  Step scan_blank(bool at_line_end);
  // A character of a quoted value.
  Step scan_quoted(char character);
  void take_repeat_count();
  void append(char character);
  // The characters that follow `first` in the current record and are
  // ordinary in any value, taken in one go.
  void append_ordinary_run(char first);
  void append_quoted(char character);
  bool over_long() const { return value_length_ > value_capacity; }
  // The value's text as the work area keeps it, zero-terminated there.
  std::string_view value();

  [[noreturn]] void fail(ErrorNumber number) { input_.fail(number); }

  ConsoleInput& input_;
  char last_separator_ = ',';
  std::uint32_t repeat_left_ = 0;
  bool repeat_given_ = false;
  std::array<char, value_text_bytes> value_text_{};
  // Characters of the value; beyond the work area they are counted but not
  // kept, and the count stops one past the capacity, which is all that
  // matters about them.
  std::int32_t value_length_ = 0;
  Mode mode_ = Mode::plain;
  char quote_ = '\'';
  bool line_finished_ = false;
};

}  // namespace kokbul
