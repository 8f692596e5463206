#include "console_io/list_reader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "console_io/console_record.h"
#include "conversions/number_conversions.h"

namespace kokbul {
namespace {

constexpr char blank = ' ';
constexpr char tab = '\t';
constexpr char comma = ',';
constexpr char slash = '/';
constexpr char apostrophe = '\'';
constexpr char quotation_mark = '"';

// The characters that mean the same in every value that is not quoted:
// each one only adds itself to the value. Blanks, tabs, line ends,
// commas, slashes, parentheses, quotes and the repeat mark may separate,
// open or end a value instead.
constexpr std::array<bool, 256> ordinary_characters() {
  std::array<bool, 256> table{};
  table.fill(true);
  for (const char special : {blank, tab, carriage_return, line_feed, comma, slash, apostrophe,
                             quotation_mark, '(', ')', '*'}) {
    table[static_cast<unsigned char>(special)] = false;
  }
  return table;
}
constexpr std::array<bool, 256> ordinary = ordinary_characters();
// The special characters all come before the digits.
constexpr unsigned char all_ordinary_from = '0';
static_assert([] {
  for (unsigned byte = all_ordinary_from; byte < ordinary.size(); ++byte) {
    if (!ordinary[byte]) return false;
  }
  return true;
}());

}  // namespace

IntegerForTarget integer_for_target(std::string_view text) {
  const ScannedInteger scanned = NumberScanner::scan_integer(text);
  return {scanned.value, scan_failure_report(scanned.failure)};
}

RealForTarget real_for_target(std::string_view text) {
  const ScannedReal scanned = NumberScanner::scan_real(text);
  if (scanned.overflow) return {0.0F, ErrorNumber::real_beyond_double_range};
  if (scanned.left_over) return {0.0F, ErrorNumber::invalid_real};
  const NarrowedReal narrowed = NumberScanner::narrow_to_single(scanned.value);
  return {narrowed.value, scan_failure_report(narrowed.failure)};
}

void ListReader::begin_statement() {
  input_.begin_statement();
  last_separator_ = comma;
  repeat_left_ = 0;
}

void ListReader::read_integer(std::int32_t& target) {
  const std::optional<std::string_view> text = next_value_text(ErrorNumber::invalid_integer);
  if (!text) return;
  const IntegerForTarget scanned = integer_for_target(*text);
  if (scanned.failure != ErrorNumber::none) fail(scanned.failure);
  target = scanned.value;
}

void ListReader::read_real(float& target) {
  const std::optional<std::string_view> text = next_value_text(ErrorNumber::invalid_real);
  if (!text) return;
  const RealForTarget scanned = real_for_target(*text);
  if (scanned.failure != ErrorNumber::none) fail(scanned.failure);
  target = scanned.value;
}

void ListReader::end_statement() {
  // Whatever was typed after the last value needed is discarded, so the
  // next statement starts on a fresh line.
  if (!line_finished_) input_.finish_line();
}

bool ListReader::values_left_unread() const {
  if (repeat_left_ > 0) return true;
  if (line_finished_) return false;
  constexpr std::string_view separators{" \t,/\r\n"};
  return input_.rest_of_record().find_first_not_of(separators) != std::string_view::npos;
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
    const char character = input_.next();
    Step step = Step::go_on;
    if (character == carriage_return || character == line_feed) {
      step = scan_line_end(character);
    } else if (mode_ == Mode::quoted) {
      step = scan_quoted(character);
    } else {
      step = scan_plain(character);
    }
    if (step == Step::value_ended) return;
  }
}

ListReader::Step ListReader::scan_line_end(char character) {
  input_.finish_line_at(character);
  if (mode_ == Mode::quoted) {
    // A quoted value goes on in the next line, without its first character.
    input_.next();
    return Step::go_on;
  }
  return scan_blank(true);
}

ListReader::Step ListReader::scan_blank(bool at_line_end) {
  // Leading blanks, blank lines and blanks inside parentheses; the blanks
  // after an ignored one are ignored alike.
  if ((value_length_ == 0 && !repeat_given_) || mode_ == Mode::parenthesized) {
    input_.skip_blanks();
    return Step::go_on;
  }
  last_separator_ = blank;
  line_finished_ = at_line_end;
  return Step::value_ended;
}

ListReader::Step ListReader::scan_plain(char character) {
  switch (character) {
    case blank:
    case tab:
      return scan_blank(false);
    case '(':
      if (value_length_ != 0) break;
      mode_ = Mode::parenthesized;
      return Step::go_on;
    case ')':
      if (mode_ != Mode::parenthesized) break;
      last_separator_ = blank;
      return Step::value_ended;
    case apostrophe:
    case quotation_mark:
      if (value_length_ != 0) break;
      mode_ = Mode::quoted;
      quote_ = character;
      return Step::go_on;
    case '*':
      if (repeat_given_) fail(ErrorNumber::second_repeat_count);
      take_repeat_count();
      return Step::go_on;
    case comma:
      // Blanks on either side of a comma make one separator with it.
      if (value_length_ == 0 && last_separator_ == blank && !repeat_given_) {
        last_separator_ = comma;
        return Step::go_on;
      }
      if (mode_ == Mode::parenthesized) break;
      last_separator_ = comma;
      return Step::value_ended;
    case slash:
      last_separator_ = slash;
      return Step::value_ended;
    default:
      append_ordinary_run(character);
      return Step::go_on;
  }
  append(character);
  return Step::go_on;
}

ListReader::Step ListReader::scan_quoted(char character) {
  if (character != quote_) {
    append_quoted(character);
    return Step::go_on;
  }
  const char after_quote = input_.next();
  if (after_quote == quote_) {
    // Two quotes in a row stand for one.
    append_quoted(quote_);
    return Step::go_on;
  }
  // Whatever follows the closing quote separates the value; a line feed
  // is left for the next value, so its line is not finished yet.
  if (after_quote == line_feed) input_.put_back();
  last_separator_ = after_quote;
  return Step::value_ended;
}

void ListReader::take_repeat_count() {
  if (over_long()) fail(ErrorNumber::invalid_integer);
  const ScannedInteger count = NumberScanner::scan_integer(value());
  if (count.failure != ScanFailure::none) fail(scan_failure_report(count.failure));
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

void ListReader::append_ordinary_run(char first) {
  append(first);
  const std::string_view run = input_.take_while(
      [](char byte) { return ordinary[static_cast<unsigned char>(byte)]; }, all_ordinary_from);
  if (run.empty()) return;
  // Beyond the work area the characters are only counted, and the count
  // stops one past the capacity.
  if (value_length_ < value_capacity) {
    const auto room = static_cast<std::size_t>(value_capacity - value_length_);
    std::memcpy(value_text_.data() + value_length_, run.data(), std::min(room, run.size()));
  }
  value_length_ =
      std::min(value_length_ + static_cast<std::int32_t>(run.size()), value_capacity + 1);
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

}  // namespace kokbul
