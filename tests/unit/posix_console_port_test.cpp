#include "platform/posix_console_port.h"

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <string>
#include <thread>

namespace kokbul {
namespace {

// A handler installed without SA_RESTART makes a blocked read or write
// return early, with EINTR or with the bytes it moved so far: what the
// port must carry on after.
extern "C" void note_signal(int) {}

class InterruptingSignal {
 public:
  InterruptingSignal() {
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, &saved_);
  }
  ~InterruptingSignal() { sigaction(SIGUSR1, &saved_, nullptr); }
  InterruptingSignal(const InterruptingSignal&) = delete;
  InterruptingSignal& operator=(const InterruptingSignal&) = delete;

 private:
  struct sigaction saved_ {};
};

// Signals `target` every 200 microseconds until destroyed.
class SignalStorm {
 public:
  explicit SignalStorm(pthread_t target)
      : thread_([this, target] {
          while (!stop_) {
            pthread_kill(target, SIGUSR1);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
          }
        }) {}
  ~SignalStorm() {
    stop_ = true;
    thread_.join();
  }
  SignalStorm(const SignalStorm&) = delete;
  SignalStorm& operator=(const SignalStorm&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// One of the process's standard descriptors replaced by a pipe's end while
// it lives.
class DescriptorSwap {
 public:
  DescriptorSwap(int standard, int replacement) : standard_(standard), saved_(dup(standard)) {
    dup2(replacement, standard);
  }
  ~DescriptorSwap() {
    dup2(saved_, standard_);
    close(saved_);
  }
  DescriptorSwap(const DescriptorSwap&) = delete;
  DescriptorSwap& operator=(const DescriptorSwap&) = delete;

 private:
  int standard_;
  int saved_;
};

std::string pattern_of(std::size_t length) {
  std::string bytes;
  for (std::size_t index = 0; index < length; ++index) {
    bytes += static_cast<char>('a' + index % 23 + index / 4096 % 3);
  }
  return bytes;
}

// A write far larger than the pipe goes out in pieces, in blocking and in
// non-blocking mode, interrupted many times: every byte arrives once, in
// order.
TEST(PosixConsolePort, WritesEveryByteOnceThroughPartialAndInterruptedWrites) {
  const std::string bytes = pattern_of(1 << 20);
  for (const bool non_blocking : {false, true}) {
    SCOPED_TRACE(non_blocking ? "non-blocking" : "blocking");
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    if (non_blocking) fcntl(ends[1], F_SETFL, fcntl(ends[1], F_GETFL) | O_NONBLOCK);
    std::string received;
    std::thread reader([&received, read_end = ends[0]] {
      char chunk[8192];
      for (;;) {
        const ssize_t count = read(read_end, chunk, sizeof chunk);
        if (count <= 0) return;
        received.append(chunk, static_cast<std::size_t>(count));
        std::this_thread::sleep_for(std::chrono::microseconds(50));
      }
    });
    WriteOutcome outcome = WriteOutcome::ignored_failure;
    {
      const InterruptingSignal interrupting;
      const DescriptorSwap output(1, ends[1]);
      PosixConsolePort port;
      const SignalStorm storm(pthread_self());
      outcome = port.write_output(bytes.data(), bytes.size());
    }
    close(ends[1]);
    reader.join();
    close(ends[0]);
    EXPECT_EQ(outcome, WriteOutcome::written);
    EXPECT_EQ(received.size(), bytes.size());
    EXPECT_TRUE(received == bytes);
  }
}

// A read waiting for input goes on waiting when a signal interrupts it.
TEST(PosixConsolePort, InterruptedReadWaitsOnForTheInput) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  std::thread writer([write_end = ends[1]] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    (void)!write(write_end, "5\n", 2);
  });
  ReadOutcome outcome;
  char into[132];
  {
    const InterruptingSignal interrupting;
    const DescriptorSwap input(0, ends[0]);
    PosixConsolePort port;
    const SignalStorm storm(pthread_self());
    outcome = port.read_input(into, sizeof into);
  }
  writer.join();
  close(ends[0]);
  close(ends[1]);
  EXPECT_EQ(outcome, (ReadOutcome{2, false}));
  EXPECT_EQ(std::string(into, 2), "5\n");
}

}  // namespace
}  // namespace kokbul
