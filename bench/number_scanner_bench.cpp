// The number scanner against the C library's strtod and the standard
// library's from_chars, on the kind of texts typed as coefficients and
// degrees. Each iteration scans a whole group of texts.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "conversions/number_conversions.h"

namespace {

// `name` becomes the benchmark's label in the report, so it is what tells the argument numbers
// apart there.
struct TextGroup {
  const char* name;
  std::vector<std::string> texts;
};

// Built on the first call and kept, so references handed out stay valid. A group's place in the
// list is its benchmark argument: "short" is 0 and "subnormal" is 4. Adding a group means raising
// `all_groups` too, or the last argument no longer means all of them.
const std::vector<TextGroup>& real_groups() {
  static const std::vector<TextGroup> groups = {
      {"short",
       {"1", "2", "-3", "1.5", "0.25", "-7.125", "3.14", "100", "0.1", "-2.5", "12.75", "0.001"}},
      {"exponent",
       {"1.5E3", "-2.5E-4", "6.02E23", "1E-7", "9.81E0", "-1.6E-19", "4.2E100", "-8E-200"}},
      {"17_digits",
       {"0.10000000000000001", "3.1415926535897931", "-2.7182818284590451",
        "1.7976931348623157E308", "12345678.901234567", "-0.33333333333333331"}},
      {"25_digits",
       {"3.141592653589793238462643", "-1.234567890123456789012345", "0.1000000000000000000000001",
        "2.718281828459045235360287E-5", "9876543210987654321098765",
        "-0.5772156649015328606065121"}},
      {"subnormal", {"4.9406564584124654E-324", "2.2250738585072009E-308", "1E-310", "-3.5E-320"}},
  };
  return groups;
}

// Joins the groups in order into one list of 12 + 8 + 6 + 6 + 4 = 36 texts, copied once on the
// first call.
const std::vector<std::string>& all_real_texts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> all;
    for (const TextGroup& group : real_groups())
      all.insert(all.end(), group.texts.begin(), group.texts.end());
    return all;
  }();
  return texts;
}

const std::vector<std::string>& real_texts(const benchmark::State& state) {
  // A negative argument would become a huge index here and so select all the texts.
  const auto group = static_cast<std::size_t>(state.range(0));
  return group < real_groups().size() ? real_groups()[group].texts : all_real_texts();
}

// Called after the timing loop, when the iteration count is final. Items are single texts, so
// groups of different sizes compare by rate: 1000 iterations over the 12 short texts count as
// 12000 items.
void label(benchmark::State& state, std::size_t count) {
  const auto group = static_cast<std::size_t>(state.range(0));
  state.SetLabel(group < real_groups().size() ? real_groups()[group].name : "all");
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}

void scan_real(benchmark::State& state) {
  const std::vector<std::string>& texts = real_texts(state);
  for (auto _ : state) {
    for (const std::string& text : texts)
      benchmark::DoNotOptimize(kokbul::NumberScanner::scan_real(text));
  }
  label(state, texts.size());
}

void c_strtod(benchmark::State& state) {
  const std::vector<std::string>& texts = real_texts(state);
  for (auto _ : state) {
    // strtod stops at a terminating null, hence `c_str`; the null second argument says that the
    // end position is not wanted.
    for (const std::string& text : texts)
      benchmark::DoNotOptimize(std::strtod(text.c_str(), nullptr));
  }
  label(state, texts.size());
}

void from_chars_double(benchmark::State& state) {
  const std::vector<std::string>& texts = real_texts(state);
  for (auto _ : state) {
    for (const std::string& text : texts) {
      // from_chars returns only a pointer and an error code; the number arrives in `value`, which
      // therefore needs its own DoNotOptimize.
      double value = 0.0;
      benchmark::DoNotOptimize(std::from_chars(text.data(), text.data() + text.size(), value));
      benchmark::DoNotOptimize(value);
    }
  }
  label(state, texts.size());
}

// Every text fits a 32-bit signed integer, and the last two are that type's limits; "007" covers
// leading zeros.
const std::vector<std::string> integer_texts = {
    "0",   "1",   "2",       "3",    "-1",    "10",         "42",         "-17",
    "123", "007", "1000000", "-999", "65535", "2147483647", "-2147483648"};

void scan_integer(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& text : integer_texts)
      benchmark::DoNotOptimize(kokbul::NumberScanner::scan_integer(text));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(integer_texts.size()));
}

void from_chars_int(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& text : integer_texts) {
      std::int32_t value = 0;
      benchmark::DoNotOptimize(std::from_chars(text.data(), text.data() + text.size(), value));
      benchmark::DoNotOptimize(value);
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(integer_texts.size()));
}

// Argument n < 5 picks one group of texts; 5 takes them all.
constexpr int all_groups = 5;

}  // namespace

// DenseRange includes both ends, giving six runs, 0 to 5.
BENCHMARK(scan_real)->DenseRange(0, all_groups);
BENCHMARK(c_strtod)->DenseRange(0, all_groups);
BENCHMARK(from_chars_double)->DenseRange(0, all_groups);
BENCHMARK(scan_integer);
BENCHMARK(from_chars_int);
