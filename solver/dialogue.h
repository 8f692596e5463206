#pragma once

#include "console_io/console.h"
#include "runtime/run_time.h"

namespace kokbul {

// The whole run: banner, degree, one equation branch, closing pause, end.
[[noreturn]] void run_dialogue(Console& console, RunTime& run_time);

}  // namespace kokbul
