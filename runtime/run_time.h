#pragma once

#include <string_view>

#include "console_io/console.h"
#include "platform/console_port.h"
#include "runtime/statement_kind.h"

namespace kokbul {

// The run-time of one run: the console units, the kind of the last console
// statement and the ending sequence. Made once at start-up and installed as
// the run-time that error reports and floating-point faults go to.
class RunTime {
 public:
  // Start-up: the console units, then the floating-point settings.
  explicit RunTime(ConsolePort& port);
  ~RunTime();

  RunTime(const RunTime&) = delete;
  RunTime& operator=(const RunTime&) = delete;

  Console& console() { return console_; }
  ConsolePort& port() { return console_.port(); }

  // Console statements say what they are when they begin; the closing
  // pause's end of input is reported with the kind of the last one.
  void begin_console_statement(StatementKind kind) { last_statement_kind_ = kind; }
  StatementKind last_statement_kind() const { return last_statement_kind_; }

  // The ending sequence, run once: the owed line end to standard output,
  // then the exit with `status`. A second call (a report raised while the
  // ending runs) leaves with the status chosen first.
  [[noreturn]] void end_program(int status);

  bool ending_in_progress() const { return ending_in_progress_; }

  // Report parts that outlive a single report.
  void record_unit_name(std::string_view name) { recorded_unit_name_ = name; }
  std::string_view recorded_unit_name() const { return recorded_unit_name_; }

 private:
  Console console_;
  StatementKind last_statement_kind_ = StatementKind::bare;
  std::string_view recorded_unit_name_;
  bool ending_in_progress_ = false;
  int chosen_status_ = 0;
};

// The run-time that reports go to; there is exactly one while a run lasts.
RunTime& installed_run_time();

// Fails the console statement in progress: writes the report for `number`
// and ends the program with status 1.
[[noreturn]] void raise_runtime_error(int number, StatementKind kind);

// Writes one report to standard error, each part as soon as it is ready.
// Ends the program with status 1 unless the ending sequence is running
// already; then it returns.
void write_error_report(int number, std::string_view message, StatementKind kind);

}  // namespace kokbul
