#pragma once

#include <string_view>

namespace kokbul {

// Whether `argument` is the system's own spelling of --help, the one its
// commands answer to: /? on Windows, none on POSIX systems or in a page.
// Each port file defines it.
bool is_system_usage_switch(std::string_view argument);

// How the system's own commands end the lines they write: a line feed on
// POSIX systems, carriage return and line feed on Windows. The usage text
// and the version line end so, so that a script that reads them gets the
// text alone; the dialogue keeps its records' line ends. Each port file
// defines it.
std::string_view system_line_end();

}  // namespace kokbul
