#pragma once

#include <cstddef>

namespace kokbul {

// What became of one write to standard output. Only a full device and a
// refused write are failures the console reports; everything else is
// treated as written.
enum class WriteOutcome { written, device_full, access_denied, ignored_failure };

// What became of one read of standard input: `count` bytes, none at the end
// of input, or a failed read, which brings none.
struct ReadOutcome {
  std::size_t count = 0;
  bool failed = false;

  constexpr bool ends_input() const { return count == 0 && !failed; }
  friend constexpr bool operator==(const ReadOutcome&, const ReadOutcome&) = default;
};

// The one road from the program to its process: descriptors 0, 1 and 2,
// the device tests, the closing pause's child and the exit. Everything above
// this interface is platform-free, so a test can drive the whole console from
// memory.
class ConsolePort {
 public:
  // One raw read of at most `capacity` bytes from standard input. A
  // terminal whose reads would return each byte as it comes (out of its
  // line mode, or taken out of it during the read) is read on to the line's
  // end, as in line mode, and nothing of the line typed after it is taken;
  // a typed line that a hang-up cuts brings nothing.
  virtual ReadOutcome read_input(char* into, std::size_t capacity) = 0;

  // All `length` bytes to standard output, a partial write continued.
  virtual WriteOutcome write_output(const char* bytes, std::size_t length) = 0;

  // All `length` bytes to standard error; failures are of no interest.
  virtual void write_error(const char* bytes, std::size_t length) = 0;

  // Whether the rest of a line typed at a terminal is still to be read. A
  // line sent with the end-of-file key right at the end of a read leaves
  // nothing queued, and a read then waits for the next line. Out of line
  // mode the rest comes until its line feed. Where a console cannot tell, a
  // typed line always ends with its line end, and this is true; a device
  // that is no terminal has no typed line, and this is false.
  virtual bool typed_input_waiting() = 0;

  virtual bool input_is_character_device() = 0;
  virtual bool output_is_character_device() = 0;

  // Moves standard input back by `count` bytes when it is a file that can
  // be moved in, so that whoever reads it next starts at the first byte the
  // program has not used; anything else (a pipe, a terminal) is left alone.
  virtual void give_back_input(std::size_t count) = 0;

  // Whether there is a command interpreter for the closing pause's line.
  virtual bool has_command_interpreter() = 0;

  // Runs `line` as one command line of the system's shell and waits for it.
  // A command that cannot be started is silently skipped.
  virtual void run_command(const char* line) = 0;

  // Ends the process with `status`; never returns.
  [[noreturn]] virtual void exit_process(int status) = 0;

 protected:
  // Never destroyed through this interface, so that the process's own port,
  // a static, has nothing to register for the exit.
  ~ConsolePort() = default;
};

}  // namespace kokbul
