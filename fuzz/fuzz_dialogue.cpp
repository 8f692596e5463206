// Whole runs of the dialogue from a console in memory. The first byte
// chooses the console:
//   bit 0     standard input is a terminal (one read per typed line), else
//             redirected (132-byte chunks)
//   bit 1     standard output is a character device (with bit 0: one shared unit)
//   bits 2-3  writes to standard output fail from some write on: 0 never,
//             1 device full, 2 access denied, 3 a failure that is ignored;
//             the second byte then tells from which write
// The rest is the input. The closing pause's command is only recorded.
//
// Every run ends with status 0 and nothing on standard error, or with
// status 1 and exactly one report; no line on standard output is longer
// than a record. Where no bytes set a terminal and redirected input apart,
// both give the same run.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console_io/console_unit.h"
#include "console_io/pause_line.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/report_frame.h"
#include "fuzz/scripted_input.h"
#include "runtime/run_time.h"
#include "solver/dialogue.h"
#include "tests/support/memory_console_port.h"

namespace {

using kokbul::WriteOutcome;
using kokbul::testing::MemoryConsolePort;
using kokbul::testing::ProcessExit;

constexpr std::size_t record_columns = 79;
constexpr std::size_t typed_pause_line = kokbul::PauseLine::typed_limit;
constexpr std::size_t redirected_pause_line = kokbul::PauseLine::redirected_limit;
constexpr std::string_view pause_message = "Programi sonlandirmak icin enter a basiniz.";
constexpr std::string_view stop_message = "Stop - Program terminated.";

struct Setup {
  bool terminal = false;
  bool output_device = false;
  WriteOutcome failing_writes = WriteOutcome::written;
  std::size_t first_failing_write = 0;
};

struct Run {
  int status = 0;
  std::optional<ReportFrame> report;
  std::string output;
  std::string error_output;
  std::vector<std::string> commands;
};

// The lines of standard output, each checked to end in carriage return and
// line feed (the last one may be open), none longer than a record.
std::vector<std::string_view> output_lines(std::string_view output) {
  std::vector<std::string_view> lines;
  while (!output.empty()) {
    const std::size_t end = output.find("\r\n");
    const std::string_view line = output.substr(0, end);
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos);
    FUZZ_CHECK(line.size() <= record_columns);
    lines.push_back(line);
    output.remove_prefix(end == std::string_view::npos ? output.size() : end + 2);
  }
  return lines;
}

void check_report(const Setup& setup, const ReportFrame& report) {
  if (report.kind == "READ(CON)") {
    FUZZ_CHECK(is_input_report(report.number));
  } else if (report.kind == "WRITE(CON)") {
    // A refused write, a full device, or the closing pause meeting the end
    // of redirected input after the closing blank record.
    FUZZ_CHECK((report.number == 6421 && setup.failing_writes == WriteOutcome::access_denied) ||
               (report.number == 6422 && setup.failing_writes == WriteOutcome::device_full) ||
               (report.number == 6501 && !setup.terminal));
  } else {
    FUZZ_CHECK(report.kind == "MATH");
    FUZZ_CHECK(is_fault_report(report.number, report.message));
  }
}

bool is_refusal_notice(std::string_view error_output) {
  const auto too_long = [](std::size_t limit) {
    return "kokbul: the command is longer than " + std::to_string(limit) +
           " characters and was not run\r\n";
  };
  static const std::array<std::string, 4> notices = {
      too_long(typed_pause_line), too_long(redirected_pause_line),
      "kokbul: the command holds a NUL byte and was not run\r\n",
      "kokbul: the command holds a carriage return and was not run\r\n"};
  return std::find(notices.begin(), notices.end(), error_output) != notices.end();
}

// A carriage return ends a redirected line, but inside a typed line it cuts
// the command short: only where each is followed by its line feed do both
// read the same.
bool carriage_returns_end_lines(std::string_view input) {
  for (std::size_t at = input.find('\r'); at != std::string_view::npos;
       at = input.find('\r', at + 1)) {
    if (at + 1 == input.size() || input[at + 1] != '\n') return false;
  }
  return true;
}

void check_command(const Setup& setup, std::string_view input, std::string_view command) {
  FUZZ_CHECK(command.find_first_of("\r\n") == std::string_view::npos);
  // A zero byte cuts the line short where the command is handed over, so
  // the trimming and the length count only lines without one.
  if (input.find('\0') != std::string_view::npos) return;
  FUZZ_CHECK(command.size() >= 2);
  FUZZ_CHECK(command.back() != ' ' && command.back() != '\t');
  FUZZ_CHECK(command.size() <= (setup.terminal ? typed_pause_line : redirected_pause_line));
  FUZZ_CHECK(input.find(command) != std::string_view::npos);
}

