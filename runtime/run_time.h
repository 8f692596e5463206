#pragma once

#include <string_view>

#include "platform/console_port.h"
#include "runtime/console_ending.h"
#include "runtime/floating_point.h"
#include "runtime/report_observer.h"
#include "runtime/report_table.h"
#include "runtime/statement_handler.h"
#include "runtime/statement_kind.h"

namespace kokbul {

// The run-time of one run: the report writer, the kind of the console
// statement in progress and the ending sequence. Made once at start-up; it
// is where the arithmetic's trapped faults and the console's failed
// statements are reported.
class RunTime final : public FaultHandler, public StatementHandler {
 public:
  // Start-up: the floating-point settings of the whole run.
  explicit RunTime(ConsolePort& port);

  RunTime(const RunTime&) = delete;
  RunTime& operator=(const RunTime&) = delete;

  const CheckedArithmetic& arithmetic() const { return arithmetic_; }

  // The console's part of reports and of the ending; until one is
  // registered there is no console to name, empty or end.
  void register_console_ending(ConsoleEnding& ending) { console_ending_ = &ending; }
  void unregister_console_ending(const ConsoleEnding& ending) {
    if (console_ending_ == &ending) console_ending_ = nullptr;
  }

  // Who else is told of each report; none until one is given.
  void observe_reports(ReportObserver* observer) { report_observer_ = observer; }

  void begin_statement(StatementKind kind) override { statement_kind_ = kind; }
  [[noreturn]] void raise_runtime_error(ErrorNumber error) override;
  void judge_write(WriteOutcome outcome) override;

  // Writes the MATH report of the fault and ends the run with status 1;
  // while the ending runs it returns after the report.
  void on_floating_point_trap(FaultKind kind) override;

  // The ending sequence, run once: the owed line end to standard output,
  // then the exit with `status`. A second call (a report raised while the
  // ending runs) leaves with the status chosen first. An owed line end that
  // could not be stored is reported and makes the status 1, unless a report
  // has been written already.
  [[noreturn]] void end_program(int status);

 private:
  // Writes one report to standard error, each part as soon as it is ready.
  // Ends the program with status 1 unless the ending sequence is running
  // already; then it returns.
  void write_error_report(const Report& report, StatementKind kind);
  // The statement a report from `source` names: the one in progress for an
  // input failure, WRITE for output that was not stored, none before the
  // console exists, MATH for a fault.
  StatementKind kind_named_by(ReportSource source) const;

  ConsolePort& port_;
  CheckedArithmetic arithmetic_{*this};
  ConsoleEnding* console_ending_ = nullptr;
  ReportObserver* report_observer_ = nullptr;
  // Until a statement begins, a failure belongs to none.
  StatementKind statement_kind_ = StatementKind::bare;
  bool ending_in_progress_ = false;
  bool report_written_ = false;
  int chosen_status_ = 0;
};

}  // namespace kokbul
