/*
 * Settles from the port's answers whether input and output share one record, and stays registered
 * with the run-time for as long as the console lives.
 */
#include "console_io/console.h"

namespace kokbul {

Console::Console(ConsolePort& port, RunTime& run_time)
    : port_(port),
      run_time_(run_time),
      terminal_(port.input_is_character_device()),
      shared_(terminal_ && port.output_is_character_device()),
      output_(port, run_time, output_record_),
      input_(port, run_time, shared_ ? output_record_ : input_record_, terminal_,
             shared_ ? &output_ : nullptr) {
  run_time_.register_console_ending(*this);
}

Console::~Console() { run_time_.unregister_console_ending(*this); }

void Console::drop_typed_input() {
  // Separate redirected input keeps its record, whose remaining bytes are still unread.
  if (shared_) input_.drop_record();
}

}  // namespace kokbul
