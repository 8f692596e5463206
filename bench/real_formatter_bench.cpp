// format_real against the library conversions that give the same seven
// digits (exponent form only, from the value widened to double), over one
// fixed mix of the values a run shows: whole numbers, fractions, tiny and
// huge magnitudes and subnormals.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <limits>

#include "conversions/number_conversions.h"

namespace {

constexpr float mixed_values[] = {
    // whole numbers
    1.0F, 2.0F, -3.0F, 10.0F, 42.0F, 1234567.0F, -1234567.0F, 9999999.0F, 16777215.0F, 1.0E7F,
    // fractions
    0.1F, 1.0F / 3.0F, -0.5F, 123.4F, 123456.7F, 2.718282F, -3.5F, 0.99999994F, 8388607.5F, 0.0F,
    // tiny
    1.0E-5F, 3.3E-12F, -7.25E-20F, 1.5E-30F, std::numeric_limits<float>::min(),
    // huge
    1.0E20F, -6.02E23F, 9.1E30F, 1.0E38F, std::numeric_limits<float>::max(),
    // subnormal
    std::numeric_limits<float>::denorm_min(), 3.0E-39F, -1.0E-40F, 5.5E-43F};

constexpr auto mixed_count = static_cast<std::int64_t>(std::size(mixed_values));

void format_real(benchmark::State& state) {
  for (auto _ : state) {
    for (const float value : mixed_values) {
      benchmark::DoNotOptimize(kokbul::RealFormatter::format_real(value));
    }
  }
  state.SetItemsProcessed(state.iterations() * mixed_count);
}
BENCHMARK(format_real);

void snprintf_exponent_form(benchmark::State& state) {
  char text[32];
  for (auto _ : state) {
    for (const float value : mixed_values) {
      benchmark::DoNotOptimize(
          std::snprintf(text, sizeof text, "%.6E", static_cast<double>(value)));
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * mixed_count);
}
BENCHMARK(snprintf_exponent_form);

void to_chars_scientific(benchmark::State& state) {
  char text[32];
  for (auto _ : state) {
    for (const float value : mixed_values) {
      benchmark::DoNotOptimize(std::to_chars(text, text + sizeof text, static_cast<double>(value),
                                             std::chars_format::scientific, 6));
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * mixed_count);
}
BENCHMARK(to_chars_scientific);

}  // namespace
