#pragma once

#include "runtime/error_number.h"
#include "runtime/statement_kind.h"

namespace kokbul {

// What the console's input and output need of the run-time, beside
// FaultHandler for the arithmetic: the kind of the console statement in
// progress, and the one way to fail it. The run-time implements it; the
// console hands it to its input and output, which see nothing else of the
// run-time.
class StatementHandler {
 public:
  // A console statement says what it is when it begins; a failure that
  // belongs to no statement of its own (the closing pause meeting the end
  // of input) is reported with the kind of the last one.
  virtual void begin_statement(StatementKind kind) = 0;
  virtual StatementKind statement_kind() const = 0;

  // Fails the statement in progress: the report of `number` as a statement
  // of `kind`, then the ending with status 1. Raised while the ending runs,
  // it gives up the failing ending step and leaves with the status chosen
  // first. Never returns.
  [[noreturn]] virtual void fail_statement(ErrorNumber number, StatementKind kind) = 0;

 protected:
  ~StatementHandler() = default;
};

}  // namespace kokbul
