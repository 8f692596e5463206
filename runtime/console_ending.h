#pragma once

#include <string_view>

#include "platform/console_port.h"

namespace kokbul {

// What the run-time's reports and ending must do to the console, which the
// run-time itself does not know: the console registers this with it.
class ConsoleEnding {
 public:
  // The console's name, which the report of a failed statement shows.
  virtual std::string_view unit_name() const = 0;

  // A report is about to be written: what the user typed after the failing
  // value must not be read by anyone after this program.
  virtual void drop_typed_input() = 0;

  // The ending sequence: what the program did not use of its input is left
  // for whoever reads that input next.
  virtual void leave_unread_input() = 0;

  // The ending sequence: a written record's owed line end goes out now;
  // what became of that write decides whether the run still ends well.
  virtual WriteOutcome write_owed_line_end() = 0;

 protected:
  ~ConsoleEnding() = default;
};

}  // namespace kokbul
