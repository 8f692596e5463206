#include "runtime/run_time.h"

#include <array>
#include <cstdlib>

#include "runtime/error_messages.h"

namespace kokbul {
namespace {

constexpr std::string_view report_line_end = "\r\n";

void write_error_text(ConsolePort& port, std::string_view text) {
  if (!text.empty()) port.write_error(text.data(), text.size());
}

// "F6501" or "M6103": the letter and the number in four digits.
std::array<char, 5> report_code(int number, StatementKind kind) {
  std::array<char, 5> code{};
  code[0] = kind == StatementKind::math ? 'M' : 'F';
  unsigned rest = static_cast<unsigned>(number) % 10000;
  for (std::size_t index = 4; index >= 1; --index) {
    code[index] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  }
  return code;
}

}  // namespace

RunTime::RunTime(ConsolePort& port) : port_(port) { install_floating_point_trap(); }

void RunTime::end_program(int status) {
  if (ending_in_progress_) port_.exit_process(chosen_status_);
  ending_in_progress_ = true;
  chosen_status_ = status;
  last_statement_kind_ = StatementKind::close;
  if (console_ending_ != nullptr) {
    console_ending_->leave_unread_input();
    const ErrorNumber failure = reported_write_failure(console_ending_->end_output_line());
    // A run whose last line end was lost has not ended well; after a report
    // the user knows already.
    if (failure != ErrorNumber::none && !report_written_) {
      chosen_status_ = 1;
      fail_statement(failure, StatementKind::write);
    }
  }
  port_.exit_process(chosen_status_);
  std::abort();  // exit_process does not return; this tells the compiler so
}

void RunTime::fail_statement(ErrorNumber number, StatementKind kind) {
  if (names_a_unit(kind) && kind != StatementKind::open && console_ending_ != nullptr) {
    record_unit_name(console_ending_->unit_name());
  }
  if (console_ending_ != nullptr) console_ending_->drop_typed_input();
  write_error_report(report_number(number), error_message(number), kind);
  // Only reached while the ending sequence runs: that ending step is given up.
  end_program(1);
}

void RunTime::write_error_report(int number, std::string_view message, StatementKind kind) {
  report_written_ = true;
  write_error_text(port_, report_line_end);
  write_error_text(port_, "run-time error ");
  const std::array<char, 5> code = report_code(number, kind);
  write_error_text(port_, std::string_view(code.data(), code.size()));
  write_error_text(port_, statement_kind_text(kind));
  if (names_a_unit(kind)) {
    write_error_text(port_, recorded_unit_name_);
    write_error_text(port_, message.empty() ? ")\r\n" : ")\r\n- ");
  }
  write_error_text(port_, message);
  write_error_text(port_, report_line_end);
  if (!ending_in_progress_) end_program(1);
}

void RunTime::on_floating_point_trap(FaultKind kind) {
  const FaultReport report = fault_report(kind);
  write_error_report(report.number, report.message, StatementKind::math);
}

}  // namespace kokbul
