#include "platform/posix_console_port.h"
#include "runtime/run_time.h"
#include "solver/dialogue.h"

int main() {
  kokbul::PosixConsolePort port;
  kokbul::RunTime run_time(port);
  kokbul::run_dialogue(run_time);
}
