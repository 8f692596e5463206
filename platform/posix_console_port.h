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
  void give_back_input(std::size_t count) override;
  bool has_command_interpreter() override { return true; }
  void run_command(const char* line) override;
  [[noreturn]] void exit_process(int status) override;

 private:
  // Whether standard input is a terminal out of canonical mode, whose reads
  // return whatever has come. Asked at each read, since another program on
  // the same terminal may change the mode meanwhile.
  bool input_out_of_line_mode();
  ReadOutcome read_once(char* into, std::size_t capacity);

  // Cleared once standard input has shown that it is no terminal: a
  // descriptor never becomes one, and its reads need not ask again.
  bool input_may_be_terminal_ = true;
};

}  // namespace kokbul
