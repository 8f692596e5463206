/*
 * Runs the dialogue over the system's console port, a static that outlives run_time.
 */
#include "platform/system_console_port.h"
#include "runtime/run_time.h"
#include "solver/dialogue.h"

int main() {
  kokbul::RunTime run_time(kokbul::system_console_port());
  kokbul::run_dialogue(run_time);
}
