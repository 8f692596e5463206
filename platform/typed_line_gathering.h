#pragma once

#include <cstddef>

#include "platform/console_port.h"

namespace kokbul {

// A terminal out of its line mode hands out each byte as it comes, not a
// line. Read one byte at a time up to the line feed, a line comes out as
// line mode would hand it out: whole, however slowly it was typed or in
// how many pieces it was sent, and without any of the line typed after it,
// which stays for its reader. `read_one(into)` reads at most one byte. A
// read that ends the input or fails ends the gathering: the bytes before it
// are the line's, and the next read meets the end or the failure.
template <typename ReadOne>
ReadOutcome gather_typed_line(char* into, std::size_t capacity, ReadOne read_one) {
  std::size_t count = 0;
  while (count < capacity) {
    const ReadOutcome read = read_one(into + count);
    if (read.count == 0) return count > 0 ? ReadOutcome{count, false} : read;
    if (into[count++] == '\n') break;
  }
  return {count, false};
}

}  // namespace kokbul
