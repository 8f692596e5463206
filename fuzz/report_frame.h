#pragma once

#include <algorithm>
#include <optional>
#include <string_view>

#include "runtime/report_table.h"

// One run-time error report as standard error carries it:
//   CR LF "run-time error " letter number kind CR LF "- " message CR LF
// where kind is ": READ(CON)", ": WRITE(CON)" or ": MATH". The letter is M
// for MATH alone, the number four digits, the message one line that is not
// empty.
struct ReportFrame {
  char letter = 'F';
  int number = 0;
  std::string_view kind;  // "READ(CON)", "WRITE(CON)" or "MATH"
  std::string_view message;
};

// Whether `number` is that of a report the console's input raises.
inline bool is_input_report(int number) {
  return std::any_of(kokbul::report_table.begin(), kokbul::report_table.end(),
                     [number](const kokbul::Report& report) {
                       return report.number == number &&
                              report.source == kokbul::ReportSource::console_input;
                     });
}

// Whether `number` and `message` are those of one of the arithmetic's
// faults.
inline bool is_fault_report(int number, std::string_view message) {
  return std::any_of(kokbul::report_table.begin(), kokbul::report_table.end(),
                     [number, message](const kokbul::Report& report) {
                       return report.number == number && report.message == message &&
                              report.source == kokbul::ReportSource::arithmetic;
                     });
}

// The report when `error_output` is exactly one well-formed frame, else none.
inline std::optional<ReportFrame> single_report(std::string_view error_output) {
  constexpr std::string_view opening = "\r\nrun-time error ";
  constexpr std::string_view line_end = "\r\n";
  if (!error_output.starts_with(opening)) return std::nullopt;
  std::string_view rest = error_output.substr(opening.size());
  if (rest.size() < 5) return std::nullopt;

  ReportFrame frame;
  frame.letter = rest[0];
  for (int i = 1; i <= 4; ++i) {
    if (rest[static_cast<std::size_t>(i)] < '0' || rest[static_cast<std::size_t>(i)] > '9')
      return std::nullopt;
    frame.number = frame.number * 10 + (rest[static_cast<std::size_t>(i)] - '0');
  }
  rest.remove_prefix(5);
  for (const std::string_view kind :
       {std::string_view("READ(CON)"), std::string_view("WRITE(CON)"), std::string_view("MATH")}) {
    if (rest.size() > 2 && rest.substr(0, 2) == ": " && rest.substr(2).starts_with(kind)) {
      frame.kind = kind;
      rest.remove_prefix(2 + kind.size());
      break;
    }
  }
  if (frame.kind.empty()) return std::nullopt;
  if ((frame.letter == 'M') != (frame.kind == "MATH") ||
      (frame.letter != 'F' && frame.letter != 'M')) {
    return std::nullopt;
  }
  if (!rest.starts_with("\r\n- ") || !rest.ends_with(line_end)) return std::nullopt;
  frame.message = rest.substr(4, rest.size() - 4 - line_end.size());
  if (frame.message.empty() || frame.message.find_first_of("\r\n") != std::string_view::npos) {
    return std::nullopt;
  }
  return frame;
}
