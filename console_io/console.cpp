#include "console_io/console.h"

namespace kokbul {

Console::Console(ConsolePort& port) : port_(port) {
  const bool input_is_device = port_.input_is_character_device();
  shared_ = input_is_device && port_.output_is_character_device();
  input().terminal = input_is_device;
}

void Console::write_owed_line_end() {
  if (output_unit_.output_line_open) port_.write_output(line_end, 2);
}

}  // namespace kokbul
