#include "platform/system_console_port.h"

#include <emscripten.h>

#include <array>
#include <cstdlib>
#include <cstring>

#include "platform/browser_error_outcomes.h"
#include "platform/usage_switch.h"

// The program's console lives in JavaScript, in `Module.kokbulHost`: the web
// page's terminal, or for tests under node the node host (both in web/host/,
// where host_protocol.mjs lists what they answer). Both speak bytes, so
// nothing here translates anything.

// The bodies are JavaScript, which the C++ formatter would break.
// clang-format off

// Waits for input without blocking the page: Asyncify unwinds the program's
// stack while the host waits for the next typed line and rewinds it when the
// line comes. The byte count (0 at end of input), or -1 for a failed read.
EM_ASYNC_JS(int, kokbul_read_input, (char* into, std::size_t capacity), {
  const bytes = await Module.kokbulHost.readInput(capacity >>> 0);
  if (bytes === null) return -1;
  HEAPU8.set(bytes, into);
  return bytes.length;
});

// The bytes are copied: the host may still hold them when the program has
// reused its buffer. The host answers with the name of the outcome, which
// goes into `answer` as ASCII; the length written is returned.
EM_JS(int, kokbul_write_output, (const char* bytes, std::size_t length, char* answer,
                                 std::size_t capacity), {
  const name = String(Module.kokbulHost.writeOutput(HEAPU8.slice(bytes, bytes + (length >>> 0))));
  const count = Math.min(name.length, capacity >>> 0);
  for (let index = 0; index < count; ++index) HEAPU8[answer + index] = name.charCodeAt(index) & 0xff;
  return count;
});

EM_JS(void, kokbul_write_error, (const char* bytes, std::size_t length), {
  Module.kokbulHost.writeError(HEAPU8.slice(bytes, bytes + (length >>> 0)));
});

EM_JS(int, kokbul_is_character_device, (int descriptor), {
  return Module.kokbulHost.isCharacterDevice(descriptor) ? 1 : 0;
});

EM_JS(void, kokbul_run_command, (const char* line, std::size_t length), {
  Module.kokbulHost.runCommand(HEAPU8.slice(line, line + (length >>> 0)));
});

// A host without a command interpreter (the page) has no runCommand.
EM_JS(int, kokbul_has_command_interpreter, (), {
  return typeof Module.kokbulHost.runCommand === 'function' ? 1 : 0;
});

// A host that cannot tell has no typedInputWaiting: its typed lines always
// come whole, with their line ends.
EM_JS(int, kokbul_typed_input_waiting, (), {
  const host = Module.kokbulHost;
  return typeof host.typedInputWaiting !== 'function' || host.typedInputWaiting() ? 1 : 0;
});

// Tells the host the run is over and waits for it: a page's host never
// answers, so the program stays parked here, unwound, and nothing is thrown
// through the page as an exit would be.
EM_ASYNC_JS(void, kokbul_end_run, (int status), {
  await Module.kokbulHost.endRun(status);
});

// clang-format on

namespace kokbul {
namespace {

constexpr int input_descriptor = 0;
constexpr int output_descriptor = 1;

// Room for the longest name of an outcome the host answers a write with.
constexpr std::size_t longest_outcome_name = 16;

class BrowserConsolePort final : public ConsolePort {
 public:
  ReadOutcome read_input(char* into, std::size_t capacity) override {
    return browser::read_result(kokbul_read_input(into, capacity));
  }

  WriteOutcome write_output(const char* bytes, std::size_t length) override {
    std::array<char, longest_outcome_name> answer{};
    const int answer_length = kokbul_write_output(bytes, length, answer.data(), answer.size());
    return browser::write_outcome({answer.data(), static_cast<std::size_t>(answer_length)});
  }

  void write_error(const char* bytes, std::size_t length) override {
    kokbul_write_error(bytes, length);
  }

  bool typed_input_waiting() override { return kokbul_typed_input_waiting() != 0; }

  bool input_is_character_device() override {
    return kokbul_is_character_device(input_descriptor) != 0;
  }

  bool output_is_character_device() override {
    return kokbul_is_character_device(output_descriptor) != 0;
  }

  // The host reads its input as it comes; there is nothing to move back.
  void give_back_input(std::size_t) override {}

  bool has_command_interpreter() override { return kokbul_has_command_interpreter() != 0; }

  void run_command(const char* line) override { kokbul_run_command(line, std::strlen(line)); }

  // exit rather than a return from main: once a read has unwound the stack,
  // only an exit ends the process with the status.
  [[noreturn]] void exit_process(int status) override {
    kokbul_end_run(status);
    std::exit(status);
  }
};

}  // namespace

ConsolePort& system_console_port() {
  static BrowserConsolePort port;
  return port;
}

bool is_system_usage_switch(std::string_view) { return false; }

// A page has no command line; under node, as on the POSIX system it runs on.
std::string_view system_line_end() { return "\n"; }

}  // namespace kokbul
