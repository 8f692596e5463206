/*
 * Sends each record without a line end of its own and notes that one is owed, so the next record
 * writes it first.
 */
#include "console_io/console_output.h"

#include <algorithm>
#include <cstring>

#include "base/compiler_switches.h"

namespace kokbul {

void ConsoleOutput::write_record() {
  write_owed_line_end();
  // Byte 0 of the record is not sent: a length_ of 81 writes 80 bytes, so length_ must be at least
  // 1.
  check(port_.write_output(record_.data() + 1, static_cast<std::size_t>(length_ - 1)));
  output_line_open_ = true;
  length_ = 0;
}

void ConsoleOutput::write_owed_line_end() { check(write_owed_line_end_unchecked()); }

WriteOutcome ConsoleOutput::write_owed_line_end_unchecked() {
  if (!output_line_open_) return WriteOutcome::written;
  return port_.write_output(line_end.data(), line_end_bytes);
}

void ConsoleOutput::write_message_line(std::string_view message,
                                       std::string_view message_line_end) {
  ConsoleRecord shown{};
  // Room for the line end is set aside first: when it takes two bytes, a 200-byte message keeps
  // 130 of the record's 132.
  const std::size_t length = std::min(message.size(), shown.size() - message_line_end.size());
  std::memcpy(shown.data(), message.data(), length);
  std::memcpy(shown.data() + length, message_line_end.data(), message_line_end.size());
  check(port_.write_output(shown.data(), length + message_line_end.size()));
}

// Kept out of line: a write that was not stored is the rare case.
KOKBUL_COLD void ConsoleOutput::judge(WriteOutcome outcome) { statements_.judge_write(outcome); }

}  // namespace kokbul
