#include "console_io/console_unit.h"
#include "platform/system_console_port.h"
#include "program/command_line.h"
#include "program/main_dialogue_observer.h"
#include "runtime/run_time.h"
#include "solver/dialogue.h"

// The one place where the layers meet: the process's console port, the
// run-time that reports through it, the console that registers its ending
// with the run-time, and the dialogue, with the observers this build has,
// unless the command line asks for the usage text or the version.
int main(int argument_count, char* arguments[]) {
  kokbul::ConsolePort& port = kokbul::system_console_port();
  kokbul::RunTime run_time(port);
  const kokbul::ObserversOfThisBuild observers = kokbul::observers_of_this_build();
  run_time.observe_reports(observers.reports);
  kokbul::ConsoleUnit console(port, run_time);
  const kokbul::CommandLineRequest request = kokbul::read_command_line(argument_count, arguments);
  if (request != kokbul::CommandLineRequest::dialogue) {
    kokbul::answer_command_line(request, console, run_time);
  }
  kokbul::run_dialogue(console, run_time, observers.dialogue);
}
