#pragma once

#include <cstdint>

#include "console_io/console.h"

namespace kokbul {

// One free-form input statement on the console: values separated by blanks,
// tabs, commas or line ends, with null values, repeat counts and a slash,
// assigned to the targets as they are handed over. Every failure ends the
// program through a READ report.
class ListReader {
 public:
  explicit ListReader(Console& console);

  void begin_statement();
  void read_integer(std::int32_t& target);
  void read_real(float& target);
  void end_statement();

  // (private state: filled in by the input implementation)
};

}  // namespace kokbul
