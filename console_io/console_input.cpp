#include "console_io/console_input.h"

#include <bit>
#include <cstring>
#include <utility>

namespace kokbul {
namespace {

// A typed line ended by carriage return and line feed carries its Ctrl+Z
// three bytes before the end of the record.
constexpr std::int32_t end_of_file_distance = 3;
// A terminal that ends typed lines with a lone line feed carries it two
// bytes before the end.
constexpr std::int32_t terminal_end_of_file_distance = 2;

// Blanks are passed over a machine word at a time.
constexpr std::int32_t word_bytes = 8;
constexpr std::uint64_t byte_ones = 0x0101010101010101;
constexpr std::uint64_t byte_highs = 0x8080808080808080;
constexpr std::uint64_t byte_lows = 0x7f7f7f7f7f7f7f7f;
constexpr std::uint64_t all_blanks = byte_ones * ' ';

// The high bit set in exactly the bytes of `word` that are zero: adding 0x7f
// to the low seven bits of a byte carries into its high bit unless all seven
// are zero (and never beyond it, as 0x7f + 0x7f < 0x100), and the byte's own
// high bit is added in by the or.
constexpr std::uint64_t zero_bytes(std::uint64_t word) {
  return ~(((word & byte_lows) + byte_lows) | word | byte_lows);
}

// How many bytes, in memory order, come before the first byte whose high
// bit is set in `marks` (which is not zero).
std::int32_t bytes_before_first(std::uint64_t marks) {
  if constexpr (std::endian::native == std::endian::little) {
    return std::countr_zero(marks) / 8;
  } else {
    return std::countl_zero(marks) / 8;
  }
}

bool is_blank(char byte) { return byte == ' ' || byte == '\t'; }

}  // namespace

void ConsoleInput::begin_statement() {
  statements_.begin_statement(StatementKind::read);
  if (shared_output_ != nullptr && shared_output_->output_line_open()) {
    shared_output_->write_owed_line_end();
    // The prompt was laid out in the buffer this input shares.
    drop_record();
  }
}

// One record's bytes: a single read at a terminal, which hands out one typed
// line. A pipe, FIFO or socket hands out whatever its writer has sent so
// far, so a redirected record is gathered until it is full or ends a line;
// a value sent in two pieces then stays one value. A read that stops the
// gathering by ending or failing is held for the next record.
//
// A full record that did not end its line leaves it open: when the input
// then ends, or a read fails, that is the line's end, given as a record of
// the line feed alone, and the end or the failure is held for the record
// after it. The line's last value is then read as in any shorter line.
ReadOutcome ConsoleInput::read_record_bytes() {
  input_bytes_ = 0;
  if (held_read_) return *std::exchange(held_read_, std::nullopt);
  char* record = record_.data();
  const ReadOutcome first = port_.read_input(record, record_.size());
  if (terminal_) return first;
  if (first.count == 0 && std::exchange(record_line_open_, false)) {
    held_read_ = first;
    record[0] = line_feed;
    return {1, false};
  }
  std::size_t count = first.count;
  while (count > 0 && count < record_.size() && record[count - 1] != line_feed) {
    const ReadOutcome more = port_.read_input(record + count, record_.size() - count);
    if (more.count == 0) {
      held_read_ = more;
      break;
    }
    count += more.count;
  }
  record_line_open_ = count == record_.size() && record[count - 1] != line_feed;
  input_bytes_ = static_cast<std::int32_t>(count);
  return {count, first.failed};
}

char ConsoleInput::read_record() {
  const std::optional<char> first = read_record_unless_it_fails();
  if (!first) fail(ErrorNumber::read_failed);
  return *first;
}

std::optional<char> ConsoleInput::read_record_unless_it_fails() {
  const ReadOutcome read = read_record_bytes();
  if (read.ends_input()) fail(ErrorNumber::end_of_input);
  if (read.failed) return std::nullopt;

  char* record = record_.data();
  const auto count = static_cast<std::int32_t>(read.count);
  position_ = 0;
  last_ = count - 1;
  const char final_byte = record[count - 1];
  // A last line without a line end gets one, so that it ends like any other.
  if (count < record_bytes && final_byte != line_feed) {
    record[count] = line_feed;
    ++last_;
  }
  // A full terminal record without its line feed is a line too long to type.
  // The rest of it must not reach whoever reads the terminal next.
  if (terminal_ && count == record_bytes && final_byte != line_feed) {
    auto forget = [](std::string_view) {};
    discard_rest_of_typed_line(forget);
    fail(ErrorNumber::typed_line_too_long);
  }
  const bool typed_end_of_file = count >= end_of_file_distance &&
                                 record[count - end_of_file_distance] == end_of_file_character;
  const bool terminal_end_of_file =
      terminal_ && count >= terminal_end_of_file_distance &&
      record[count - terminal_end_of_file_distance] == end_of_file_character &&
      final_byte == line_feed;
  if (typed_end_of_file || terminal_end_of_file) fail(ErrorNumber::end_of_input);

  position_ = 1;
  return record[0];
}

void ConsoleInput::skip_blanks() {
  const char* record = record_.data();
  std::int32_t position = position_;
  const std::int32_t end = last_ + 1;
  // At a terminal the third pattern is the blank's again, and matches
  // nothing more.
  const char third = terminal_ ? ' ' : line_feed;
  const std::uint64_t third_pattern = byte_ones * static_cast<unsigned char>(third);
  const auto separator = [third](char byte) { return is_blank(byte) || byte == third; };
  while (end - position >= word_bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, record + position, word_bytes);
    // A word of one separator, as long runs are made of, is passed over at
    // one look.
    if (word == all_blanks || word == third_pattern) {
      position += word_bytes;
      continue;
    }
    const std::uint64_t separators = zero_bytes(word ^ all_blanks) |
                                     zero_bytes(word ^ (byte_ones * '\t')) |
                                     zero_bytes(word ^ third_pattern);
    const std::uint64_t others = ~separators & byte_highs;
    if (others != 0) {
      position_ = position + bytes_before_first(others);
      return;
    }
    position += word_bytes;
  }
  while (position < end && separator(record[position])) ++position;
  position_ = position;
}

