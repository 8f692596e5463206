#include "console_io/console.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace kokbul {

Console::Console(ConsolePort& port, RunTime& run_time) : port_(port), run_time_(run_time) {
  const bool input_is_device = port_.input_is_character_device();
  shared_ = input_is_device && port_.output_is_character_device();
  input().terminal = input_is_device;
  run_time_.register_console_ending(*this);
}

Console::~Console() { run_time_.unregister_console_ending(*this); }

void Console::write_owed_line_end() { run_time_.check_output_write(end_output_line()); }

WriteOutcome Console::end_output_line() {
  if (!output_unit_.output_line_open) return WriteOutcome::written;
  return port_.write_output(line_end, 2);
}

void Console::write_message_line(std::string_view message) {
  std::array<char, ConsoleUnit::record_bytes> shown{};
  const std::size_t length = std::min(message.size(), shown.size() - 2);
  std::memcpy(shown.data(), message.data(), length);
  std::memcpy(shown.data() + length, line_end, 2);
  run_time_.check_output_write(port_.write_output(shown.data(), length + 2));
}

void Console::drop_typed_input() {
  if (shared_) input().empty_input();
}

}  // namespace kokbul
