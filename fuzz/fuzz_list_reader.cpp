// Free-form input statements over arbitrary byte streams. The first byte
// chooses the console and the statements:
//   bit 0     standard input is a terminal (one read per typed line, at most
//             132 bytes a read), else redirected (132-byte chunks)
//   bit 1     standard output is a character device (with bit 0: one shared unit)
//   bit 2     a prompt is written first, so its line end is owed when the
//             first statement begins
//   bits 3-4  the first statement's targets: one integer, or 2, 3 or 4 reals
//   bits 5-6  the second statement's targets
//   bit 7     a second statement follows the first
// The rest is the input.
//
// Every statement either assigns its targets and returns, or ends the run
// through exactly one READ report and exit status 1; nothing but owed line
// ends reaches standard output. Where no bytes set the two kinds of input
// apart, a terminal and redirected input give the same results; where the
// input holds only plain values, blanks and line ends, the results are
// those of a simple reading of lines and words.

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/compiler_switches.h"
#include "console_io/console_unit.h"
#include "console_io/list_reader.h"
#include "console_io/list_writer.h"
#include "conversions/number_conversions.h"
#include "fuzz/fuzz_check.h"
#include "fuzz/report_frame.h"
#include "fuzz/scripted_input.h"
#include "runtime/run_time.h"
#include "tests/support/memory_console_port.h"

namespace {

using kokbul::testing::MemoryConsolePort;
using kokbul::testing::ProcessExit;

constexpr auto record_bytes = static_cast<std::size_t>(kokbul::record_bytes);
constexpr std::string_view prompt_text = "Kacinci dereceden kok bulacaksiniz?";
constexpr auto value_capacity = static_cast<std::size_t>(kokbul::ListReader::value_capacity);
constexpr std::int32_t unassigned_integer = 0x5A5A5A5A;
// Assigned reals are never NaN, so this pattern marks a target left alone.
constexpr std::uint32_t unassigned_real_bits = 0x7FC0DEAD;

struct Setup {
  bool terminal = false;
  bool output_device = false;
  bool prompt_owed = false;
  std::vector<int> real_counts;  // per statement: 0 for one integer, else the reals

  bool shared() const { return terminal && output_device; }
};

Setup setup_from(std::uint8_t mode) {
  Setup setup;
  setup.terminal = (mode & 1) != 0;
  setup.output_device = (mode & 2) != 0;
  setup.prompt_owed = (mode & 4) != 0;
  const auto real_count = [](unsigned shape) {
    return shape == 0 ? 0 : static_cast<int>(shape) + 1;
  };
  setup.real_counts.push_back(real_count((mode >> 3) & 3));
  if ((mode & 0x80) != 0) setup.real_counts.push_back(real_count((mode >> 5) & 3));
  return setup;
}

struct Targets {
  std::array<std::int32_t, 2> integers{unassigned_integer, unassigned_integer};
  std::array<std::array<float, 4>, 2> reals{};

