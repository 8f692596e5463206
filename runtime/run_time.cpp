#include "runtime/run_time.h"

#include <array>
#include <cstdlib>

#include "runtime/line_end.h"

namespace kokbul {
namespace {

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

// The output failures a user must hear of, wherever the write was made: the
// output could not be stored. Every other outcome counts as written.
ErrorNumber reported_write_failure(WriteOutcome outcome) {
  switch (outcome) {
    case WriteOutcome::device_full:
      return ErrorNumber::device_full;
    case WriteOutcome::access_denied:
      return ErrorNumber::write_refused;
    case WriteOutcome::written:
    case WriteOutcome::ignored_failure:
      break;
  }
  return ErrorNumber::none;
}

}  // namespace

RunTime::RunTime(ConsolePort& port) : port_(port) { set_floating_point_environment(); }

void RunTime::end_program(int status) {
  if (ending_in_progress_) port_.exit_process(chosen_status_);
  ending_in_progress_ = true;
  chosen_status_ = status;
  if (console_ending_ != nullptr) {
    console_ending_->leave_unread_input();
    const ErrorNumber failure = reported_write_failure(console_ending_->write_owed_line_end());
    // A run whose last line end was lost has not ended well; after a report
    // the user knows already.
    if (failure != ErrorNumber::none && !report_written_) {
      chosen_status_ = 1;
      raise_runtime_error(failure);
    }
  }
  port_.exit_process(chosen_status_);
  std::abort();  // exit_process does not return; this tells the compiler so
}

StatementKind RunTime::kind_named_by(ReportSource source) const {
  switch (source) {
    case ReportSource::console_input:
      return statement_kind_;
    case ReportSource::console_output:
      return StatementKind::write;
    case ReportSource::start_up:
      return StatementKind::bare;
    case ReportSource::arithmetic:
      break;
  }
  return StatementKind::math;
}

void RunTime::raise_runtime_error(ErrorNumber error) {
  const Report& report = report_of(error);
  if (console_ending_ != nullptr) console_ending_->drop_typed_input();
  write_error_report(report, kind_named_by(report.source));
  // Only reached while the ending sequence runs: that ending step is given up.
  end_program(1);
}

void RunTime::judge_write(WriteOutcome outcome) {
  const ErrorNumber failure = reported_write_failure(outcome);
  if (failure != ErrorNumber::none) raise_runtime_error(failure);
}

void RunTime::write_error_report(const Report& report, StatementKind kind) {
  report_written_ = true;
  const std::array<char, 5> code = report_code(report.number, kind);
  const std::string_view code_text(code.data(), code.size());
  if (report_observer_ != nullptr) report_observer_->report_written(code_text);
  write_error_text(port_, line_end);
  write_error_text(port_, "run-time error ");
  write_error_text(port_, code_text);
  const std::string_view name = statement_name(kind);
  if (!name.empty()) {
    write_error_text(port_, ": ");
    write_error_text(port_, name);
  }
  if (names_a_unit(kind)) {
    write_error_text(port_, "(");
    if (console_ending_ != nullptr) write_error_text(port_, console_ending_->unit_name());
    write_error_text(port_, ")");
  }
  write_error_text(port_, line_end);
  write_error_text(port_, "- ");
  write_error_text(port_, report.message);
  write_error_text(port_, line_end);
  if (!ending_in_progress_) end_program(1);
}

void RunTime::on_floating_point_trap(FaultKind kind) {
  const Report& report = report_of(fault_error(kind));
  write_error_report(report, kind_named_by(report.source));
}

}  // namespace kokbul
