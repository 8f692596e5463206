#include "solver/dialogue.h"

namespace kokbul {

void run_dialogue(RunTime& run_time) { run_time.end_program(0); }

}  // namespace kokbul