  Targets() {
    for (auto& statement : reals) statement.fill(kokbul::bit_cast<float>(unassigned_real_bits));
  }
  bool operator==(const Targets& other) const {
    return integers == other.integers &&
           kokbul::bit_cast<std::array<std::uint32_t, 8>>(reals) ==
               kokbul::bit_cast<std::array<std::uint32_t, 8>>(other.reals);
  }
};

struct Outcome {
  bool exited = false;
  int status = 0;
  int failure = 0;  // the reported number
  Targets targets;
};

Outcome run_statements(const Setup& setup, std::string_view input) {
  MemoryConsolePort port(setup.terminal, setup.output_device);
  script_input(port, input, setup.terminal);
  kokbul::RunTime run_time(port);
  kokbul::ConsoleUnit console(port, run_time);
  if (setup.prompt_owed) {
    kokbul::ListWriter prompt(console.output());
    prompt.begin_statement();
    prompt.write_text(prompt_text);
    prompt.end_statement();
  }
  kokbul::ListReader reader(console.input());

  Outcome outcome;
  try {
    for (std::size_t s = 0; s < setup.real_counts.size(); ++s) {
      reader.begin_statement();
      if (setup.real_counts[s] == 0) {
        reader.read_integer(outcome.targets.integers[s]);
      } else {
        for (int k = 0; k < setup.real_counts[s]; ++k) {
          reader.read_real(outcome.targets.reals[s][static_cast<std::size_t>(k)]);
        }
      }
      reader.end_statement();
    }
  } catch (const ProcessExit& exit) {
    outcome.exited = true;
    outcome.status = exit.status;
  }

  // A failure is one READ report and exit status 1; a run that returns
  // reports nothing.
  if (outcome.exited) {
    FUZZ_CHECK(outcome.status == 1);
    const std::optional<ReportFrame> report = single_report(port.error_output());
    FUZZ_CHECK(report.has_value());
    FUZZ_CHECK(report->letter == 'F' && report->kind == "READ(CON)");
    FUZZ_CHECK(is_input_report(report->number));
    outcome.failure = report->number;
  } else {
    FUZZ_CHECK(port.error_output().empty());
  }

  // Standard output sees the prompt and owed line ends only: on a shared
  // console the prompt's when the first statement begins and, after a
  // failure, the one the ending still owes; otherwise only the ending's,
  // after a failure.
  std::vector<std::string> line_ends = port.output_writes();
  if (setup.prompt_owed) {
    FUZZ_CHECK(!line_ends.empty() && line_ends.front() == prompt_text);
    line_ends.erase(line_ends.begin());
  }
  for (const std::string& write : line_ends) FUZZ_CHECK(write == "\r\n");
  const std::size_t writes = line_ends.size();
  if (!setup.prompt_owed) {
    FUZZ_CHECK(writes == 0);
  } else if (!setup.shared()) {
    FUZZ_CHECK(writes == (outcome.exited ? 1U : 0U));
  } else {
    FUZZ_CHECK(writes == 1 || (outcome.exited && writes == 2));
  }
  if (!outcome.exited) {
    // Every statement leaves its line, which on a shared console the
    // user's Enter has ended on the screen already.
    FUZZ_CHECK(console.output().output_line_open() == (setup.prompt_owed && !setup.shared()));
  }

  for (const auto& statement : outcome.targets.reals) {
    for (const float real : statement) {
      FUZZ_CHECK(kokbul::bit_cast<std::uint32_t>(real) == unassigned_real_bits ||
                 std::isfinite(real));
    }
  }
  return outcome;
}

// ---- plain values, blanks and line ends ---------------------------------

// Input without the characters that make null values, repeat counts,
// slashes, quoted or parenthesized values or the end of input.
bool holds_plain_values_only(std::string_view input) {
  return input.find_first_of(std::string_view(",/*('\"\x1a", 7)) == std::string_view::npos;
}

struct PlainLine {
  std::string_view words;  // up to its carriage return or line feed
  bool too_long = false;   // a terminal line of more than 132 bytes
};

// Reads words across lines the way a person reads the rules: a value is a
// word; blanks, tabs and line ends separate words; a statement's last word
// takes the rest of its line with it.
class PlainReading {
 public:
  PlainReading(std::string_view input, bool terminal) {
    for (std::size_t start = 0; start < input.size();) {
      const std::size_t line_feed = input.find('\n', start);
      const bool ended = line_feed != std::string_view::npos;
      const std::size_t end = ended ? line_feed + 1 : input.size();
      const std::string_view body = input.substr(start, (ended ? line_feed : end) - start);
      PlainLine line;
      line.words = body.substr(0, body.find('\r'));
      // Redirected input's last line is ended by the end of the input, also
      // where it fills its record.
      if (terminal) {
        line.too_long = ended ? end - start > record_bytes : end - start >= record_bytes;
      }
      lines_.push_back(line);
      start = end;
    }
  }

