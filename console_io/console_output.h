#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "console_io/console_record.h"
#include "platform/console_port.h"
#include "runtime/statement_handler.h"

namespace kokbul {

// The console's standard output: the record an output statement lays out,
// written at once when it is complete, and the line end each written
// record owes. A record's line end goes out in front of the next record,
// or in the ending; on a console shared with typed input the user's Enter
// may end the line instead. Output that could not be stored (a full
// device, a refused write) fails the statement as a WRITE, wherever it was
// written.
class ConsoleOutput {
 public:
  ConsoleOutput(ConsolePort& port, StatementHandler& statements, ConsoleRecord& record)
      : port_(port), statements_(statements), record_(record) {}

  ConsoleOutput(const ConsoleOutput&) = delete;
  ConsoleOutput& operator=(const ConsoleOutput&) = delete;

  // An output statement begins, with an empty record.
  void begin_statement() {
    statements_.begin_statement(StatementKind::write);
    length_ = 0;
  }

  // The record so far: its first byte is the control column, never shown.
  std::int32_t record_length() const { return length_; }
  // Lays `blanks` blanks, then `length` characters, onto the end of the
  // record; the caller keeps within the record's size.
  void append(std::int32_t blanks, const char* characters, std::size_t length) {
    char* end = record_.data() + length_;
    // Mostly the one blank in front of a record's text: stored, not set.
    if (blanks == 1) {
      *end = ' ';
    } else {
      std::memset(end, ' ', static_cast<std::size_t>(blanks));
    }
    if (length > 0) std::memcpy(end + blanks, characters, length);
    length_ += blanks + static_cast<std::int32_t>(length);
  }
  // Writes the owed line end, then the record without its control column in
  // one write; the record's own line end is then owed, and the next record
  // begins empty.
  void write_record();

  bool output_line_open() const { return output_line_open_; }
  // Writes carriage return and line feed when they are owed; they stay
  // owed, as the record's line is still the last one begun.
  void write_owed_line_end();
  // The same for the ending, which judges the outcome itself.
  WriteOutcome write_owed_line_end_unchecked();
  // The user's Enter has already begun a new line on the screen.
  void forgo_owed_line_end() { output_line_open_ = false; }

  // `message` and a line end in one write, outside any output statement. A
  // message longer than a record is cut to one. The line end is the
  // console's unless another is given.
  void write_message_line(std::string_view message, std::string_view message_line_end = line_end);

 private:
  void check(WriteOutcome outcome) {
    if (outcome != WriteOutcome::written) judge(outcome);
  }
  void judge(WriteOutcome outcome);

  ConsolePort& port_;
  StatementHandler& statements_;
  ConsoleRecord& record_;
  std::int32_t length_ = 0;
  bool output_line_open_ = false;
};

}  // namespace kokbul
