/*
 * Supplies the part of a report's second line that depends on the statement kind.
 */
#include "runtime/statement_kind.h"

#include <array>

namespace kokbul {

std::string_view statement_kind_text(StatementKind kind) {
  // The kind's value is the index, unchecked, so the order must follow StatementKind: read is 7
  // and gives ": READ(". Texts 0 to 10 leave a parenthesis open, which write_error_report closes
  // after the unit's name.
  static constexpr std::array<std::string_view, 17> texts = {
      ": (",
      ": CLOSE(",
      ": WRITE(",
      ": ENDFILE(",
      ": INQUIRE(",
      ": LOCKING(",
      ": OPEN(",
      ": READ(",
      ": REWIND(",
      ": BACKSPACE(",
      ": EOF(",
      ": $DEBUG\r\n- ",
      ": ALLOCATE\r\n- ",
      ": DEALLOCATE\r\n- ",
      ": BEGINTHREAD\r\n- ",
      ": MATH\r\n- ",
      "\r\n- ",
  };
  return texts[static_cast<std::size_t>(kind)];
}

}  // namespace kokbul
