/*
 * Plays back scripted reads from the front of a queue and logs each call, so that a test can check
 * what was asked for as well as what came of it.
 */
#include "tests/support/memory_console_port.h"

#include <algorithm>
#include <cstring>

namespace kokbul::testing {

ReadOutcome MemoryConsolePort::read_input(char* into, std::size_t capacity) {
  read_capacities_.push_back(capacity);
  if (reads_.empty()) return {};
  Read& next = reads_.front();
  // A failure uses up its entry, so the following read goes on with the next one.
  if (next.fails) {
    front_partly_read_ = false;
    reads_.pop_front();
    return {0, true};
  }
  const std::size_t count = std::min(capacity, next.bytes.size());
  std::memcpy(into, next.bytes.data(), count);
  next.bytes.erase(0, count);
  front_partly_read_ = !next.bytes.empty();
  if (!front_partly_read_) reads_.pop_front();
  return {count, false};
}

WriteOutcome MemoryConsolePort::write_output(const char* bytes, std::size_t length) {
  const std::size_t index = output_writes_.size();
  output_writes_.emplace_back(bytes, length);
  // A failed write is already in output_writes_ but stays out of output_. The default index is the
  // largest std::size_t, so without a call of fail_output_writes_from no write gets here.
  if (index >= failing_write_index_) return failure_;
  output_.append(bytes, length);
  return WriteOutcome::written;
}

void MemoryConsolePort::write_error(const char* bytes, std::size_t length) {
  error_output_.append(bytes, length);
}

}  // namespace kokbul::testing