  // The next word, or none with `failure` set.
  std::optional<std::string_view> next_word() {
    for (;;) {
      if (!open_) {
        if (line_ == lines_.size()) return fail(6501);
        if (lines_[line_].too_long) return fail(6407);
        open_ = true;
        column_ = 0;
      }
      const std::string_view words = lines_[line_].words;
      while (column_ < words.size() && is_blank(words[column_])) ++column_;
      if (column_ == words.size()) {
        leave_line();
        continue;
      }
      const std::size_t start = column_;
      while (column_ < words.size() && !is_blank(words[column_])) ++column_;
      // A word ended by its line end has left that line before it is used.
      if (column_ == words.size()) leave_line();
      return words.substr(start, column_ - start);
    }
  }

  void end_statement() {
    if (open_) leave_line();
  }

  int failure = 0;

 private:
  static bool is_blank(char c) { return c == ' ' || c == '\t'; }

  std::nullopt_t fail(int number) {
    failure = number;
    return std::nullopt;
  }

  void leave_line() {
    ++line_;
    open_ = false;
  }

  std::vector<PlainLine> lines_;
  std::size_t line_ = 0;
  std::size_t column_ = 0;
  bool open_ = false;
};

// The number shown for a failure, 0 for none.
int shown_number(kokbul::ErrorNumber failure) {
  return failure == kokbul::ErrorNumber::none ? 0 : kokbul::report_of(failure).number;
}

// The number a word gives a target, or the failure it raises: a word too
// long for the work area is no number of the target's type.
int integer_from_word(std::string_view word, std::int32_t& target) {
  if (word.size() > value_capacity) return shown_number(kokbul::ErrorNumber::invalid_integer);
  const kokbul::IntegerForTarget scanned = kokbul::integer_for_target(word);
  if (scanned.failure == kokbul::ErrorNumber::none) target = scanned.value;
  return shown_number(scanned.failure);
}

int real_from_word(std::string_view word, float& target) {
  if (word.size() > value_capacity) return shown_number(kokbul::ErrorNumber::invalid_real);
  const kokbul::RealForTarget scanned = kokbul::real_for_target(word);
  if (scanned.failure == kokbul::ErrorNumber::none) target = scanned.value;
  return shown_number(scanned.failure);
}

Outcome plain_outcome(const Setup& setup, std::string_view input) {
  PlainReading reading(input, setup.terminal);
  Outcome outcome;
  const auto failed = [&](int number) {
    outcome.exited = true;
    outcome.status = 1;
    outcome.failure = number;
    return outcome;
  };
  for (std::size_t s = 0; s < setup.real_counts.size(); ++s) {
    const int targets = setup.real_counts[s] == 0 ? 1 : setup.real_counts[s];
    for (int k = 0; k < targets; ++k) {
      const std::optional<std::string_view> word = reading.next_word();
      if (!word) return failed(reading.failure);
      const int failure =
          setup.real_counts[s] == 0
              ? integer_from_word(*word, outcome.targets.integers[s])
              : real_from_word(*word, outcome.targets.reals[s][static_cast<std::size_t>(k)]);
      if (failure != 0) return failed(failure);
    }
    reading.end_statement();
  }
  return outcome;
}

bool same_outcome(const Outcome& left, const Outcome& right) {
  return left.exited == right.exited && left.status == right.status &&
         left.failure == right.failure && left.targets == right.targets;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const Setup setup = setup_from(data[0]);
  const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);

  const Outcome outcome = run_statements(setup, input);
  if (reads_alike_either_way(input, record_bytes)) {
    Setup other = setup;
    other.terminal = !setup.terminal;
    FUZZ_CHECK(same_outcome(outcome, run_statements(other, input)));
  }
  if (holds_plain_values_only(input))
    FUZZ_CHECK(same_outcome(outcome, plain_outcome(setup, input)));
  return 0;
}
