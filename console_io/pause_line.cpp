#include "console_io/pause_line.h"

#include <algorithm>
#include <cstring>

#include "console_io/input_records.h"

namespace kokbul {
namespace {

constexpr char carriage_return = '\r';
constexpr char line_feed = '\n';

bool is_blank(char character) { return character == ' ' || character == '\t'; }

PauseLine read_typed_line(Console& console) {
  PauseLine line(PauseLine::typed_limit);
  std::array<char, PauseLine::redirected_limit> typed{};
  const long count = console.port().read_input(typed.data(), typed.size());
  if (count <= 0) return line;
  const char* begin = typed.data();
  const char* end = begin + count;
  const char* line_end = std::find(begin, end, line_feed);
  std::for_each(begin, line_end, [&line](char character) { line.take(character); });
  // A full read without the line's line feed: a line longer than the read.
  // A shorter read without one is a line the user sent with the end-of-file
  // key: nothing of it is left, and the next typed line is not ours to take.
  if (line_end == end && static_cast<std::size_t>(count) == typed.size()) {
    discard_rest_of_typed_line(console, [&line](std::string_view rest) {
      for (const char character : rest) line.take(character);
    });
  }
  return line;
}

PauseLine read_redirected_line(Console& console, RunTime& run_time) {
  PauseLine line(PauseLine::redirected_limit);
  const StatementKind kind = run_time.last_statement_kind();
  for (;;) {
    const char character = next_input_character(console, run_time, kind);
    if (character == carriage_return) {
      next_input_character(console, run_time, kind);  // its line feed
      return line;
    }
    if (character == line_feed) {
      // A line whose end the input never sent, because a read failed, may
      // be any part of the command the user meant.
      if (input_line_cut_by_failed_read(console)) line.clear();
      return line;
    }
    line.take(character);
  }
}

}  // namespace

std::string_view PauseLine::refusal_notice() const {
  switch (refusal_) {
    case Refusal::too_long:
      return limit_ == typed_limit
                 ? "kokbul: the command is longer than 126 characters and was not run\r\n"
                 : "kokbul: the command is longer than 128 characters and was not run\r\n";
    case Refusal::zero_byte:
      return "kokbul: the command holds a NUL byte and was not run\r\n";
    case Refusal::carriage_return:
      return "kokbul: the command holds a carriage return and was not run\r\n";
    case Refusal::none:
      break;
  }
  return {};
}

void PauseLine::take(char character) {
  // Blanks and tabs lost at the end of a line are no loss: the interpreter
  // would have been given them to ignore.
  const bool blank_or_zero = is_blank(character) || character == '\0';
  if (ended_by_ != Refusal::none) {
    // Typed lines end with a carriage return and line feed at a console
    // whose lines end so, and the carriage return then ends nothing early.
    if (!blank_or_zero && character != carriage_return) refuse(ended_by_);
    return;
  }
  if (character == '\0' || character == carriage_return) {
    ended_by_ = character == '\0' ? Refusal::zero_byte : Refusal::carriage_return;
    return;
  }
  if (length_ < limit_) {
    chars_[length_++] = character;
    chars_[length_] = '\0';
  } else if (!blank_or_zero) {
    refuse(Refusal::too_long);
  }
}

void PauseLine::clear() {
  length_ = 0;
  chars_[0] = '\0';
  ended_by_ = Refusal::none;
  refusal_ = Refusal::none;
}

void PauseLine::trim() {
  while (length_ > 0 && is_blank(chars_[length_ - 1])) --length_;
  chars_[length_] = '\0';
}

PauseLine read_pause_line(Console& console, RunTime& run_time) {
  PauseLine line =
      console.input().terminal ? read_typed_line(console) : read_redirected_line(console, run_time);
  line.trim();
  return line;
}

}  // namespace kokbul
