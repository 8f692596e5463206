#pragma once

#include "platform/console_port.h"
#include "runtime/report_table.h"
#include "runtime/statement_kind.h"

namespace kokbul {

// What the console's input and output need of the run-time, beside
// FaultHandler for the arithmetic: to say which statement is in progress,
// and to fail it. The run-time implements it and keeps the kind; the
// console hands it to its input and output, which see nothing else of the
// run-time.
class StatementHandler {
 public:
  // A console statement says what it is when it begins.
  virtual void begin_statement(StatementKind kind) = 0;

  // Fails the statement in progress with the report of `error`, then ends
  // the run with status 1. An input failure names the last statement begun,
  // so that the closing pause, which begins none, meeting the end of input
  // names the statement before it. Raised while the ending runs, it gives
  // up the failing ending step and leaves with the status chosen first.
  [[noreturn]] virtual void raise_runtime_error(ErrorNumber error) = 0;

  // What became of a write to standard output: output that could not be
  // stored fails as a WRITE, and this does not return; any other outcome
  // counts as written.
  virtual void judge_write(WriteOutcome outcome) = 0;

 protected:
  ~StatementHandler() = default;
};

}  // namespace kokbul
