// Checks format_real, and the 17 digits it rounds from, against the plain
// reference for every single-precision bit pattern, or with a stride
// argument N for every Nth pattern from 0 (a stride below 2^23 still meets
// every exponent of both signs). Spread over all hardware threads; stops at
// the first mismatch and prints its pattern.

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "base/compiler_switches.h"
#include "conversions/detail/decimal_digits.h"
#include "conversions/number_conversions.h"
#include "tests/exhaustive/reference_conversion.h"

namespace {

using kokbul::RealFormatter;
using kokbul::RealText;
using kokbul::detail::DecimalDigits;
using kokbul::detail::seventeen_digits;
using kokbul::testing::reference_conversion;
using kokbul::testing::ReferenceConversion;

// One more than the largest 32-bit value, which is why steps and patterns are counted in 64 bits.
constexpr std::uint64_t pattern_count = std::uint64_t{1} << 32;
// Keeps the workers off the shared counter most of the time: a full sweep with stride 1 is 65,536
// chunks.
constexpr std::uint64_t chunk_size = std::uint64_t{1} << 16;  // patterns per grab

struct Mismatch {
  std::uint32_t bits = 0;
  const char* stage = "";
  std::string produced;
  std::string expected;
};

// Shares the sweep among threads that each call run_worker on the same object. They meet only at
// the step counter, the stop flag and the mutex-guarded mismatch.
class Sweep {
 public:
  // Rounds the division up so that the last partial stride counts: stride 3 gives 1,431,655,766
  // steps, the last one testing pattern 4,294,967,295.
  explicit Sweep(std::uint64_t stride)
      : stride_(stride), steps_((pattern_count + stride - 1) / stride) {}

  void run_worker() {
    for (;;) {
      // The atomic add hands each worker a range of its own. The counter runs past steps_ at the
      // end, hence the test below and the clipping of the last chunk.
      const std::uint64_t first = next_step_.fetch_add(chunk_size);
      if (first >= steps_) return;
      const std::uint64_t last = first + chunk_size < steps_ ? first + chunk_size : steps_;
      for (std::uint64_t step = first; step < last; ++step) {
        // Relaxed order is enough, as seeing the flag late only costs a few more checks; the
        // mismatch itself is read after the joins.
        if (stopped_.load(std::memory_order_relaxed)) return;
        check(static_cast<std::uint32_t>(step * stride_));
      }
    }
  }

  std::uint64_t steps() const { return steps_; }
  bool failed() const { return stopped_.load(); }
  // Takes no lock, so call it only once the workers are joined.
  const Mismatch& mismatch() const { return mismatch_; }

 private:
  void check(std::uint32_t bits) {
    const ReferenceConversion reference = reference_conversion(bits);
    const RealText text = RealFormatter::format_real(kokbul::bit_cast<float>(bits));
    if (text.view() != reference.text.view()) {
      report({bits, "format_real", std::string(text.view()), std::string(reference.text.view())});
      return;
    }
    const std::uint32_t biased = (bits >> 23) & 0xFF;
    const std::uint32_t fraction = bits & 0x7F'FFFF;
    // Infinities, NaNs and zeros have only a text in the reference and no digits to compare.
    if (biased == 0xFF || (bits & 0x7FFF'FFFF) == 0) return;
    // Passes the magnitude as an integer times a power of two. For 1.0 the biased exponent is 127,
    // giving 2^23 and -23; subnormals lack the implicit bit and share the exponent -149.
    const DecimalDigits digits =
        biased == 0 ? seventeen_digits(fraction, -149)
                    : seventeen_digits(fraction | 0x80'0000, static_cast<int>(biased) - 150);
    char produced[17];
    std::uint64_t rest = digits.significand;
    // Peels digits off from the lowest. Anything left in rest means the significand had more than
    // 17 digits, which counts as a mismatch.
    for (int index = 16; index >= 0; --index) {
      produced[index] = static_cast<char>('0' + rest % 10);
      rest /= 10;
    }
    if (rest == 0 && digits.exponent == reference.digits.exponent &&
        std::equal(produced, produced + 17, reference.digits.digits)) {
      return;
    }
    report({bits, "seventeen_digits", digits_text(produced, rest, digits.exponent),
            digits_text(reference.digits.digits, 0, reference.digits.exponent)});
  }

  // 0.d1…d17E±x, with anything that did not fit the 17 digits in front.
  static std::string digits_text(const char* digits, std::uint64_t overflow, int exponent) {
    std::string text = overflow != 0 ? std::to_string(overflow) + "?" : "";
    return text + "0." + std::string(digits, 17) + "E" + std::to_string(exponent);
  }

  void report(Mismatch mismatch) {
    const std::lock_guard<std::mutex> lock(mismatch_mutex_);
    // Other workers may still report after the first failure, and the lowest pattern among the
    // reports is kept. The flag is tested because the initial bits of 0 would otherwise beat every
    // report.
    if (!stopped_.load() || mismatch.bits < mismatch_.bits) mismatch_ = std::move(mismatch);
    stopped_.store(true);
  }

  const std::uint64_t stride_;
  const std::uint64_t steps_;
  std::atomic<std::uint64_t> next_step_{0};
  std::atomic<bool> stopped_{false};
  std::mutex mismatch_mutex_;
  Mismatch mismatch_;
};

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t stride = 1;
  // strtoull returns 0 for text that is not a number, so this one test refuses both that and a
  // stride of zero.
  if (argc > 2 || (argc == 2 && (stride = std::strtoull(argv[1], nullptr, 10)) == 0)) {
    std::fprintf(stderr, "usage: %s [stride >= 1]\n", argv[0]);
    return 2;
  }

  const auto start = std::chrono::steady_clock::now();
  Sweep sweep(stride);
  // hardware_concurrency may return 0 when the count is unknown, and at least one worker must run.
  const unsigned thread_count = std::max(std::thread::hardware_concurrency(), 1U);
  std::vector<std::thread> workers;
  for (unsigned index = 0; index < thread_count; ++index) {
    workers.emplace_back([&sweep] { sweep.run_worker(); });
  }
  for (std::thread& worker : workers) worker.join();
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

  if (sweep.failed()) {
    const Mismatch& mismatch = sweep.mismatch();
    std::printf("mismatch at pattern 0x%08X: %s gives \"%s\", the reference \"%s\"\n",
                static_cast<unsigned>(mismatch.bits), mismatch.stage, mismatch.produced.c_str(),
                mismatch.expected.c_str());
    return 1;
  }
  std::printf("%llu patterns (stride %llu) match the reference; %u threads, %.1f s\n",
              static_cast<unsigned long long>(sweep.steps()),
              static_cast<unsigned long long>(stride), thread_count, elapsed.count());
  return 0;
}
