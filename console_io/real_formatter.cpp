/*
 * Hands back a default-constructed RealText for every number, which ListWriter::write_real pads to
 * field width.
 */
#include "console_io/real_formatter.h"

namespace kokbul {

RealText RealFormatter::format_real(float) { return {}; }

}  // namespace kokbul
