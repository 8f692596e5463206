#pragma once

#include <optional>

#include "platform/console_port.h"
#include "platform/port_rules.h"
#include "platform/typed_line_gathering.h"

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
  // Standard input as the reading rules of typed_line_gathering.h see it.
  class StandardInput;

  // How reads of standard input hand out what comes. Asked at each read,
  // since another program on the same terminal may change its mode
  // meanwhile.
  InputReads input_reads();
  ReadOutcome read_once(char* into, std::size_t capacity);
  // Whether standard input is a file with an offset to give bytes back to.
  bool input_is_seekable();

  // Cleared once standard input has shown that it is no terminal: a
  // descriptor never becomes one, and its reads need not ask again.
  bool input_may_be_terminal_ = true;
  // Known from the first look at standard input's kind.
  std::optional<bool> input_seekable_;
  ReadOffset read_offset_;
};

}  // namespace kokbul
