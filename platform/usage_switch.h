#pragma once

#include <string_view>

namespace kokbul {

// Whether `argument` is the system's own spelling of --help, the one its
// commands answer to: /? on Windows, none on POSIX systems or in a page.
// Each port file defines it.
bool is_system_usage_switch(std::string_view argument);

}  // namespace kokbul
