#pragma once

#include <cstdint>

#include "runtime/run_time.h"

namespace kokbul {

// Shows `message`, waits for one line from the user and runs it as a
// command when it holds two or more characters after trailing blanks and
// tabs are removed.
void pause_program(RunTime& run_time, const char* message, std::int32_t length);

// Shows the stop message and ends the run normally.
[[noreturn]] void stop_program(RunTime& run_time);

}  // namespace kokbul
