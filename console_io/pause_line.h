#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "console_io/console_input.h"

namespace kokbul {

// The line typed at the closing pause, without its line end and without
// trailing blanks and tabs, kept zero-terminated for the command
// interpreter. The interpreter gets the line exactly as typed or not at
// all: a line that lost more than blanks and tabs on the way (characters
// beyond the part kept, or after a zero byte or a carriage return that ends
// the command early) is refused, since running what is left would run a
// command the user never typed.
class PauseLine {
 public:
  // A redirected line keeps this many characters; a typed one, once its
  // two-byte line end is set aside, two fewer.
  static constexpr std::size_t redirected_limit = 128;
  static constexpr std::size_t typed_limit = redirected_limit - 2;

  enum class Refusal { none, too_long, zero_byte, carriage_return_byte };

  explicit PauseLine(std::size_t limit) : limit_(limit) {}

  std::string_view text() const { return {chars_.data(), length_}; }
  const char* c_str() const { return chars_.data(); }
  Refusal refusal() const { return refusal_; }
  // The line for standard error that says why a refused line was not run.
  std::string_view refusal_notice() const;

  // The next character of the typed line, its line end excluded.
  void take(char character);
  // Forgets what was taken: the line counts as empty.
  void clear();
  // Trailing blanks and tabs are no part of a command.
  void trim();

 private:
  void refuse(Refusal refusal) {
    if (refusal_ == Refusal::none) refusal_ = refusal;
  }

  std::array<char, redirected_limit + 1> chars_{};  // room for the zero byte
  std::size_t length_ = 0;
  std::size_t limit_;
  // Set once a zero byte or a carriage return has ended the command: what
  // follows it is no part of the command, and must be blank to be lost.
  Refusal ended_by_ = Refusal::none;
  Refusal refusal_ = Refusal::none;
};

// Waits for the closing pause's line. At a terminal it is one typed line,
// of which nothing is left behind for whoever reads the terminal after this
// program; a read that fails or brings nothing is an empty line. Redirected
// input gives it through the console's input records, to its line feed,
// and end of input there fails with the kind of the last console
// statement; a failing read, whatever part of the line came before it, is
// an empty line.
PauseLine read_pause_line(ConsoleInput& input);

}  // namespace kokbul
