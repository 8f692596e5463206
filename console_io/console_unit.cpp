#include "console_io/console_unit.h"

#include <cstddef>

#include "console_io/pause_line.h"

namespace kokbul {
namespace {

// A line of one character is a plain Enter with a slip of the finger, not a
// command.
constexpr std::size_t shortest_command = 2;

}  // namespace

ConsoleUnit::ConsoleUnit(ConsolePort& port, RunTime& run_time)
    : port_(port),
      run_time_(run_time),
      terminal_(port.input_is_character_device()),
      shared_(terminal_ && port.output_is_character_device()),
      output_(port, run_time, output_record_),
      input_(port, run_time, shared_ ? output_record_ : input_record_, terminal_,
             shared_ ? &output_ : nullptr) {
  run_time_.register_console_ending(*this);
}

ConsoleUnit::~ConsoleUnit() { run_time_.unregister_console_ending(*this); }

void ConsoleUnit::drop_typed_input() {
  if (shared_) input_.drop_record();
}

void ConsoleUnit::run_pause_line() {
  const PauseLine line = read_pause_line(input_);
  // The command may read the rest of a redirected file itself.
  input_.give_back_unread_input();
  // Without an interpreter no line runs, so there is none to refuse.
  if (!port_.has_command_interpreter()) return;
  if (line.refusal() != PauseLine::Refusal::none) {
    const std::string_view notice = line.refusal_notice();
    port_.write_error(notice.data(), notice.size());
  } else if (line.text().size() >= shortest_command) {
    port_.run_command(line.c_str());
  }
}

}  // namespace kokbul
