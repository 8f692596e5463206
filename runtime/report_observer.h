#pragma once

#include <string_view>

namespace kokbul {

// Told of each report as the run-time writes it, for a display beside the
// console that cannot read standard error back (the web page). The report
// is written with the same bytes with or without one.
class ReportObserver {
 public:
  // `code` as the report shows it after "run-time error ": "F6101", "M6103".
  virtual void report_written(std::string_view code) = 0;

 protected:
  ~ReportObserver() = default;
};

}  // namespace kokbul
