#pragma once

#include <string_view>

#include "runtime/error_number.h"

namespace kokbul {

// The one-line message of a run-time error, without a line end. A number
// outside the table has an empty message.
std::string_view error_message(ErrorNumber number);

}  // namespace kokbul
