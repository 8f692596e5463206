/*
 * Runs the dialogue program on a console held in memory and checks which messages reach the page
 * and in what order. The dialogue's observers lead to the send_page_message defined here, which
 * turns each message into one line of text and appends it to a shared list. page_run empties that
 * list, plays a script of typed lines and returns the messages with the terminal output.
 * console_run plays the same script without observers, so each case can also show that observing
 * leaves the output as it was.
 */
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/page_messages.h"
#include "program/main_dialogue_observer.h"
#include "solver/dialogue.h"
#include "tests/support/console_in_memory.h"
#include "tests/support/exit_status.h"

namespace kokbul {
namespace {

// Every message the page would get, in order, as one line each: the kind,
// then the texts, then the numbers, e.g. "value A 1" or "reading degree".
std::vector<std::string> sent;

}  // namespace

// The page's channel, here a list; the page's build sends to the browser.
void send_page_message(std::string_view kind, std::span<const float> numbers,
                       std::span<const std::string_view> texts) {
  std::string line(kind);
  // An empty text still adds its blank: the kind "report" with the texts "M6101" and "" gives
  // "report M6101 ", so the blank at the end of such expected lines counts.
  for (const std::string_view text : texts) line += " " + std::string(text);
  for (const float number : numbers) {
    // to_string writes six decimals, so the zeros are cut back to the point and then a bare point
    // goes: 1 becomes "1.000000", "1." and "1", while 10 keeps its own zero because the point
    // stops the cut. Roots expected as "2.000000" must therefore arrive as texts, not as numbers.
    std::string shown = std::to_string(number);
    shown.erase(shown.find_last_not_of('0') + 1);
    if (shown.back() == '.') shown.pop_back();
    line += " " + shown;
  }
  sent.push_back(line);
}

namespace {

struct PageRun {
  std::vector<std::string> messages;
  std::string output;
};

// A run of the page's program on lines typed at its terminal, one read each.
PageRun page_run(const std::vector<std::string>& lines) {
  // The list outlives a run; without this, a case would begin with the messages of the case before
  // it.
  sent.clear();
  PageRun run;
  testing::ConsoleInMemory memory(true, true);
  // An empty entry becomes a bare line end, the Enter that answers the closing pause.
  for (const std::string& line : lines) memory.port.script_read(line + "\r\n");
  const ObserversOfThisBuild observers = observers_of_this_build();
  // Attached before the dialogue starts, so that a report raised at the very first read, the
  // degree, is observed too.
  memory.run_time.observe_reports(observers.reports);
  testing::exit_status_of(
      [&] { run_dialogue(memory.console, memory.run_time, observers.dialogue); });
  run.messages = sent;
  // Error output is appended after normal output, so how the two were interleaved is not compared.
  run.output = memory.port.output() + memory.port.error_output();
  return run;
}

// The same lines with no observer at all, as the console builds run.
std::string console_run(const std::vector<std::string>& lines) {
  // The console flags and the script must stay the same as in page_run, or the outputs would
  // differ for reasons other than the observers.
  testing::ConsoleInMemory memory(true, true);
  for (const std::string& line : lines) memory.port.script_read(line + "\r\n");
  testing::exit_status_of([&] { run_dialogue(memory.console, memory.run_time); });
  return memory.port.output() + memory.port.error_output();
}

using Lines = std::vector<std::string>;

TEST(PageMessages, TellTheStatementEachValueByItsLetterAndTheReportWithItsStatement) {
  struct Case {
    const char* name;
    Lines typed;
    Lines messages;
  };
  // A degree of n takes n + 1 coefficients, lettered from A. With degree 1, "3*2" supplies 2 three
  // times: A and B take two, and the third gives "unread coefficients". Where a report ends the
  // run, no "reading pause" follows, even if another line was scripted.
  const Case cases[] = {
      {"a solved equation, then the closing pause",
       {"2", "1 -3 2", ""},
       {"reading degree", "value degree 2", "reading coefficients A", "value A 1",
        "reading coefficients B", "value B -3", "reading coefficients C", "value C 2",
        "equation 1 -3 2", "roots 2.000000 1.000000 2 1", "reading pause"}},
      {"a zero leading coefficient is a value read like any other",
       {"3", "0 1 -3 2"},
       {"reading degree", "value degree 3", "reading coefficients A", "value A 0",
        "reading coefficients B", "value B 1", "reading coefficients C", "value C -3",
        "reading coefficients D", "value D 2", "equation 0 1 -3 2", "report M6101 "}},
      {"too few values: the next letter waits on the next line",
       {"3", "1 -6 11", "-6", ""},
       {"reading degree", "value degree 3", "reading coefficients A", "value A 1",
        "reading coefficients B", "value B -6", "reading coefficients C", "value C 11",
        "reading coefficients D", "value D -6", "equation 1 -6 11 -6",
        "roots 1.000000 3.000000 2.000000 1 3 2", "reading pause"}},
      {"values beyond those needed, after the degree and after the coefficients",
       {"2 5", "1 -3 2 7", ""},
       {"reading degree", "value degree 2", "unread degree", "reading coefficients A", "value A 1",
        "reading coefficients B", "value B -3", "reading coefficients C", "value C 2",
        "unread coefficients", "equation 1 -3 2", "roots 2.000000 1.000000 2 1", "reading pause"}},
      {"copies of a repeated value beyond those needed",
       {"1", "3*2", ""},
       {"reading degree", "value degree 1", "reading coefficients A", "value A 2",
        "reading coefficients B", "value B 2", "unread coefficients", "equation 2 2",
        "roots -1.000000 -1", "reading pause"}},
      {"separators and a slash after the last value leave nothing unread",
       {"1 , /", "2 -4 ,", ""},
       {"reading degree", "value degree 1", "reading coefficients A", "value A 2",
        "reading coefficients B", "value B -4", "equation 2 -4", "roots 2.000000 2",
        "reading pause"}},
      {"a null value keeps what the target held",
       {"1", ",5", ""},
       {"reading degree", "value degree 1", "reading coefficients A", "value A 0",
        "reading coefficients B", "value B 5", "equation 0 5", "report M6103 "}},
      {"a whole-number report at the coefficients ends the coefficients' statement",
       {"2", "1.5*2 1 1"},
       {"reading degree", "value degree 2", "reading coefficients A", "report F6101 coefficients"}},
      {"the same report at the degree", {"1.5*2"}, {"reading degree", "report F6101 degree"}},
      {"a report at a later letter",
       {"2", "1 x 1"},
       {"reading degree", "value degree 2", "reading coefficients A", "value A 1",
        "reading coefficients B", "report F6103 coefficients"}},
      {"a refused degree goes straight to the closing pause",
       {"4", ""},
       {"reading degree", "value degree 4", "reading pause"}},
  };
  for (const Case& test : cases) {
    // A failed expectation does not stop the loop, so the trace tells which case it came from.
    SCOPED_TRACE(test.name);
    const PageRun run = page_run(test.typed);
    EXPECT_EQ(run.messages, test.messages);
    EXPECT_EQ(run.output, console_run(test.typed));
  }
}

}  // namespace
}  // namespace kokbul
