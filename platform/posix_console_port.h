#pragma once

#include "platform/console_port.h"

namespace kokbul {

// The console on descriptors 0, 1 and 2 of a POSIX process.
class PosixConsolePort final : public ConsolePort {
 public:
  // Ignores SIGPIPE and SIGXFSZ for the whole run, so that a reader that
  // went away or a file grown to the process's size limit shows up as a
  // failed write the console can judge, not as a silent kill.
  PosixConsolePort();

  ReadOutcome read_input(char* into, std::size_t capacity) override;
  WriteOutcome write_output(const char* bytes, std::size_t length) override;
  void write_error(const char* bytes, std::size_t length) override;
  bool typed_input_waiting() override;
  bool input_is_character_device() override;
  bool output_is_character_device() override;
  void run_command(const char* line) override;
  [[noreturn]] void exit_process(int status) override;
};

}  // namespace kokbul
