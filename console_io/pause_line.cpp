#include "console_io/pause_line.h"

#include "console_io/console_record.h"

namespace kokbul {
namespace {

bool is_blank(char character) { return character == ' ' || character == '\t'; }

PauseLine read_typed_line(ConsoleInput& input) {
  PauseLine line(PauseLine::typed_limit);
  input.read_typed_line(PauseLine::redirected_limit, [&line](std::string_view piece) {
    for (const char character : piece) line.take(character);
  });
  return line;
}

PauseLine read_redirected_line(ConsoleInput& input) {
  PauseLine line(PauseLine::redirected_limit);
  for (;;) {
    const char character = input.next();
    if (character == carriage_return) {
      input.next();  // its line feed
      return line;
    }
    if (character == line_feed) {
      // A line whose end the input never sent, because a read failed, may
      // be any part of the command the user meant.
      if (input.line_cut_by_failed_read()) line.clear();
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
    case Refusal::carriage_return_byte:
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
    ended_by_ = character == '\0' ? Refusal::zero_byte : Refusal::carriage_return_byte;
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

PauseLine read_pause_line(ConsoleInput& input) {
  PauseLine line = input.terminal() ? read_typed_line(input) : read_redirected_line(input);
  line.trim();
  return line;
}

}  // namespace kokbul
