#pragma once

#include <string_view>

#include "console_io/console_unit.h"
#include "console_io/list_writer.h"
#include "runtime/run_time.h"
#include "tests/support/memory_console_port.h"

namespace kokbul::testing {

// A port in memory with the run-time and the console on it, wired as the
// program wires the real ones.
struct ConsoleInMemory {
  ConsoleInMemory(bool input_is_device, bool output_is_device)
      : port(input_is_device, output_is_device) {}

  // One output statement of a single text, as the dialogue's prompts are:
  // afterwards its line end is owed.
  void write_record(std::string_view text) {
    ListWriter writer(console.output());
    writer.begin_statement();
    writer.write_text(text);
    writer.end_statement();
  }

  MemoryConsolePort port;
  RunTime run_time{port};
  ConsoleUnit console{port, run_time};
};

}  // namespace kokbul::testing
