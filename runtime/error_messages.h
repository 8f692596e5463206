#pragma once

#include <string_view>

namespace kokbul {

// The one-line message of a run-time error number, without a line end.
// Unknown numbers have an empty message.
std::string_view error_message(int number);

}  // namespace kokbul
