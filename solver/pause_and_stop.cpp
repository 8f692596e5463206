/*
 * Finishes any line still owed on the console before showing a message, then either waits for the
 * user's line or ends the run with status 0.
 */
#include "solver/pause_and_stop.h"

namespace kokbul {
namespace {

constexpr std::string_view stop_message = "Stop - Program terminated.";

}  // namespace

void pause_program(ConsoleUnit& console, std::string_view message) {
  console.output().write_owed_line_end();
  console.output().write_message_line(message);
  console.run_pause_line();
}

void stop_program(ConsoleUnit& console, RunTime& run_time) {
  console.output().write_owed_line_end();
  console.output().write_message_line(stop_message);
  run_time.end_program(0);
}

}  // namespace kokbul
