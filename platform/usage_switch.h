#pragma once

#include <string_view>

namespace kokbul {

// Whether a lone command-line argument asks for the usage text: --help, and
// on Windows also /?, the spelling the system's own commands answer to.
constexpr bool asks_for_usage(std::string_view argument) {
#ifdef _WIN32
  if (argument == "/?") return true;
#endif
  return argument == "--help";
}

}  // namespace kokbul
