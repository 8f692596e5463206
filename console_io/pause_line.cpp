#include "console_io/pause_line.h"

#include <optional>

#include "console_io/console_record.h"

namespace kokbul {
namespace {

bool is_blank(char character) { return character == ' ' || character == '\t'; }

// A refusal notice is one line of standard error, ended as the console's
// lines are; a line too long names the limit from the constant that sets it.
class Notice {
 public:
  constexpr explicit Notice(std::string_view text) {
    append(text);
    append(line_end);
  }

  constexpr explicit Notice(std::size_t limit) {
    append("kokbul: the command is longer than ");
    std::array<char, 20> digits{};
    std::size_t count = 0;
    do {
      digits[count++] = static_cast<char>('0' + limit % 10);
      limit /= 10;
    } while (limit > 0);
    while (count > 0) chars_[length_++] = digits[--count];
    append(" characters and was not run");
    append(line_end);
  }

  constexpr std::string_view view() const { return {chars_.data(), length_}; }

 private:
  constexpr void append(std::string_view text) {
    for (const char character : text) chars_[length_++] = character;
  }

  std::array<char, 96> chars_{};
  std::size_t length_ = 0;
};

constexpr Notice typed_too_long{PauseLine::typed_limit};
constexpr Notice redirected_too_long{PauseLine::redirected_limit};
constexpr Notice holds_zero_byte{"kokbul: the command holds a NUL byte and was not run"};
constexpr Notice holds_carriage_return{
    "kokbul: the command holds a carriage return and was not run"};

PauseLine read_typed_line(ConsoleInput& input) {
  PauseLine line(PauseLine::typed_limit);
  input.read_typed_line(PauseLine::redirected_limit, [&line](std::string_view piece) {
    for (const char character : piece) line.take(character);
  });
  return line;
}

// The line runs to its line feed. A carriage return ends the command
// there, and text after it, which the command would lose, refuses the line.
// A read that fails gives no line, whatever part of one came before it: it
// may be any part of the command the user meant. A failure before the
// line's first byte leaves the line empty; one after part of it has come
// ends that part with a line feed first, which shows the cut.
PauseLine read_redirected_line(ConsoleInput& input) {
  PauseLine line(PauseLine::redirected_limit);
  for (;;) {
    const std::optional<char> character = input.next_unless_read_fails();
    if (!character) return line;
    if (*character == line_feed) {
      if (input.line_cut_by_failed_read()) line.clear();
      return line;
    }
    line.take(*character);
  }
}

}  // namespace

std::string_view PauseLine::refusal_notice() const {
  switch (refusal_) {
    case Refusal::too_long:
      return limit_ == typed_limit ? typed_too_long.view() : redirected_too_long.view();
    case Refusal::zero_byte:
      return holds_zero_byte.view();
    case Refusal::carriage_return_byte:
      return holds_carriage_return.view();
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
