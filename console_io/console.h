#pragma once

#include "console_io/console_unit.h"
#include "platform/console_port.h"

namespace kokbul {

inline constexpr char line_end[] = "\r\n";
inline constexpr char console_unit_name[] = "CON";

// The console of one run: a single unit shared by input and output when
// standard input and standard output are both character devices, otherwise
// one unit for each direction. Which it is is settled once, at start-up.
class Console {
 public:
  explicit Console(ConsolePort& port);

  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  ConsolePort& port() { return port_; }
  ConsoleUnit& output() { return output_unit_; }
  ConsoleUnit& input() { return shared_ ? output_unit_ : input_unit_; }
  bool shared() const { return shared_; }

  // Writes carriage return and line feed when the output owes them; the flag
  // stays as it is and the write's result is of no interest.
  void write_owed_line_end();

 private:
  ConsolePort& port_;
  ConsoleUnit output_unit_;
  ConsoleUnit input_unit_;
  bool shared_;
};

}  // namespace kokbul
