#pragma once

#include "runtime/run_time.h"

namespace kokbul {

// The whole run: banner, degree, one equation branch, closing pause, end.
[[noreturn]] void run_dialogue(RunTime& run_time);

}  // namespace kokbul
