#include "runtime/error_messages.h"

namespace kokbul {

std::string_view error_message(int number) {
  switch (number) {
    case 6100: return "integer value too large";
    case 6101: return "invalid integer";
    case 6102: return "real value beyond the double-precision range";
    case 6103: return "invalid real";
    case 6104: return "real value outside the single-precision range";
    case 6302: return "second radix mark in an integer";
    case 6303: return "radix outside 2 to 36";
    case 6407: return "typed line too long";
    case 6421: return "write refused by the system";
    case 6422: return "no space left on device";
    case 6500: return "standard input cannot be read";
    case 6501: return "end of input";
    case 6502: return "repeat count less than 1";
    case 6503: return "second repeat count for one value";
    case 6504: return "quoted or parenthesized value for a number";
    case 6700: return "not enough memory for the console";
    default: return {};
  }
}

}  // namespace kokbul
