// Reading a long redirected input: an input statement whose values come
// after a long stretch of blank lines, blanks, tabs and commas, against a
// bare loop of the same 132-byte reads of the same file. Both read through
// descriptor 0, where the file is placed; its pages are cached after the
// first pass, so the figures compare the reading itself, not the disk.
//
// peak_rss_kb is the process's peak resident size measured from just before
// the benchmark: it must not grow with the size of the input.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console_io/console_unit.h"
#include "console_io/list_reader.h"
#include "platform/posix_console_port.h"
#include "runtime/run_time.h"

namespace kokbul {
namespace {

constexpr std::int64_t megabyte = 1024 * 1024;
constexpr int coefficient_count = 4;

// The separators between the values: lines of blanks and tabs of every
// length up to a few records, empty lines, and both line ends.
std::string separator_block() {
  std::string block;
  for (int line = 0; line < 400; ++line) {
    const int length = (line * 37) % 320;
    for (int column = 0; column < length; ++column) block += column % 11 == 5 ? '\t' : ' ';
    block += line % 3 == 0 ? "\r\n" : "\n";
    if (line % 7 == 0) block += "\n\n";
  }
  return block;
}

void write_separators(std::ofstream& file, std::int64_t bytes) {
  static const std::string block = separator_block();
  for (; bytes >= static_cast<std::int64_t>(block.size());
       bytes -= static_cast<std::int64_t>(block.size())) {
    file << block;
  }
  file << std::string(static_cast<std::size_t>(bytes), ' ');
}

std::filesystem::path input_path(std::int64_t megabytes) {
  return std::filesystem::temp_directory_path() /
         ("kokbul_list_reader_bench_" + std::to_string(megabytes) + "mb.txt");
}

// The statement's input: a null value, 1.5, then 2.5 and 3.5 after the
// comma that joins the blank behind 1.5; nearly all of it lies before the
// values. The extra -1 is left for the statement's end to discard.
void make_input(const std::filesystem::path& path, std::int64_t megabytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  const std::int64_t quarter = megabytes * megabyte / 4;
  write_separators(file, quarter);
  file << ",";
  write_separators(file, quarter);
  file << "1.5";
  write_separators(file, quarter);
  file << ",";
  write_separators(file, quarter);
  file << "2.5 3.5 -1\r\n";
}

// Puts the input file of the given size on descriptor 0, made on first use.
std::int64_t place_input(std::int64_t megabytes) {
  const std::filesystem::path path = input_path(megabytes);
  if (!std::filesystem::exists(path)) make_input(path, megabytes);
  const int descriptor = open(path.c_str(), O_RDONLY);
  if (descriptor < 0 || dup2(descriptor, 0) < 0) return -1;
  close(descriptor);
  return static_cast<std::int64_t>(std::filesystem::file_size(path));
}

void rewind_input() { lseek(0, 0, SEEK_SET); }

// Starts the peak resident size afresh, where the system allows it.
void reset_peak_rss() {
  std::ofstream clear_refs("/proc/self/clear_refs");
  clear_refs << "5";
}

double peak_rss_kb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss);
}

void BM_PlainRecordReads(benchmark::State& state) {
  const std::int64_t size = place_input(state.range(0));
  if (size < 0) return state.SkipWithError("cannot place the input on descriptor 0");
  ConsoleRecord record{};
  for (auto _ : state) {
    rewind_input();
    std::int64_t total = 0;
    for (;;) {
      const ssize_t count = read(0, record.data(), record.size());
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) break;
      total += count;
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetBytesProcessed(state.iterations() * size);
}

void BM_ListReaderStatement(benchmark::State& state) {
  const std::int64_t size = place_input(state.range(0));
  if (size < 0) return state.SkipWithError("cannot place the input on descriptor 0");
  reset_peak_rss();
  PosixConsolePort port;
  for (auto _ : state) {
    rewind_input();
    RunTime run_time(port);
    ConsoleUnit console(port, run_time);
    ListReader reader(console.input());
    std::vector<float> coefficients(coefficient_count, 0.0F);
    reader.begin_statement();
    for (float& coefficient : coefficients) reader.read_real(coefficient);
    reader.end_statement();
    if (coefficients != std::vector<float>{0.0F, 1.5F, 2.5F, 3.5F}) {
      return state.SkipWithError("the statement read the wrong values");
    }
  }
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["peak_rss_kb"] = peak_rss_kb();
}

BENCHMARK(BM_PlainRecordReads)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListReaderStatement)->Arg(10)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kokbul

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const std::int64_t megabytes : {10, 100}) {
    std::error_code ignored;
    std::filesystem::remove(kokbul::input_path(megabytes), ignored);
  }
}
