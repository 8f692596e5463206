#include "runtime/error_messages.h"

namespace kokbul {

std::string_view error_message(int number) {
  switch (number) {
    case 6100: return "integer too large: expected a whole number from -2147483648 to 2147483647";
    case 6101: return "not a valid integer: expected digits with an optional sign";
    case 6102: return "real number beyond the double-precision range: expected a magnitude up to 3.4028234E38";
    case 6103: return "not a valid real number: expected digits with an optional point and exponent";
    case 6104: return "real number beyond the single-precision range: expected a magnitude up to 3.4028234E38";
    case 6302: return "second radix mark # in an integer: expected radix#digits";
    case 6303: return "radix out of range: expected a radix from 2 to 36 before #";
    case 6407: return "typed line too long: a line holds at most 132 bytes with its line end";
    case 6421: return "output refused: access denied or the file is locked";
    case 6422: return "output not stored: device full or file size limit reached";
    case 6500: return "standard input cannot be read: the read failed";
    case 6501: return "end of input: more input was expected";
    case 6502: return "repeat count below 1: expected a count of at least 1 before *";
    case 6503: return "second repeat count in one value: expected one count before *";
    case 6504: return "quoted or parenthesized value: expected a plain number";
    case 6700: return "not enough memory to start the console";
    default: return {};
  }
}

}  // namespace kokbul
