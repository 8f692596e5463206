#pragma once

#include "console_io/console_unit.h"
#include "runtime/run_time.h"
#include "solver/dialogue_observer.h"

namespace kokbul {

// The whole run: banner, degree, one equation branch, closing pause, end.
// An observer, if there is one, is told each equation and its roots.
[[noreturn]] void run_dialogue(ConsoleUnit& console, RunTime& run_time,
                               DialogueObserver* observer = nullptr);

}  // namespace kokbul
