#include "console_io/pause_line.h"

#include <algorithm>
#include <cstring>

#include "console_io/input_records.h"

namespace kokbul {
namespace {

constexpr std::size_t pause_read_bytes = 128;

bool is_line_end(char character) { return character == '\r' || character == '\n'; }

// The command interpreter takes its line as a C string: a zero byte ends
// the command as surely as a line end does.
bool ends_command(char character) { return is_line_end(character) || character == '\0'; }

// Throws away the rest of a typed line that one read did not bring whole,
// so that none of it is left behind for whoever reads the terminal after us.
void discard_rest_of_typed_line(ConsolePort& port) {
  std::array<char, pause_read_bytes> scratch{};
  for (;;) {
    const long count = port.read_input(scratch.data(), scratch.size());
    if (count <= 0) return;
    if (std::memchr(scratch.data(), '\n', static_cast<std::size_t>(count)) != nullptr) return;
  }
}

PauseLine read_typed_line(ConsolePort& port) {
  PauseLine line;
  std::array<char, pause_read_bytes> typed{};
  const long count = port.read_input(typed.data(), typed.size());
  if (count <= 0) return line;
  const char* begin = typed.data();
  const char* end = std::find_if(begin, begin + count, ends_command);
  line.assign({begin, std::min(static_cast<std::size_t>(end - begin), PauseLine::typed_limit)});
  // A full read without the line's line feed: a line longer than the read,
  // maybe with a carriage return in it that the terminal passed through. A
  // shorter read without one is a line the user sent with the end-of-file
  // key: nothing of it is left, and the next typed line is not ours to take.
  if (static_cast<std::size_t>(count) == pause_read_bytes && typed[pause_read_bytes - 1] != '\n') {
    discard_rest_of_typed_line(port);
  }
  return line;
}

PauseLine read_redirected_line(Console& console, RunTime& run_time) {
  PauseLine line;
  const StatementKind kind = run_time.last_statement_kind();
  bool command_ended = false;
  for (;;) {
    const char character = next_input_character(console, run_time, kind);
    if (character == '\r') {
      next_input_character(console, run_time, kind);  // its line feed
      return line;
    }
    if (character == '\n') return line;
    // What follows a zero byte is read as part of the line, but is no part
    // of the command.
    command_ended = command_ended || character == '\0';
    if (!command_ended) line.append(character);
  }
}

}  // namespace

void PauseLine::assign(std::string_view text) {
  length_ = std::min(text.size(), redirected_limit);
  std::memcpy(chars_.data(), text.data(), length_);
  chars_[length_] = '\0';
}

void PauseLine::trim() {
  while (length_ > 0 && (chars_[length_ - 1] == ' ' || chars_[length_ - 1] == '\t')) --length_;
  chars_[length_] = '\0';
}

PauseLine read_pause_line(Console& console, RunTime& run_time) {
  PauseLine line = console.input().terminal ? read_typed_line(console.port())
                                            : read_redirected_line(console, run_time);
  line.trim();
  return line;
}

}  // namespace kokbul
