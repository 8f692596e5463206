#include "console_io/pause_line.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/support/console_in_memory.h"

namespace kokbul {
namespace {

constexpr const char* typed_too_long =
    "kokbul: the command is longer than 126 characters and was not run\r\n";
constexpr const char* redirected_too_long =
    "kokbul: the command is longer than 128 characters and was not run\r\n";
constexpr const char* holds_zero_byte = "kokbul: the command holds a NUL byte and was not run\r\n";
constexpr const char* holds_return =
    "kokbul: the command holds a carriage return and was not run\r\n";

std::string text_of(std::size_t length) {
  std::string text;
  for (std::size_t index = 0; index < length; ++index) {
    text += static_cast<char>('a' + index % 26);
  }
  return text;
}

struct PauseLineCase {
  const char* name;
  bool terminal;
  // Each scripted read; an empty entry is a read that fails.
  std::vector<std::string> reads;
  std::string command;  // the line handed to the interpreter, when it is run
  const char* notice;   // the refusal's line, when it is not

  friend void PrintTo(const PauseLineCase& pause, std::ostream* out) { *out << pause.name; }
};

class PauseLines : public ::testing::TestWithParam<PauseLineCase> {};

TEST_P(PauseLines, RunExactlyAsTypedOrNotAtAll) {
  const PauseLineCase& pause = GetParam();
  testing::ConsoleInMemory memory(pause.terminal, pause.terminal);
  for (const std::string& bytes : pause.reads) {
    if (bytes.empty()) {
      memory.port.script_failing_read();
    } else {
      memory.port.script_read(bytes);
    }
  }
  const PauseLine line = read_pause_line(memory.console.input());
  EXPECT_EQ(line.refusal_notice(), pause.notice);
  if (line.refusal() == PauseLine::Refusal::none) {
    EXPECT_EQ(line.text(), pause.command);
  }
}

// 126 typed characters (128 bytes with the line end of a console that ends
// lines with carriage return and line feed) and 128 redirected ones are
// kept; what is lost beyond them may only be blanks and tabs.
INSTANTIATE_TEST_SUITE_P(
    Cases, PauseLines,
    ::testing::Values(
        PauseLineCase{"typed_126", true, {text_of(126) + "\n"}, text_of(126), ""},
        PauseLineCase{"typed_126_crlf", true, {text_of(126) + "\r\n"}, text_of(126), ""},
        PauseLineCase{"typed_127", true, {text_of(127) + "\n"}, "", typed_too_long},
        PauseLineCase{"typed_128", true, {text_of(128) + "\n"}, "", typed_too_long},
        PauseLineCase{"typed_129", true, {text_of(129) + "\n"}, "", typed_too_long},
        PauseLineCase{"typed_300", true, {text_of(300) + "\n"}, "", typed_too_long},
        // What follows the pause's read may be one byte, the line sent with
        // the end-of-file key: it is looked at like any longer rest.
        PauseLineCase{"typed_one_byte_beyond_the_read",
                      true,
                      {text_of(120) + std::string(8, ' ') + "x"},
                      "",
                      typed_too_long},
        PauseLineCase{"typed_blanks_beyond",
                      true,
                      {text_of(120) + std::string(80, ' ') + "\t\n"},
                      text_of(120),
                      ""},
        PauseLineCase{"typed_zero_then_text",
                      true,
                      {std::string("echo hi\0there\n", 14)},
                      "",
                      holds_zero_byte},
        PauseLineCase{
            "typed_zero_then_blanks", true, {std::string("echo hi\0 \t\0\n", 12)}, "echo hi", ""},
        // The Enter of a console whose lines end in carriage return and
        // line feed, after a zero byte, loses nothing of the command.
        PauseLineCase{
            "typed_zero_then_crlf", true, {std::string("echo hi\0\r\n", 10)}, "echo hi", ""},
        PauseLineCase{"typed_return_then_text", true, {"echo hi\rthere\n"}, "", holds_return},
        PauseLineCase{"typed_failing_read", true, {""}, "", ""},
        PauseLineCase{"typed_end_of_input", true, {}, "", ""},
        PauseLineCase{"redirected_128", false, {text_of(128) + "\n"}, text_of(128), ""},
        PauseLineCase{"redirected_129", false, {text_of(129) + "\n"}, "", redirected_too_long},
        PauseLineCase{
            "redirected_129_crlf", false, {text_of(129) + "\r\n"}, "", redirected_too_long},
        PauseLineCase{"redirected_blanks_beyond",
                      false,
                      {text_of(128) + std::string(40, ' ') + "\n"},
                      text_of(128),
                      ""},
        PauseLineCase{
            "redirected_zero_then_text", false, {std::string("zz\0rm\n", 6)}, "", holds_zero_byte},
        PauseLineCase{"redirected_zero_then_blanks", false, {std::string("zz\0  \n", 6)}, "zz", ""},
        PauseLineCase{"redirected_zero_then_crlf", false, {std::string("zz\0\r\n", 5)}, "zz", ""},
        // A carriage return is the line's end only before its line feed (or
        // the end of the input, which gives one); text after any other
        // would be cut off the command.
        PauseLineCase{"redirected_return_then_text", false, {"zz\rrm\n"}, "", holds_return},
        PauseLineCase{
            "redirected_return_then_text_at_the_end", false, {"zz\rrm"}, "", holds_return},
        PauseLineCase{
            "redirected_return_then_text_later", false, {"zz\r", "rm\n"}, "", holds_return},
        PauseLineCase{"redirected_return_then_blanks", false, {"zz\r \t\n"}, "zz", ""},
        PauseLineCase{"redirected_return_at_the_end", false, {"zz\r"}, "zz", ""},
        // A line whose end never came, because a read failed, is no line.
        PauseLineCase{"redirected_cut_by_failing_read", false, {"echo rm -rf old", ""}, "", ""},
        PauseLineCase{"redirected_failing_read", false, {""}, "", ""},
        PauseLineCase{"redirected_whole_line_then_failing_read", false, {"zz\n", ""}, "zz", ""},
        // A last line whose end is the end of the input is whole.
        PauseLineCase{"redirected_last_line_without_line_end", false, {"zz"}, "zz", ""}),
    [](const ::testing::TestParamInfo<PauseLineCase>& param) { return param.param.name; });

// What is read away of a long typed line is that line only: the line typed
// after it belongs to whoever reads the terminal next.
TEST(PauseLines, ReadAwayTypedLineEndsAtItsLineFeed) {
  testing::ConsoleInMemory memory(true, true);
  memory.port.script_read(text_of(300) + "\n");
  memory.port.script_read("after\n");
  read_pause_line(memory.console.input());
  std::vector<char> next(16);
  EXPECT_EQ(memory.port.read_input(next.data(), next.size()).count, 6U);
  EXPECT_EQ(std::string(next.data(), 6), "after\n");
}

// Sent with the end-of-file key instead of Enter, a line right at the end
// of a read leaves nothing to read away, and the next typed line is not
// waited for.
TEST(PauseLines, LineEndedAtTheReadLeavesTheNextLineAlone) {
  testing::ConsoleInMemory memory(true, true);
  memory.port.script_read(text_of(128));
  memory.port.script_read("after\n");
  const PauseLine line = read_pause_line(memory.console.input());
  EXPECT_EQ(line.refusal_notice(), typed_too_long);
  EXPECT_EQ(memory.port.read_capacities().size(), 1U);
}

// The console runs a kept line of two characters or more, and for a
// refused one writes its notice and runs nothing.
TEST(PauseLines, TheConsoleRunsAKeptLineAndNamesARefusedOne) {
  struct RunCase {
    const char* name;
    bool terminal;
    std::string typed;
    std::vector<std::string> commands;
    std::string error_output;
  };
  const RunCase cases[] = {
      {"command", true, "echo hi \t\n", {"echo hi"}, ""},
      {"two_characters", false, "zz\n", {"zz"}, ""},
      {"one_character", true, "z\n", {}, ""},
      {"blanks_around_one_character", false, "  z \n", {"  z"}, ""},
      {"empty", false, "\n", {}, ""},
      {"typed_too_long", true, text_of(127) + "\n", {}, typed_too_long},
      {"redirected_too_long", false, text_of(129) + "\n", {}, redirected_too_long},
      {"zero_byte", false, std::string("zz\0rm\n", 6), {}, holds_zero_byte},
  };
  for (const RunCase& run : cases) {
    testing::ConsoleInMemory memory(run.terminal, run.terminal);
    memory.port.script_read(run.typed);
    memory.console.run_pause_line();
    EXPECT_EQ(memory.port.commands(), run.commands) << run.name;
    EXPECT_EQ(memory.port.error_output(), run.error_output) << run.name;
  }
}

// Where there is no command interpreter (a web page), no line runs, and so
// none is refused with a notice either; the line is still read whole.
TEST(PauseLines, WithoutAnInterpreterNothingRunsAndNothingIsSaid) {
  for (const std::string& typed :
       {std::string("echo hi\n"), text_of(300) + "\n", std::string("zz\0rm\n", 6)}) {
    testing::ConsoleInMemory memory(true, true);
    memory.port.remove_command_interpreter();
    memory.port.script_read(typed);
    memory.port.script_read("after\n");
    memory.console.run_pause_line();
    EXPECT_EQ(memory.port.commands(), std::vector<std::string>{});
    EXPECT_EQ(memory.port.error_output(), "");
    std::vector<char> next(16);
    EXPECT_EQ(memory.port.read_input(next.data(), next.size()).count, 6U);
  }
}

// What the pause's line left of a redirected record goes back to the input
// before the command runs, so the command can read it; a terminal's typed
// line is never given back.
TEST(PauseLines, TheRestOfARedirectedRecordIsLeftForTheCommand) {
  struct GiveBackCase {
    const char* name;
    bool terminal;
    std::string input;
    std::vector<std::size_t> given_back;
  };
  const GiveBackCase cases[] = {
      {"rest_of_the_record", false, "zz\nfor the command\n", {16}},
      {"a_line_end_given_by_the_program", false, "zz", {}},
      {"a_record_used_up", false, "zz\n", {}},
      {"after_cr_lf", false, "zz\r\nrest\n", {5}},
      {"a_typed_line", true, "zz\nrest\n", {}},
  };
  for (const GiveBackCase& pause : cases) {
    testing::ConsoleInMemory memory(pause.terminal, pause.terminal);
    memory.port.script_read(pause.input);
    memory.console.run_pause_line();
    EXPECT_EQ(memory.port.commands(), std::vector<std::string>{"zz"}) << pause.name;
    EXPECT_EQ(memory.port.given_back(), pause.given_back) << pause.name;
  }
}

}  // namespace
}  // namespace kokbul
