#include "console_io/list_writer.h"

#include <algorithm>

#include "conversions/number_conversions.h"

namespace kokbul {
namespace {

constexpr std::int32_t real_field_width = 15;
// A number that follows a number gets one more column: its separating blank.
constexpr std::int32_t real_field_width_after_number = 16;

}  // namespace

void ListWriter::begin_statement() {
  output_.begin_statement();
  begin_record();
  after_number_ = false;
}

void ListWriter::write_text(std::string_view text) {
  after_number_ = false;
  const auto length = static_cast<std::int32_t>(text.size());
  if (length == 0) return;
  // The usual text fits on the record as it stands; only a longer one needs
  // the loop, kept out of line so that this path stays short.
  if (length >= columns_left_) return write_across_records(text.data(), length);
  put(text.data(), text.size());
  columns_left_ -= length;
}

void ListWriter::write_across_records(const char* characters, std::int32_t left) {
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
}

void ListWriter::write_real(float value) {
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

void ListWriter::end_statement() {
  // A statement without characters still shows its (empty) line.
  if (output_.record_length() == 0) put(nullptr, 0);
  end_record();
}

void ListWriter::put(const char* characters, std::size_t length) {
  output_.append(blanks_owed_, characters, length);
  blanks_owed_ = 0;
}

void ListWriter::begin_record() {
  columns_left_ = record_columns;
  blanks_owed_ = 1;
}

void ListWriter::end_record() { output_.write_record(); }

}  // namespace kokbul
