#include "console_io/list_writer.h"

#include <algorithm>
#include <cstring>

#include "conversions/number_conversions.h"

namespace kokbul {
namespace {

constexpr std::int32_t record_columns = 79;
constexpr std::int32_t real_field_width = 15;
// A number that follows a number gets one more column: its separating blank.
constexpr std::int32_t real_field_width_after_number = 16;

}  // namespace

void ListWriter::begin_statement() {
  run_time_.begin_console_statement(StatementKind::write);
  items_.clear();
  texts_.clear();
}

void ListWriter::write_text(std::string_view text) {
  items_.push_back({false, 0.0F, texts_.size(), text.size()});
  texts_.append(text);
}

void ListWriter::write_real(float value) { items_.push_back({true, value, 0, 0}); }

void ListWriter::end_statement() {
  begin_record();
  after_number_ = false;
  for (const Item& item : items_) {
    if (item.is_real) {
      lay_out_real(item.value);
    } else {
      lay_out_text(texts_.data() + item.text_offset, item.text_length);
    }
  }
  // A statement without characters still shows its (empty) line.
  if (record_length_ == 0) put(nullptr, 0);
  end_record();
}

void ListWriter::lay_out_text(const char* characters, std::size_t length) {
  auto left = static_cast<std::int32_t>(length);
  while (left >= columns_left_) {
    put(characters, static_cast<std::size_t>(columns_left_));
    characters += columns_left_;
    left -= columns_left_;
    end_record();
    begin_record();
  }
  if (left > 0) {
    put(characters, static_cast<std::size_t>(left));
    columns_left_ -= left;
  }
  after_number_ = false;
}

void ListWriter::lay_out_real(float value) {
  const RealText text = RealFormatter::format_real(value);
  // The text is never longer than the array that holds it, nor the array
  // than the field: the padding in front of the text cannot go below 0.
  static_assert(real_field_width >= RealText::capacity);
  const std::int32_t length = std::clamp(text.length, 0, RealText::capacity);
  const std::int32_t width = after_number_ ? real_field_width_after_number : real_field_width;
  after_number_ = true;
  const std::int32_t padding = width - length;
  blanks_owed_ += padding;
  if (width >= columns_left_) {
    // The number moves to a new record, and the first of its own blanks
    // becomes that record's control column.
    end_record();
    begin_record();
    blanks_owed_ = padding > 0 ? padding : 1;
  }
  put(text.chars.data(), static_cast<std::size_t>(length));
  columns_left_ -= width;
}

void ListWriter::put(const char* characters, std::size_t length) {
  char* record = console_.output().buffer.data();
  std::memset(record + record_length_, ' ', static_cast<std::size_t>(blanks_owed_));
  record_length_ += blanks_owed_;
  blanks_owed_ = 0;
  if (length > 0) std::memcpy(record + record_length_, characters, length);
  record_length_ += static_cast<std::int32_t>(length);
}

void ListWriter::begin_record() {
  record_length_ = 0;
  columns_left_ = record_columns;
  blanks_owed_ = 1;
}

void ListWriter::end_record() {
  console_.write_owed_line_end();
  ConsoleUnit& unit = console_.output();
  // The control column is never shown.
  run_time_.check_output_write(console_.port().write_output(
      unit.buffer.data() + 1, static_cast<std::size_t>(record_length_ - 1)));
  unit.output_line_open = true;
}

}  // namespace kokbul
