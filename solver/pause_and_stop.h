#pragma once

#include <string_view>

#include "console_io/console_unit.h"
#include "runtime/run_time.h"

namespace kokbul {

// Shows `message`, waits for one line from the user and runs it as a
// command when it holds two or more characters after trailing blanks and
// tabs are removed. A line that could not be kept whole is not run: one
// line on standard error says why.
void pause_program(ConsoleUnit& console, std::string_view message);

// Shows the stop message and ends the run normally.
[[noreturn]] void stop_program(ConsoleUnit& console, RunTime& run_time);

}  // namespace kokbul
