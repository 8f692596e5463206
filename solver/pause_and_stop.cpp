#include "solver/pause_and_stop.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "console_io/input_records.h"

namespace kokbul {
namespace {

constexpr std::size_t pause_read_bytes = 128;
constexpr std::size_t pause_message_room = 256;
// A typed line keeps this much once its two-byte line end is set aside.
constexpr std::size_t pause_terminal_line_limit = 126;
constexpr std::string_view stop_message = "Stop - Program terminated.\r\n";

struct PauseLine {
  std::array<char, pause_read_bytes + 1> chars{};  // room for the closing zero byte
  std::size_t length = 0;
};

bool is_line_end(char character) { return character == '\r' || character == '\n'; }

// Throws away the rest of a typed line too long for one read, so that none
// of it is left behind for whoever reads the terminal after us.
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
  const long count = port.read_input(line.chars.data(), pause_read_bytes);
  if (count <= 0) return line;
  const char* begin = line.chars.data();
  const char* end = std::find_if(begin, begin + count, is_line_end);
  line.length = std::min(static_cast<std::size_t>(end - begin), pause_terminal_line_limit);
  if (end == begin + count && static_cast<std::size_t>(count) == pause_read_bytes) {
    discard_rest_of_typed_line(port);
  }
  return line;
}

// Redirected input: the line comes through the console's input records,
// and its end of input is reported for the last console statement.
PauseLine read_redirected_line(RunTime& run_time) {
  PauseLine line;
  const StatementKind kind = run_time.last_statement_kind();
  for (;;) {
    const char character = next_input_character(run_time.console(), kind);
    if (character == '\r') {
      next_input_character(run_time.console(), kind);  // its line feed
      return line;
    }
    if (character == '\n') return line;
    if (line.length < pause_read_bytes) line.chars[line.length++] = character;
  }
}

}  // namespace

void pause_program(RunTime& run_time, const char* message, std::int32_t length) {
  Console& console = run_time.console();
  console.write_owed_line_end();

  // The message and its line end go out in one write. The dialogue's only
  // message is 43 characters; a message beyond this room would be cut.
  std::array<char, pause_message_room> shown{};
  const auto message_length =
      std::min(static_cast<std::size_t>(std::max<std::int32_t>(length, 0)), shown.size() - 2);
  std::memcpy(shown.data(), message, message_length);
  std::memcpy(shown.data() + message_length, line_end, 2);
  console.port().write_output(shown.data(), message_length + 2);

  PauseLine line = console.input().terminal ? read_typed_line(console.port())
                                            : read_redirected_line(run_time);
  while (line.length > 0 && (line.chars[line.length - 1] == ' ' || line.chars[line.length - 1] == '\t')) {
    --line.length;
  }
  if (line.length >= 2) {
    line.chars[line.length] = '\0';
    console.port().run_command(line.chars.data());
  }
}

void stop_program(RunTime& run_time) {
  run_time.console().write_owed_line_end();
  run_time.port().write_output(stop_message.data(), stop_message.size());
  run_time.end_program(0);
}

}  // namespace kokbul