Run run_dialogue_once(const Setup& setup, std::string_view input) {
  MemoryConsolePort port(setup.terminal, setup.output_device);
  script_input(port, input, setup.terminal);
  if (setup.failing_writes != WriteOutcome::written) {
    port.fail_output_writes_from(setup.first_failing_write, setup.failing_writes);
  }
  Run run;
  {
    kokbul::RunTime run_time(port);
    kokbul::ConsoleUnit console(port, run_time);
    try {
      kokbul::run_dialogue(console, run_time);
    } catch (const ProcessExit& exit) {
      run.status = exit.status;
    }
  }
  run.output = port.output();
  run.error_output = port.error_output();
  run.commands = port.commands();

  FUZZ_CHECK(run.status == 0 || run.status == 1);
  if (run.status == 0) {
    // Standard error holds nothing, or the closing pause's line that says
    // why a command line was not run.
    FUZZ_CHECK(run.error_output.empty() || is_refusal_notice(run.error_output));
    FUZZ_CHECK(run.error_output.empty() || run.commands.empty());
  } else {
    // A refused command's notice may come first: then only the ending's
    // line end, lost after it, failed.
    const std::string_view error_output = run.error_output;
    const std::string_view notice =
        error_output.substr(0, error_output.find("\r\nrun-time error "));
    run.report = single_report(error_output.substr(notice.size()));
    FUZZ_CHECK(run.report.has_value());
    check_report(setup, *run.report);
    if (!notice.empty()) {
      FUZZ_CHECK(is_refusal_notice(notice) && run.commands.empty());
      FUZZ_CHECK(run.report->kind == "WRITE(CON)" && run.report->number != 6501);
    }
  }

  const std::vector<std::string_view> lines = output_lines(run.output);
  if (run.status == 0 && setup.failing_writes == WriteOutcome::written) {
    // A run ends after the closing pause or the stop, with its line ended.
    FUZZ_CHECK(run.output.ends_with("\r\n"));
    const auto last = std::find_if(lines.rbegin(), lines.rend(),
                                   [](std::string_view line) { return !line.empty(); });
    FUZZ_CHECK(last != lines.rend() && (*last == pause_message || *last == stop_message));
  }

  FUZZ_CHECK(run.commands.size() <= 1);
  if (!run.commands.empty()) {
    // Only the ending's line end, lost after the command, can still fail.
    FUZZ_CHECK(run.status == 0 || (run.report->kind == "WRITE(CON)" && run.report->number != 6501));
    check_command(setup, input, run.commands.front());
  }
  return run;
}

std::vector<std::string_view> non_empty_lines(std::string_view output) {
  std::vector<std::string_view> lines = output_lines(output);
  std::erase_if(lines, [](std::string_view line) { return line.empty(); });
  return lines;
}

// The same input typed at a terminal and read from a file: the same lines
// (the owed line ends fall differently, so empty lines do not count), the
// same report, the same command. Only the closing pause may differ: a
// terminal that has nothing more to read gives it an empty line, where
// redirected input ends in the end-of-file report.
void check_terminal_against_redirected(const Run& typed, const Run& redirected) {
  std::vector<std::string_view> typed_lines = non_empty_lines(typed.output);
  const std::vector<std::string_view> redirected_lines = non_empty_lines(redirected.output);
  FUZZ_CHECK(typed.commands == redirected.commands);
  if (typed.status == 0 && redirected.status == 1 && redirected.report->number == 6501 &&
      !typed_lines.empty() && typed_lines.back() == pause_message) {
    FUZZ_CHECK(typed.commands.empty());
    FUZZ_CHECK(typed_lines == redirected_lines);
    return;
  }
  FUZZ_CHECK(typed.status == redirected.status);
  FUZZ_CHECK(typed.error_output == redirected.error_output);
  FUZZ_CHECK(typed_lines == redirected_lines);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  Setup setup;
  setup.terminal = (data[0] & 1) != 0;
  setup.output_device = (data[0] & 2) != 0;
  constexpr std::array<WriteOutcome, 4> outcomes = {
      WriteOutcome::written, WriteOutcome::device_full, WriteOutcome::access_denied,
      WriteOutcome::ignored_failure};
  setup.failing_writes = outcomes[(data[0] >> 2) & 3];
  std::size_t skip = 1;
  if (setup.failing_writes != WriteOutcome::written) {
    if (size < 2) return 0;
    setup.first_failing_write = data[1];
    skip = 2;
  }
  const std::string_view input(reinterpret_cast<const char*>(data + skip), size - skip);

  const Run run = run_dialogue_once(setup, input);
  if (setup.failing_writes == WriteOutcome::written &&
      reads_alike_either_way(input, typed_pause_line + 1) && carriage_returns_end_lines(input)) {
    Setup other = setup;
    other.terminal = !setup.terminal;
    const Run other_run = run_dialogue_once(other, input);
    if (setup.terminal) {
      check_terminal_against_redirected(run, other_run);
    } else {
      check_terminal_against_redirected(other_run, run);
    }
  }
  return 0;
}
