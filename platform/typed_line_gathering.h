#pragma once

#include <cstddef>

#include "platform/console_port.h"

namespace kokbul {

// How reads of standard input hand out what comes, as the device's mode
// says.
enum class InputReads {
  // As it comes: one whole typed line from a terminal in its line mode,
  // whatever has been sent from a file, pipe or socket.
  as_they_come,
  // Each typed byte as it comes, from a terminal out of its line mode; a
  // typed line ends at its line feed.
  typed_bytes,
  // The same, from a terminal that hands out Enter as the carriage return
  // it is (a raw terminal, a Windows console without line input): that
  // carriage return ends the typed line too.
  typed_bytes_enter_as_return,
};

// What one read of at most one typed byte brought.
enum class TypedRead {
  byte,
  // No byte: a read that waits only so long ran out (or, back in line
  // mode, the input or a line sent with the end-of-file key has ended).
  nothing_yet,
  // The terminal has gone: its other side has closed.
  hung_up,
  failed,
};

// What a terminal says after a read brought nothing.
enum class TypedWait { byte_waiting, line_mode_again, hung_up };

// What one typed byte is to the line being gathered.
enum class TypedByte { of_the_line, ends_line, drops_line };

inline constexpr char interrupt_key = '\x03';     // Ctrl+C
inline constexpr char end_of_input_key = '\x04';  // Ctrl+D

constexpr TypedByte typed_byte_meaning(char byte, InputReads reads) {
  if (byte == '\n') return TypedByte::ends_line;
  if (byte == '\r' && reads == InputReads::typed_bytes_enter_as_return) {
    return TypedByte::ends_line;
  }
  // Out of line mode Ctrl+C and Ctrl+D come as bytes, neither a signal nor
  // an end of input: the user is stopping, so the line goes as at a hang-up.
  if (byte == interrupt_key || byte == end_of_input_key) return TypedByte::drops_line;
  return TypedByte::of_the_line;
}

// Whether a read from a terminal in its line mode may have been cut short
// by a change of mode: another program that takes the terminal out of line
// mode hands the waiting read what has been typed so far. A read that ends
// its line, fills what was asked, or failed is as line mode gave it.
constexpr bool may_be_cut_by_mode_change(const char* bytes, ReadOutcome read,
                                         std::size_t capacity) {
  if (read.failed || read.count >= capacity) return false;
  return read.count == 0 || bytes[read.count - 1] != '\n';
}

// Gathers a typed line from a terminal out of its line mode, one byte a
// read, to its line end, into `into`, which holds `count` bytes of it
// already. A line comes out as line mode would hand it out: whole, however
// slowly it was typed or in how many pieces it was sent, ended by a line
// feed (Enter's carriage return is given as one), and without any of the
// line typed after it, which stays for its reader. A line that the user
// drops or that a hang-up or a failing read cuts brings nothing: half a
// line is never a command or a value. `terminal` has:
//   TypedRead read_byte(char* into)   reads at most one byte;
//   TypedWait wait_for_byte()         after a read that brought nothing.
template <typename Terminal>
ReadOutcome gather_typed_line(char* into, std::size_t count, std::size_t capacity, InputReads reads,
                              Terminal& terminal) {
  constexpr ReadOutcome dropped{0, false};
  while (count < capacity) {
    switch (terminal.read_byte(into + count)) {
      case TypedRead::byte:
        break;
      case TypedRead::nothing_yet:
        switch (terminal.wait_for_byte()) {
          case TypedWait::byte_waiting:
            continue;
          case TypedWait::line_mode_again:
            // Nothing is what line mode gives at the end of the input or
            // of a line the end-of-file key sent: the line as it is.
            return {count, false};
          case TypedWait::hung_up:
            return dropped;
        }
        continue;
      case TypedRead::hung_up:
        return dropped;
      case TypedRead::failed:
        return {0, true};
    }
    switch (typed_byte_meaning(into[count], reads)) {
      case TypedByte::of_the_line:
        ++count;
        break;
      case TypedByte::ends_line:
        into[count++] = '\n';
        return {count, false};
      case TypedByte::drops_line:
        return dropped;
    }
  }
  return {count, false};
}

// One read of standard input by the rules above. `terminal` also has:
//   InputReads reads()                       the mode, looked at now;
//   ReadOutcome read_as_they_come(char*, n)  one plain read.
// The mode is looked at again after a line-mode read that may have been cut
// short by a change of mode, so that the rest of that line is gathered.
template <typename Terminal>
ReadOutcome read_standard_input(char* into, std::size_t capacity, Terminal& terminal) {
  InputReads reads = terminal.reads();
  std::size_t count = 0;
  if (reads == InputReads::as_they_come) {
    const ReadOutcome read = terminal.read_as_they_come(into, capacity);
    if (!may_be_cut_by_mode_change(into, read, capacity)) return read;
    reads = terminal.reads();
    if (reads == InputReads::as_they_come) return read;
    count = read.count;
  }
  return gather_typed_line(into, count, capacity, reads, terminal);
}

}  // namespace kokbul
