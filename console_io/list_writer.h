#pragma once

#include <cstdint>
#include <string_view>

#include "base/compiler_switches.h"
#include "console_io/console_output.h"

namespace kokbul {

// One free-form output statement on the console: text and real items laid
// out into records of at most 79 columns after the control column, each
// record's text written at once and its line end owed. Items are laid out
// as they are handed over, so a text is copied once, straight into the
// record. A refused record ends the program through a WRITE report.
class ListWriter {
 public:
  explicit ListWriter(ConsoleOutput& output) : output_(output) {}

  void begin_statement();
  void write_text(std::string_view text);
  void write_real(float value);
  // Writes the last record; fails when the system refuses a record or its
  // device is full.
  void end_statement();

 private:
  KOKBUL_NOINLINE void write_across_records(const char* characters, std::int32_t left);
  void put(const char* characters, std::size_t length);
  void begin_record();
  void end_record();

  ConsoleOutput& output_;
  std::int32_t columns_left_ = 0;
  std::int32_t blanks_owed_ = 0;
  bool after_number_ = false;
};

}  // namespace kokbul
