#include "runtime/run_time.h"

#include <array>
#include <cstdlib>

#include "runtime/error_messages.h"
#include "runtime/floating_point.h"

namespace kokbul {
namespace {

RunTime* installed = nullptr;

void write_error_text(ConsolePort& port, std::string_view text) {
  if (!text.empty()) port.write_error(text.data(), text.size());
}

// "F6501" or "M6103": the letter and the number in four digits.
std::array<char, 5> report_code(int number, StatementKind kind) {
  std::array<char, 5> code{};
  code[0] = kind == StatementKind::math ? 'M' : 'F';
  unsigned rest = static_cast<unsigned>(number) % 10000;
  for (int index = 4; index >= 1; --index) {
    code[static_cast<std::size_t>(index)] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  return code;
}

}  // namespace

RunTime::RunTime(ConsolePort& port) : console_(port) {
  install_floating_point_trap();
  installed = this;
}

RunTime::~RunTime() {
  if (installed == this) installed = nullptr;
}

void RunTime::end_program(int status) {
  if (ending_in_progress_) port().exit_process(chosen_status_);
  ending_in_progress_ = true;
  chosen_status_ = status;
  last_statement_kind_ = StatementKind::close;
  console_.write_owed_line_end();
  port().exit_process(status);
  std::abort();  // exit_process does not return; this tells the compiler so
}

RunTime& installed_run_time() { return *installed; }

void raise_runtime_error(int number, StatementKind kind) {
  RunTime& run_time = installed_run_time();
  if (names_a_unit(kind) && kind != StatementKind::open) {
    run_time.record_unit_name(console_unit_name);
  }
  // What was typed after a bad value must not be read by anyone after us.
  if (run_time.console().shared()) run_time.console().input().empty_input();
  write_error_report(number, error_message(number), kind);
  // Only reached while the ending sequence runs: that ending step is given up.
  run_time.end_program(1);
}

void write_error_report(int number, std::string_view message, StatementKind kind) {
  RunTime& run_time = installed_run_time();
  ConsolePort& port = run_time.port();
  write_error_text(port, line_end);
  write_error_text(port, "run-time error ");
  const std::array<char, 5> code = report_code(number, kind);
  write_error_text(port, std::string_view(code.data(), code.size()));
  write_error_text(port, statement_kind_text(kind));
  if (names_a_unit(kind)) {
    write_error_text(port, run_time.recorded_unit_name());
    write_error_text(port, message.empty() ? ")\r\n" : ")\r\n- ");
  }
  write_error_text(port, message);
  write_error_text(port, line_end);
  if (!run_time.ending_in_progress()) run_time.end_program(1);
}

}  // namespace kokbul
