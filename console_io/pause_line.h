#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "console_io/console.h"
#include "runtime/run_time.h"

namespace kokbul {

// The line typed at the closing pause, without its line end and without
// trailing blanks and tabs, kept zero-terminated for the command
// interpreter.
class PauseLine {
 public:
  // A redirected line keeps this many characters; a typed one, once its
  // two-byte line end is set aside, two fewer.
  static constexpr std::size_t redirected_limit = 128;
  static constexpr std::size_t typed_limit = redirected_limit - 2;

  std::string_view text() const { return {chars_.data(), length_}; }
  const char* c_str() const { return chars_.data(); }

  void append(char character) {
    if (length_ < redirected_limit) chars_[length_++] = character;
  }
  void assign(std::string_view text);
  // Trailing blanks and tabs are no part of a command.
  void trim();

 private:
  std::array<char, redirected_limit + 1> chars_{};  // room for the zero byte
  std::size_t length_ = 0;
};

// Waits for the closing pause's line. At a terminal it is one typed line,
// of which nothing is left behind for whoever reads the terminal after this
// program; redirected input gives it through the console's input records,
// and end of input there fails with the kind of the last console statement.
PauseLine read_pause_line(Console& console, RunTime& run_time);

}  // namespace kokbul
