#pragma once

#include <string_view>

#include "platform/console_port.h"
#include "runtime/console_ending.h"
#include "runtime/error_number.h"
#include "runtime/floating_point.h"
#include "runtime/statement_handler.h"
#include "runtime/statement_kind.h"

namespace kokbul {

// The run-time of one run: the report writer, the kind of the last console
// statement and the ending sequence. Made once at start-up; it is where the
// arithmetic's trapped faults and the console's failed statements are
// reported.
class RunTime final : public FaultHandler, public StatementHandler {
 public:
  // Start-up: the floating-point settings of the whole run.
  explicit RunTime(ConsolePort& port);

  RunTime(const RunTime&) = delete;
  RunTime& operator=(const RunTime&) = delete;

  ConsolePort& port() { return port_; }
  const CheckedArithmetic& arithmetic() const { return arithmetic_; }

  // The console's part of reports and of the ending; until one is
  // registered there is no console to name, empty or end.
  void register_console_ending(ConsoleEnding& ending) { console_ending_ = &ending; }
  void unregister_console_ending(const ConsoleEnding& ending) {
    if (console_ending_ == &ending) console_ending_ = nullptr;
  }

  // Console statements say what they are when they begin; the closing
  // pause's end of input is reported with the kind of the last one.
  void begin_statement(StatementKind kind) override { last_statement_kind_ = kind; }
  StatementKind statement_kind() const override { return last_statement_kind_; }

  // The ending sequence, run once: the owed line end to standard output,
  // then the exit with `status`. A second call (a report raised while the
  // ending runs) leaves with the status chosen first. An owed line end that
  // could not be stored is reported and makes the status 1, unless a report
  // has been written already.
  [[noreturn]] void end_program(int status);

  bool ending_in_progress() const { return ending_in_progress_; }

  // Report parts that outlive a single report.
  void record_unit_name(std::string_view name) { recorded_unit_name_ = name; }
  std::string_view recorded_unit_name() const { return recorded_unit_name_; }

  // Fails the console statement in progress: writes the report for `number`
  // and ends the program with status 1.
  [[noreturn]] void fail_statement(ErrorNumber number, StatementKind kind) override;

  // Writes one report to standard error, each part as soon as it is ready.
  // Ends the program with status 1 unless the ending sequence is running
  // already; then it returns.
  void write_error_report(int number, std::string_view message, StatementKind kind);

  // Writes the MATH report of the fault and ends the run with status 1.
  void on_floating_point_trap(FaultKind kind) override;

 private:
  ConsolePort& port_;
  CheckedArithmetic arithmetic_{*this};
  ConsoleEnding* console_ending_ = nullptr;
  StatementKind last_statement_kind_ = StatementKind::bare;
  std::string_view recorded_unit_name_;
  bool ending_in_progress_ = false;
  bool report_written_ = false;
  int chosen_status_ = 0;
};

}  // namespace kokbul