std::size_t ConsoleInput::words_of_bytes_from(const char* begin, const char* end,
                                              unsigned char lowest) {
  // Adding 128 - lowest to the low seven bits of a byte carries into its
  // high bit exactly when they are lowest or more (and never beyond it);
  // a byte whose own high bit is set is above anyway.
  const std::uint64_t raise = byte_ones * static_cast<unsigned char>(0x80 - lowest);
  const auto high_bits = [raise](const char* bytes) {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, word_bytes);
    return (((word & byte_lows) + raise) | word) & byte_highs;
  };
  const auto length = static_cast<std::size_t>(end - begin);
  std::size_t taken = 0;
  // Two words a look, then the one that may be left.
  while (length - taken >= 2 * word_bytes &&
         (high_bits(begin + taken) & high_bits(begin + taken + word_bytes)) == byte_highs) {
    taken += 2 * word_bytes;
  }
  if (length - taken >= word_bytes && high_bits(begin + taken) == byte_highs) taken += word_bytes;
  return taken;
}

void ConsoleInput::give_back_unread_input() {
  if (terminal_) return;
  const std::int32_t unread = input_bytes_ - position_;
  drop_record();
  if (unread > 0) port_.give_back_input(static_cast<std::size_t>(unread));
}

void ConsoleInput::finish_line() {
  if (terminal_) {
    // Nothing of this line has been read yet: the line still has to be
    // typed, and it is dropped whole.
    if (last_ == -1 && position_ == 0) read_record();
    drop_record();
  } else {
    // The rest of the line is looked through a record at a time; a record
    // used up without its line feed is followed into the next.
    for (;;) {
      const char* begin = record_.data() + position_;
      const auto left = static_cast<std::size_t>(last_ + 1 - position_);
      const void* found = std::memchr(begin, line_feed, left);
      if (found != nullptr) {
        position_ += static_cast<std::int32_t>(static_cast<const char*>(found) - begin) + 1;
        break;
      }
      position_ = last_ + 1;
      if (read_record() == line_feed) break;
    }
  }
  if (shared_output_ != nullptr) shared_output_->forgo_owed_line_end();
}

}  // namespace kokbul
