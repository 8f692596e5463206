#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console_io/console.h"
#include "runtime/run_time.h"

namespace kokbul {

// One free-form output statement on the console: text and real items laid
// out into records of at most 79 columns after the control column, each
// record's text written at once and its line end owed. A refused record
// ends the program through a WRITE report of `run_time`.
class ListWriter {
 public:
  ListWriter(Console& console, RunTime& run_time) : console_(console), run_time_(run_time) {
    items_.reserve(usual_items);
    texts_.reserve(usual_text_bytes);
  }

  void begin_statement();
  // The characters are copied at once.
  void write_text(std::string_view text);
  void write_real(float value);
  // Lays out the items and writes every record; fails when the system
  // refuses a record or its device is full.
  void end_statement();

 private:
  // Room made once for a statement as large as the dialogue's: its longest
  // has six items and at most 81 characters of text, so no statement
  // allocates. Larger statements still grow the room as they need.
  static constexpr std::size_t usual_items = 8;
  static constexpr std::size_t usual_text_bytes = 2 * 80;

  struct Item {
    bool is_real;
    float value;
    std::size_t text_offset;
    std::size_t text_length;
  };

  void lay_out_text(const char* characters, std::size_t length);
  void lay_out_real(float value);
  void put(const char* characters, std::size_t length);
  void begin_record();
  void end_record();

  Console& console_;
  RunTime& run_time_;
  std::vector<Item> items_;
  std::string texts_;
  std::int32_t columns_left_ = 0;
  std::int32_t blanks_owed_ = 0;
  bool after_number_ = false;
  std::int32_t record_length_ = 0;
};

}  // namespace kokbul
