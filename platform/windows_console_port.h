#pragma once

#include <optional>

#include "platform/console_port.h"
#include "platform/port_rules.h"

namespace kokbul {

// The console on the standard handles of a Win32 process, read and written
// raw: the bytes typed and shown are the program's own, with no conversion
// of line ends or code pages.
class WindowsConsolePort final : public ConsolePort {
 public:
  ReadOutcome read_input(char* into, std::size_t capacity) override;
  WriteOutcome write_output(const char* bytes, std::size_t length) override;
  void write_error(const char* bytes, std::size_t length) override;
  bool typed_input_waiting() override;
  bool input_is_character_device() override;
  bool output_is_character_device() override;
  void give_back_input(std::size_t count) override;
  bool has_command_interpreter() override { return true; }
  void run_command(const char* line) override;
  [[noreturn]] void exit_process(int status) override;

 private:
  // Standard input as the reading rules of typed_line_gathering.h see it.
  class StandardInput;

  // Whether standard input is a disk file, with an offset to give bytes
  // back to; known from the first look.
  bool input_is_seekable();

  std::optional<bool> input_seekable_;
  ReadOffset read_offset_;
};

}  // namespace kokbul
