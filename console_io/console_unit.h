#pragma once

#include <string_view>

#include "console_io/console_input.h"
#include "console_io/console_output.h"
#include "console_io/console_record.h"
#include "platform/console_port.h"
#include "runtime/console_ending.h"
#include "runtime/run_time.h"

namespace kokbul {

inline constexpr char console_unit_name[] = "CON";

// The console of one run: its input and its output, which share one record
// buffer when standard input and standard output are both character
// devices, and otherwise have one each. Which it is is settled once, at
// start-up. The console hands the run-time's statement handler to both,
// and registers its part of the reports and of the ending with the
// run-time.
class ConsoleUnit final : public ConsoleEnding {
 public:
  ConsoleUnit(ConsolePort& port, RunTime& run_time);
  ~ConsoleUnit();

  ConsoleUnit(const ConsoleUnit&) = delete;
  ConsoleUnit& operator=(const ConsoleUnit&) = delete;

  ConsoleInput& input() { return input_; }
  ConsoleOutput& output() { return output_; }
  bool shared() const { return shared_; }

  // Waits for the closing pause's line and runs it as a command when it
  // holds two or more characters after trailing blanks and tabs are
  // removed. A line that could not be kept whole is not run: one line on
  // standard error says why. What the line left of a redirected file is
  // the command's to read. Where there is no command interpreter, the line
  // is read and nothing more.
  void run_pause_line();

  std::string_view unit_name() const override { return console_unit_name; }
  // On a shared console the rest of the typed line is dropped.
  void drop_typed_input() override;
  void leave_unread_input() override { input_.give_back_unread_input(); }
  WriteOutcome write_owed_line_end() override { return output_.write_owed_line_end_unchecked(); }

 private:
  ConsolePort& port_;
  RunTime& run_time_;
  bool terminal_;
  bool shared_;
  ConsoleRecord output_record_{};
  ConsoleRecord input_record_{};
  ConsoleOutput output_;
  ConsoleInput input_;
};

}  // namespace kokbul
