#include "solver/pause_and_stop.h"

#include "console_io/pause_line.h"

namespace kokbul {
namespace {

constexpr std::string_view stop_message = "Stop - Program terminated.";
// A line of one character is a plain Enter with a slip of the finger, not a
// command.
constexpr std::size_t shortest_command = 2;

}  // namespace

void pause_program(Console& console, std::string_view message) {
  console.output().write_owed_line_end();
  console.output().write_message_line(message);
  const PauseLine line = read_pause_line(console.input());
  if (line.refusal() != PauseLine::Refusal::none) {
    const std::string_view notice = line.refusal_notice();
    console.port().write_error(notice.data(), notice.size());
  } else if (line.text().size() >= shortest_command) {
    console.port().run_command(line.c_str());
  }
}

void stop_program(Console& console, RunTime& run_time) {
  console.output().write_owed_line_end();
  console.output().write_message_line(stop_message);
  run_time.end_program(0);
}

}  // namespace kokbul
