/*
 * Checks how a browser's answers become port outcomes: `read_result` turns an integer into a
 * ReadOutcome, `write_outcome` a name into a WriteOutcome. Both are called directly on tables of
 * cases, with no console behind them.
 */
#include <gtest/gtest.h>

#include <string_view>
#include <utility>

#include "platform/browser_error_outcomes.h"

namespace kokbul::browser {
namespace {

TEST(BrowserRead, ACountBelowZeroIsAFailedReadAndZeroTheEndOfInput) {
  constexpr ReadOutcome failed_read{0, true};
  // The last case is the lowest int, written as a subtraction because 2147483648 does not fit an
  // int.
  const std::pair<int, ReadOutcome> cases[] = {
      {5, {5}}, {132, {132}}, {0, {0}}, {-1, failed_read}, {-2147483647 - 1, failed_read},
  };
  for (const auto& [answer, outcome] : cases) {
    EXPECT_EQ(read_result(answer), outcome) << "answer " << answer;
  }
  EXPECT_TRUE(read_result(0).ends_input());
}

// The names are those of WriteOutcome in web/host/host_protocol.mjs.
TEST(BrowserWrite, TheHostsOutcomeNamesAndNothingElseAreKnown) {
  // Near misses such as "WRITTEN" and "device_ful" must fall back to ignored_failure: names match
  // only in exact case and length.
  const std::pair<std::string_view, WriteOutcome> cases[] = {
      {"written", WriteOutcome::written},
      {"device_full", WriteOutcome::device_full},
      {"access_denied", WriteOutcome::access_denied},
      {"ignored_failure", WriteOutcome::ignored_failure},
      {"", WriteOutcome::ignored_failure},
      {"undefined", WriteOutcome::ignored_failure},
      {"0", WriteOutcome::ignored_failure},
      {"WRITTEN", WriteOutcome::ignored_failure},
      {"device_ful", WriteOutcome::ignored_failure},
  };
  for (const auto& [answer, outcome] : cases) {
    EXPECT_EQ(write_outcome(answer), outcome) << "answer '" << answer << "'";
  }
}

}  // namespace
}  // namespace kokbul::browser
