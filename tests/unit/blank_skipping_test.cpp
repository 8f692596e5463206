#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_io/console_input.h"
#include "console_io/list_reader.h"
#include "tests/support/console_in_memory.h"
#include "tests/support/exit_status.h"

namespace kokbul {
namespace {

// The separators that skipping passes over: blanks and tabs, and the line
// feeds of redirected input.
constexpr char separators[] = {' ', '\t', '\n'};

// Every byte one bit away from a separator; none is a separator itself.
std::vector<char> one_bit_away() {
  std::vector<char> bytes;
  for (const char separator : separators) {
    for (int bit = 0; bit < 8; ++bit) {
      bytes.push_back(static_cast<char>(static_cast<unsigned char>(separator) ^ (1U << bit)));
    }
  }
  return bytes;
}

TEST(BlankSkipping, StopsAtEveryByteOneBitAwayFromASeparator) {
  // Runs of every length put the byte at each place of a machine word, and
  // runs of one separator alone are passed over a word at one look.
  for (const bool terminal : {true, false}) {
    for (const char run_of : {' ', '\t', '\n', '*'}) {
      // A terminal's line feed ends the typed line: no run of them there.
      if (terminal && run_of == '\n') continue;
      for (const char other : one_bit_away()) {
        for (int length = 0; length <= 20; ++length) {
          SCOPED_TRACE(::testing::Message()
                       << "byte " << static_cast<int>(static_cast<unsigned char>(other))
                       << " after " << length << " of " << static_cast<int>(run_of)
                       << (terminal ? ", terminal" : ", redirected"));
          testing::ConsoleInMemory memory(terminal, terminal);
          ConsoleInput& input = memory.console.input();
          input.begin_statement();
          std::string record = "#";
          for (int index = 0; index < length; ++index) {
            // '*' stands for a mix of all three.
            record += run_of != '*' ? run_of : separators[index % (terminal ? 2 : 3)];
          }
          // Ten bytes after it, so that it may stand first in a word too (and
          // no Ctrl+Z three bytes before the record's end, which ends the input).
          record += other;
          record += "yzyzyzyzyz\n";
          memory.port.script_read(record);
          EXPECT_EQ(input.next(), '#');
          input.skip_blanks();
          EXPECT_EQ(input.next(), other);
        }
      }
    }
  }
}

TEST(BlankSkipping, ABlankWithOneBitChangedIsNoSeparatorOfAValue) {
  // " !1" is the value "!1", no integer at all, however many blanks lead.
  for (const bool terminal : {true, false}) {
    for (int blanks = 1; blanks <= 20; ++blanks) {
      SCOPED_TRACE(::testing::Message() << blanks << (terminal ? ", terminal" : ", redirected"));
      testing::ConsoleInMemory memory(terminal, terminal);
      memory.port.script_read(std::string(static_cast<std::size_t>(blanks), ' ') + "!1\n");
      std::int32_t degree = -77;
      const auto status = testing::exit_status_of([&] {
        ListReader reader(memory.console.input());
        reader.begin_statement();
        reader.read_integer(degree);
        reader.end_statement();
      });
      EXPECT_EQ(status, 1);
      EXPECT_NE(memory.port.error_output().find("F6101"), std::string::npos)
          << memory.port.error_output();
      EXPECT_EQ(degree, -77);
    }
  }
}

}  // namespace
}  // namespace kokbul
