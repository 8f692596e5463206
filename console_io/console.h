#pragma once

#include <string_view>

#include "console_io/console_unit.h"
#include "platform/console_port.h"
#include "runtime/console_ending.h"
#include "runtime/run_time.h"

namespace kokbul {

inline constexpr char line_end[] = "\r\n";
inline constexpr char console_unit_name[] = "CON";

// The console of one run: a single unit shared by input and output when
// standard input and standard output are both character devices, otherwise
// one unit for each direction. Which it is is settled once, at start-up.
// It registers its part of the reports and of the ending with the run-time.
class Console final : public ConsoleEnding {
 public:
  Console(ConsolePort& port, RunTime& run_time);
  ~Console();

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  ConsolePort& port() { return port_; }
  ConsoleUnit& output() { return output_unit_; }
  ConsoleUnit& input() { return shared_ ? output_unit_ : input_unit_; }
  bool shared() const { return shared_; }

  // Writes carriage return and line feed when the output owes them; the flag
  // stays as it is. A line end that could not be stored fails as a record
  // would.
  void write_owed_line_end();
  WriteOutcome end_output_line() override;

  // `message` and a line end in one write, outside any output statement,
  // failing as a record would. A message longer than a record is cut to
  // one.
  void write_message_line(std::string_view message);

  std::string_view unit_name() const override { return console_unit_name; }
  // On a shared console the rest of the typed line is dropped.
  void drop_typed_input() override;

 private:
  ConsolePort& port_;
  RunTime& run_time_;
  ConsoleUnit output_unit_;
  ConsoleUnit input_unit_;
  bool shared_;
};

}  // namespace kokbul
