#include "console_io/list_reader.h"

#include <algorithm>

#include "console_io/input_records.h"
#include "conversions/number_conversions.h"

namespace kokbul {
namespace {

constexpr char blank = ' ';
constexpr char tab = '\t';
constexpr char comma = ',';
constexpr char slash = '/';
constexpr char apostrophe = '\'';
constexpr char quotation_mark = '"';
constexpr char carriage_return = '\r';
constexpr char line_feed = '\n';

// The report of this statement for a value the scanner refused.
constexpr ErrorNumber report_for(ScanFailure failure) {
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

}  // namespace

void ListReader::begin_statement() {
  run_time_.begin_console_statement(StatementKind::read);
  last_separator_ = comma;
  repeat_left_ = 0;
  // The prompt's line is ended, so the user types on the line below it.
  // The owed line end stays owed until a typed line has been finished.
  if (console_.shared() && console_.output().output_line_open) {
    console_.write_owed_line_end();
    console_.input().last = -1;
  }
}

void ListReader::read_integer(std::int32_t& target) {
  const std::optional<std::string_view> text = next_value_text(ErrorNumber::invalid_integer);
  if (!text) return;
  const ScannedInteger scanned = NumberScanner::scan_integer(*text);
  if (scanned.failure != ScanFailure::none) fail(report_for(scanned.failure));
  target = scanned.value;
}

void ListReader::read_real(float& target) {
  const std::optional<std::string_view> text = next_value_text(ErrorNumber::invalid_real);
  if (!text) return;
  const ScannedReal scanned = NumberScanner::scan_real(*text);
  // A number beyond the double range fails first, then characters left over
  // (or no number at all), then a value outside the single-precision range.
  if (scanned.overflow) fail(ErrorNumber::real_beyond_double_range);
  if (scanned.left_over) fail(ErrorNumber::invalid_real);
  const NarrowedReal narrowed = NumberScanner::narrow_to_single(scanned.value);
  if (narrowed.failure != ScanFailure::none) fail(report_for(narrowed.failure));
  target = narrowed.value;
}

void ListReader::end_statement() {
  // Whatever was typed after the last value needed is discarded, so the
  // next statement starts on a fresh line.
  if (!line_finished_) finish_line();
}

std::optional<std::string_view> ListReader::next_value_text(ErrorNumber over_long_failure) {
  if (skipped_by_slash()) return std::nullopt;
  take_value();
  if (value_length_ == 0) return std::nullopt;
  if (mode_ != Mode::plain) fail(ErrorNumber::quoted_value_for_number);
  if (over_long()) fail(over_long_failure);
  return value();
}

bool ListReader::skipped_by_slash() const { return last_separator_ == slash && repeat_left_ == 0; }

void ListReader::take_value() {
  if (repeat_left_ > 0) {
    --repeat_left_;
    return;
  }
  scan_value();
}

void ListReader::scan_value() {
  value_length_ = 0;
  mode_ = Mode::plain;
  repeat_given_ = false;
  line_finished_ = false;
  for (;;) {
    char character = next_character();
    bool at_line_end = false;
    if (character == carriage_return || character == line_feed) {
      put_back();
      finish_line();
      if (mode_ == Mode::quoted) {
        // A quoted value goes on in the next line, without its first character.
        next_character();
        continue;
      }
      character = blank;
      at_line_end = true;
    } else if (mode_ == Mode::quoted) {
      if (scan_quoted(character)) return;
      continue;
    }

    switch (character) {
      case blank:
      case tab:
        // Leading blanks, blank lines and blanks inside parentheses; the
        // blanks after an ignored one are ignored alike.
        if ((value_length_ == 0 && !repeat_given_) || mode_ == Mode::parenthesized) {
          skip_input_blanks(console_);
          continue;
        }
        last_separator_ = blank;
        line_finished_ = at_line_end;
        return;
      case '(':
        if (value_length_ == 0) {
          mode_ = Mode::parenthesized;
          continue;
        }
        break;
      case ')':
        if (mode_ == Mode::parenthesized) {
          last_separator_ = blank;
          return;
        }
        break;
      case apostrophe:
      case quotation_mark:
        if (value_length_ == 0) {
          mode_ = Mode::quoted;
          quote_ = character;
          continue;
        }
        break;
      case '*':
        if (repeat_given_) fail(ErrorNumber::second_repeat_count);
        take_repeat_count();
        continue;
      case comma:
        // Blanks on either side of a comma make one separator with it.
        if (value_length_ == 0 && last_separator_ == blank && !repeat_given_) {
          last_separator_ = comma;
          continue;
        }
        if (mode_ != Mode::parenthesized) {
          last_separator_ = comma;
          return;
        }
        break;
      case slash:
        last_separator_ = slash;
        return;
      default:
        break;
    }
    append(character);
  }
}

bool ListReader::scan_quoted(char character) {
  if (character != quote_) {
    append_quoted(character);
    return false;
  }
  const char after_quote = next_character();
  if (after_quote == quote_) {
    // Two quotes in a row stand for one.
    append_quoted(quote_);
    return false;
  }
  // Whatever follows the closing quote separates the value; a line feed
  // is left for the next value, so its line is not finished yet.
  if (after_quote == line_feed) put_back();
  last_separator_ = after_quote;
  return true;
}

void ListReader::take_repeat_count() {
  if (over_long()) fail(ErrorNumber::invalid_integer);
  const ScannedInteger count = NumberScanner::scan_integer(value());
  if (count.failure != ScanFailure::none) fail(report_for(count.failure));
  if (count.value < 1) fail(ErrorNumber::repeat_count_below_one);
  repeat_left_ = static_cast<std::uint32_t>(count.value) - 1;
  repeat_given_ = true;
  value_length_ = 0;
}

void ListReader::append(char character) {
  if (value_length_ < value_capacity)
    value_text_[static_cast<std::size_t>(value_length_)] = character;
  if (value_length_ <= value_capacity) ++value_length_;
}

void ListReader::append_quoted(char character) {
  if (value_length_ < quoted_capacity) {
    value_text_[static_cast<std::size_t>(value_length_++)] = character;
  }
}

std::string_view ListReader::value() {
  // The count goes one past the work area for an over-long value; only the
  // characters kept are handed out, so the zero byte always has its room.
  const auto kept = static_cast<std::size_t>(std::min(value_length_, value_capacity));
  value_text_[kept] = '\0';
  return {value_text_.data(), kept};
}

char ListReader::next_character() {
  return next_input_character(console_, run_time_, StatementKind::read);
}

void ListReader::put_back() { put_back_input_character(console_); }

void ListReader::finish_line() { finish_input_line(console_, run_time_, StatementKind::read); }

void ListReader::fail(ErrorNumber number) {
  run_time_.raise_runtime_error(number, StatementKind::read);
}

}  // namespace kokbul
