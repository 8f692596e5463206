#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "platform/console_port.h"

namespace kokbul::testing {

// Thrown by MemoryConsolePort::exit_process, so that a test sees the exit
// status where the real program would have ended.
struct ProcessExit {
  int status;
};

// A console in memory: scripted reads, captured writes, injected failures.
class MemoryConsolePort final : public ConsolePort {
 public:
  // One scripted answer to a read: the bytes it returns, or a failed read.
  struct Read {
    std::string bytes;
    bool fails = false;
  };

  MemoryConsolePort(bool input_is_device, bool output_is_device)
      : input_device_(input_is_device), output_device_(output_is_device) {}

  // Each call of read_input takes the next scripted read; a read returns at
  // most the capacity it is given and keeps the rest for the next read, as a
  // terminal does with a long line and a file with its whole stream. When
  // the script is used up, reads return 0 (end of input).
  void script_read(std::string bytes) { reads_.push_back({std::move(bytes), false}); }
  void script_failing_read() { reads_.push_back({{}, true}); }

  // The writes to standard output from the `index`-th on (counting from 0)
  // fail with `outcome`.
  void fail_output_writes_from(std::size_t index, WriteOutcome outcome) {
    failing_write_index_ = index;
    failure_ = outcome;
  }

  ReadOutcome read_input(char* into, std::size_t capacity) override;
  WriteOutcome write_output(const char* bytes, std::size_t length) override;
  void write_error(const char* bytes, std::size_t length) override;
  // The rest of a scripted read that a read left over is waiting; the next
  // scripted read is a line still to be typed.
  bool typed_input_waiting() override { return front_partly_read_; }
  bool input_is_character_device() override { return input_device_; }
  bool output_is_character_device() override { return output_device_; }
  void give_back_input(std::size_t count) override { given_back_.push_back(count); }
  bool has_command_interpreter() override { return has_interpreter_; }
  void run_command(const char* line) override { commands_.emplace_back(line); }
  [[noreturn]] void exit_process(int status) override { throw ProcessExit{status}; }

  const std::string& output() const { return output_; }
  const std::string& error_output() const { return error_output_; }
  // Each write to standard output, as it was made.
  const std::vector<std::string>& output_writes() const { return output_writes_; }
  const std::vector<std::size_t>& read_capacities() const { return read_capacities_; }
  const std::vector<std::string>& commands() const { return commands_; }
  // Each count of bytes standard input was asked to move back by.
  const std::vector<std::size_t>& given_back() const { return given_back_; }

  // A console with no command interpreter, as in a web page.
  void remove_command_interpreter() { has_interpreter_ = false; }

 private:
  bool input_device_;
  bool output_device_;
  std::deque<Read> reads_;
  bool front_partly_read_ = false;
  std::string output_;
  std::string error_output_;
  std::vector<std::string> output_writes_;
  std::vector<std::size_t> read_capacities_;
  std::vector<std::string> commands_;
  std::vector<std::size_t> given_back_;
  bool has_interpreter_ = true;
  std::size_t failing_write_index_ = static_cast<std::size_t>(-1);
  WriteOutcome failure_ = WriteOutcome::written;
};

}  // namespace kokbul::testing
