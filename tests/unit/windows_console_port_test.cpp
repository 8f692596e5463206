/*
 * Runs WindowsConsolePort on real Win32 handles: pipes, an invalid handle and the null device.
 * Each test puts its handle in place of a standard one before it builds the port, and the old
 * handle returns when the scope ends. Standard handles belong to the whole process, so swaps of
 * the same one must be nested.
 */
#include "platform/windows_console_port.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace kokbul {
namespace {

// Puts `handle` in place of one standard handle for the test's lifetime.
class StandardHandleSwap {
 public:
  // The old handle is read in the initialiser list, before the body replaces it. The new one is
  // not owned here; its maker closes it.
  StandardHandleSwap(DWORD which, HANDLE handle) : which_(which), saved_(GetStdHandle(which)) {
    SetStdHandle(which_, handle);
  }
  ~StandardHandleSwap() { SetStdHandle(which_, saved_); }
  // A copy would restore the saved handle a second time, perhaps over a later swap.
  StandardHandleSwap(const StandardHandleSwap&) = delete;
  StandardHandleSwap& operator=(const StandardHandleSwap&) = delete;

 private:
  DWORD which_;
  HANDLE saved_;
};

struct Pipe {
  Pipe() { EXPECT_TRUE(CreatePipe(&reading, &writing, nullptr, 0)); }
  ~Pipe() {
    close_reading();
    close_writing();
  }
  // Clearing the handle lets a test close an end early and the destructor call this again without
  // a double close.
  void close_reading() {
    if (reading != nullptr) CloseHandle(reading);
    reading = nullptr;
  }
  void close_writing() {
    if (writing != nullptr) CloseHandle(writing);
    writing = nullptr;
  }
  HANDLE reading = nullptr;
  HANDLE writing = nullptr;
};

TEST(WindowsConsolePort, ReadsAPipeRawAndMeetsItsEndWhenTheWriterHasGone) {
  Pipe pipe;
  // These nine bytes include a line end and a Ctrl+Z in the middle, which a text-mode read would
  // change or stop at.
  const std::string sent = "1 -3\r\n2\x1a\n";
  DWORD written = 0;
  ASSERT_TRUE(
      WriteFile(pipe.writing, sent.data(), static_cast<DWORD>(sent.size()), &written, nullptr));
  // Bytes already in the pipe stay readable. With the writer gone, the second read fails at once
  // instead of waiting.
  pipe.close_writing();
  StandardHandleSwap input(STD_INPUT_HANDLE, pipe.reading);
  WindowsConsolePort port;
  char record[132] = {};
  ASSERT_EQ(port.read_input(record, sizeof record), (ReadOutcome{sent.size(), false}));
  EXPECT_EQ(std::string(record, sent.size()), sent);
  // The pipe's read now fails with a broken pipe: the end of input.
  EXPECT_TRUE(port.read_input(record, sizeof record).ends_input());
  EXPECT_FALSE(port.input_is_character_device());
}

TEST(WindowsConsolePort, AReadOfNoStandardInputFails) {
  StandardHandleSwap input(STD_INPUT_HANDLE, INVALID_HANDLE_VALUE);
  WindowsConsolePort port;
  char record[132] = {};
  EXPECT_EQ(port.read_input(record, sizeof record), (ReadOutcome{0, true}));
  EXPECT_FALSE(port.input_is_character_device());
}

TEST(WindowsConsolePort, WritesEveryByteAndIgnoresAPipeNobodyReads) {
  Pipe pipe;
  StandardHandleSwap output(STD_OUTPUT_HANDLE, pipe.writing);
  WindowsConsolePort port;
  // The eleven bytes fit in the pipe's buffer, so the write returns before anything reads them.
  EXPECT_EQ(port.write_output("x degeri=\r\n", 11), WriteOutcome::written);
  char shown[16] = {};
  DWORD count = 0;
  ASSERT_TRUE(ReadFile(pipe.reading, shown, sizeof shown, &count, nullptr));
  EXPECT_EQ(std::string(shown, count), "x degeri=\r\n");
  pipe.close_reading();
  EXPECT_EQ(port.write_output("lost", 4), WriteOutcome::ignored_failure);
}

TEST(WindowsConsolePort, TheNullDeviceIsACharacterDevice) {
  const HANDLE null_device =
      CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(null_device, INVALID_HANDLE_VALUE);
  {
    // The inner scope puts the standard handles back before the null device is closed.
    StandardHandleSwap input(STD_INPUT_HANDLE, null_device);
    StandardHandleSwap output(STD_OUTPUT_HANDLE, null_device);
    WindowsConsolePort port;
    EXPECT_TRUE(port.input_is_character_device());
    EXPECT_TRUE(port.output_is_character_device());
    char record[132] = {};
    EXPECT_TRUE(port.read_input(record, sizeof record).ends_input());
  }
  CloseHandle(null_device);
}

}  // namespace
}  // namespace kokbul
