#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "solver/dialogue.h"
#include "tests/support/console_in_memory.h"
#include "tests/support/exit_status.h"

namespace kokbul {
namespace {

// The equations and roots as they came; what was read, value by value, is
// checked through the page's messages (page_messages_test.cpp).
struct RecordingObserver final : DialogueObserver {
  void reading(DialogueStatement) override {}
  void reading_coefficient(char) override {}
  void degree_read(std::int32_t) override {}
  void coefficient_read(char, float) override {}
  void statement_ended(bool) override {}
  void equation_read(std::span<const float> coefficients) override {
    equations.emplace_back(coefficients.begin(), coefficients.end());
  }
  void roots_written(std::span<const float> roots) override {
    root_lists.emplace_back(roots.begin(), roots.end());
  }
  std::vector<std::vector<float>> equations;
  std::vector<std::vector<float>> root_lists;
};

struct ObservedRun {
  RecordingObserver observer;
  std::string output;
  std::string plain_output;  // the same input with no observer
};

ObservedRun observe(const std::string& input) {
  ObservedRun run;
  {
    testing::ConsoleInMemory memory(false, false);
    memory.port.script_read(input);
    testing::exit_status_of([&] { run_dialogue(memory.console, memory.run_time, &run.observer); });
    run.output = memory.port.output() + memory.port.error_output();
  }
  testing::ConsoleInMemory memory(false, false);
  memory.port.script_read(input);
  testing::exit_status_of([&] { run_dialogue(memory.console, memory.run_time); });
  run.plain_output = memory.port.output() + memory.port.error_output();
  return run;
}

using Floats = std::vector<std::vector<float>>;

TEST(DialogueObserver, IsToldEachEquationAsStoredAndTheRootsAsWritten) {
  struct Case {
    const char* input;
    Floats equations;
    Floats root_lists;
  };
  const Case cases[] = {
      {"1\n2 -4\n\n", {{2.0F, -4.0F}}, {{2.0F}}},
      {"2\n1 -3 2\n\n", {{1.0F, -3.0F, 2.0F}}, {{2.0F, 1.0F}}},
      // Single precision, as stored: 0.1 is not 0.1 here.
      {"2\n0.1 0 -0.1\n\n", {{0.1F, 0.0F, -0.1F}}, {{1.0F, -1.0F}}},
      {"2\n1 0 1\n\n", {{1.0F, 0.0F, 1.0F}}, {{}}},
      // The cubic's own B and C, not those of the quadratic left after the
      // first root is divided out.
      {"3\n1 -6 11 -6\n\n", {{1.0F, -6.0F, 11.0F, -6.0F}}, {{1.0F, 3.0F, 2.0F}}},
      {"3\n1 0 0 -8\n\n", {{1.0F, 0.0F, 0.0F, -8.0F}}, {{2.0F}}},
      // No roots written: a refused degree, a report, the stop.
      {"4\n\n", {}, {}},
      {"2.5\n", {}, {}},
      {"0\n", {}, {}},
      {"1\n0 1\n\n", {{0.0F, 1.0F}}, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.input);
    const ObservedRun run = observe(test.input);
    EXPECT_EQ(run.observer.equations, test.equations);
    EXPECT_EQ(run.observer.root_lists, test.root_lists);
    EXPECT_EQ(run.output, run.plain_output);
  }
}

}  // namespace
}  // namespace kokbul
