#pragma once

#include <algorithm>
#include <string_view>

#include "runtime/report_table.h"

namespace kokbul::testing {

// The message of the console's report numbered `number` (an F report), as
// the expected report texts of the tests show it.
inline std::string_view console_report_message(int number) {
  const auto* found =
      std::find_if(report_table.begin(), report_table.end(), [number](const Report& report) {
        return report.number == number && report.source != ReportSource::arithmetic;
      });
  return found == report_table.end() ? std::string_view() : found->message;
}

}  // namespace kokbul::testing
