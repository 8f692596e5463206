#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/windows_error_outcomes.h"
#include "platform/windows_interpreter_choice.h"

namespace kokbul::windows {
namespace {

// Win32 codes that must stay failures of their own kind.
constexpr std::uint32_t error_invalid_handle = 6;
constexpr std::uint32_t error_no_data = 232;
constexpr std::uint32_t error_operation_aborted = 995;

struct ReadCase {
  const char* name;
  bool succeeded;
  std::uint32_t count;
  std::uint32_t error;
  ReadOutcome result;
};

// The second field marks a failure. A plain {0} has it false and means the end of input, so the
// two must not be confused.
constexpr ReadOutcome failed_read{0, true};

// The rules name Win32 errors by value so that they can be checked here; a
// value off by one would make them tell apart other errors than they say.
TEST(WindowsErrorCodes, AreTheDocumentedWin32Values) {
  const std::pair<std::uint32_t, std::uint32_t> codes[] = {
      {error_access_denied, 5},      // ERROR_ACCESS_DENIED
      {error_lock_violation, 33},    // ERROR_LOCK_VIOLATION
      {error_handle_eof, 38},        // ERROR_HANDLE_EOF
      {error_handle_disk_full, 39},  // ERROR_HANDLE_DISK_FULL
      {error_broken_pipe, 109},      // ERROR_BROKEN_PIPE
      {error_disk_full, 112},        // ERROR_DISK_FULL
  };
  for (const auto& [code, documented] : codes) EXPECT_EQ(code, documented);
}

// A successful read of no bytes, a broken pipe and the end of a file all give {0}. The other error
// codes in the table give a failed read.
TEST(WindowsRead, EndsInputOnlyAtNoBytesABrokenPipeOrTheEndOfAFile) {
  const ReadCase cases[] = {
      {"a typed line", true, 5, 0, {5}},
      {"a whole record", true, 132, 0, {132}},
      // Ctrl+Z and Enter at a console may come as a read of no bytes.
      {"no bytes", true, 0, 0, {0}},
      {"the writer of the pipe has gone", false, 0, error_broken_pipe, {0}},
      {"read past the end of a file", false, 0, error_handle_eof, {0}},
      {"no standard input at all", false, 0, error_invalid_handle, failed_read},
      {"refused", false, 0, error_access_denied, failed_read},
      {"locked", false, 0, error_lock_violation, failed_read},
      {"cancelled", false, 0, error_operation_aborted, failed_read},
  };
  for (const ReadCase& read : cases) {
    EXPECT_EQ(read_result(read.succeeded, read.count, read.error), read.result) << read.name;
  }
}

// Only a console whose mode says its line input is off hands out typed
// bytes one by one, Enter as a carriage return alone; a handle with no
// console mode (a file, a pipe) is read as it always is.
TEST(WindowsRead, ByteByByteOnlyAtAConsoleOutOfLineInput) {
  constexpr std::uint32_t usual_mode = 0x01F7;  // line input, echo, processed input...
  constexpr InputReads raw = InputReads::typed_bytes_enter_as_return;
  EXPECT_EQ(console_reads(true, usual_mode), InputReads::as_they_come);
  EXPECT_EQ(console_reads(true, usual_mode & ~console_line_input), raw);
  EXPECT_EQ(console_reads(true, 0), raw);
  EXPECT_EQ(console_reads(false, 0), InputReads::as_they_come);
}

// Out of line input a read of nothing is waited through; a console that
// has gone ends the typed line with nothing.
TEST(WindowsRead, AtAConsoleOutOfLineInputNothingIsNoEnd) {
  EXPECT_EQ(typed_read_result(true, 1, 0), TypedRead::byte);
  EXPECT_EQ(typed_read_result(true, 0, 0), TypedRead::nothing_yet);
  EXPECT_EQ(typed_read_result(false, 0, error_broken_pipe), TypedRead::hung_up);
  EXPECT_EQ(typed_read_result(false, 0, error_handle_eof), TypedRead::hung_up);
  EXPECT_EQ(typed_read_result(false, 0, error_invalid_handle), TypedRead::failed);
  EXPECT_EQ(typed_read_result(false, 0, error_operation_aborted), TypedRead::failed);
}

// A broken pipe is ignored here, although for a read the same code means the end of input.
TEST(WindowsWrite, ReportsOnlyAFullDeviceAndARefusedOrLockedFile) {
  const std::pair<std::uint32_t, WriteOutcome> cases[] = {
      {error_disk_full, WriteOutcome::device_full},
      {error_handle_disk_full, WriteOutcome::device_full},
      {error_access_denied, WriteOutcome::access_denied},
      {error_lock_violation, WriteOutcome::access_denied},
      {error_no_data, WriteOutcome::ignored_failure},
      {error_broken_pipe, WriteOutcome::ignored_failure},
      {error_invalid_handle, WriteOutcome::ignored_failure},
      {error_handle_eof, WriteOutcome::ignored_failure},
  };
  for (const auto& [error, outcome] : cases) {
    EXPECT_EQ(write_failure_outcome(error), outcome) << "error " << error;
  }
}

TEST(WindowsPaths, AbsoluteMeansTheSameFileFromEveryDirectoryAndDrive) {
  const std::pair<const wchar_t*, bool> cases[] = {
      {L"C:\\Windows\\system32\\cmd.exe", true},
      {L"z:/tmp/cmd.exe", true},
      {L"\\\\server\\share\\cmd.exe", true},
      {L"\\\\s", true},                // a server at its shortest: three characters
      {L"C:cmd.exe", false},           // relative to drive C's current directory
      {L"\\Windows\\cmd.exe", false},  // on the current drive
      {L"cmd.exe", false},
      {L".\\cmd.exe", false},
      {L"..\\cmd.exe", false},
      {L"C:", false},
      {L"", false},
      {L"\\\\\\cmd.exe", false},
  };
  for (const auto& [path, absolute] : cases) {
    EXPECT_EQ(is_absolute_path(path), absolute) << std::wstring(path).size();
  }
}

TEST(WindowsPaths, EveryDriveLetterAndNothingNextToThem) {
  for (wchar_t letter = 0; letter < 128; ++letter) {
    const bool is_letter = (letter >= L'A' && letter <= L'Z') || (letter >= L'a' && letter <= L'z');
    const std::wstring path = std::wstring(1, letter) + L":\\cmd.exe";
    EXPECT_EQ(is_absolute_path(path), is_letter) << static_cast<int>(letter);
  }
}

TEST(WindowsPaths, APathEndsWhereItsViewEnds) {
  // An entry of PATH is a view into the whole list: what follows it is the
  // next entry, never part of this one.
  const std::wstring_view list = L"C:\\x;\\\\server\\share";
  EXPECT_FALSE(is_absolute_path(list.substr(0, 2)));
  EXPECT_FALSE(is_absolute_path(list.substr(5, 2)));
  EXPECT_TRUE(is_absolute_path(list.substr(0, 3)));
  EXPECT_TRUE(is_absolute_path(list.substr(5, 3)));
}

// Of the six entries in the first list, the dot, the empty one, "tools" and "C:relative" are
// dropped. The other two keep their order and spelling, trailing backslash included, and no stray
// semicolon is left.
TEST(WindowsPaths, OnlyAbsoluteDirectoriesOfPathAreSearched) {
  EXPECT_EQ(absolute_directories(L"C:\\bin;.;;tools;C:relative;D:\\other\\"),
            L"C:\\bin;D:\\other\\");
  EXPECT_EQ(absolute_directories(L";.;"), L"");
  EXPECT_EQ(absolute_directories(L""), L"");
  EXPECT_EQ(absolute_directories(L"C:\\only"), L"C:\\only");
}

// The lookup is faked: a path exists unless it contains "missing", and every path asked about is
// noted in order. The notes pile up within one test, while the next test gets a new fixture.
class InterpreterChoice : public ::testing::Test {
 protected:
  std::vector<std::wstring> candidates(InterpreterPlaces places) {
    return interpreter_candidates(places, [this](const std::wstring& path) {
      asked.push_back(path);
      return path.find(L"missing") == std::wstring::npos;
    });
  }
  std::vector<std::wstring> asked;
};

// The three places are the COMSPEC value, the system directory and an interpreter already found
// through PATH, and they are tried in that order. Only the system directory has cmd.exe appended.
TEST_F(InterpreterChoice, ComspecNamingAnExistingFileByAnAbsolutePathComesFirst) {
  EXPECT_EQ(candidates({L"D:\\shell\\my.exe", L"C:\\Windows\\system32", L"E:\\bin\\cmd.exe"}),
            (std::vector<std::wstring>{L"D:\\shell\\my.exe", L"C:\\Windows\\system32\\cmd.exe",
                                       L"E:\\bin\\cmd.exe"}));
}

TEST_F(InterpreterChoice, ComspecUnsetMissingOrRelativeLeavesTheSystemsInterpreter) {
  const std::vector<std::wstring> fallback{L"C:\\Windows\\system32\\cmd.exe", L"E:\\bin\\cmd.exe"};
  EXPECT_EQ(candidates({std::nullopt, L"C:\\Windows\\system32", L"E:\\bin\\cmd.exe"}), fallback);
  EXPECT_EQ(candidates({L"D:\\missing.exe", L"C:\\Windows\\system32", L"E:\\bin\\cmd.exe"}),
            fallback);
  // A relative name would be found from the current directory: it is not
  // even looked up.
  asked.clear();
  EXPECT_EQ(candidates({L"cmd.exe", L"C:\\Windows\\system32", L"E:\\bin\\cmd.exe"}), fallback);
  EXPECT_EQ(candidates({L"", L"C:\\Windows\\system32", L"E:\\bin\\cmd.exe"}), fallback);
  // Nothing at all was looked up, so the system's and PATH's interpreters also join the list
  // without an existence check.
  EXPECT_TRUE(asked.empty());
}

TEST_F(InterpreterChoice, WithoutASystemDirectoryOnlyPathIsLeft) {
  EXPECT_EQ(candidates({std::nullopt, L"", L"E:\\bin\\cmd.exe"}),
            (std::vector<std::wstring>{L"E:\\bin\\cmd.exe"}));
  // The root already ends in a backslash, so no second one is added. In the call before, an empty
  // directory gives no candidate at all, not a bare "\cmd.exe".
  EXPECT_EQ(candidates({std::nullopt, L"C:\\", std::nullopt}),
            (std::vector<std::wstring>{L"C:\\cmd.exe"}));
  EXPECT_TRUE(candidates({std::nullopt, L"", std::nullopt}).empty());
}

// No quotes are added even when the path contains a space, and the line is passed on as it stands:
// " zz" keeps its leading blank, which makes two after /c.
TEST(InterpreterCommandLine, IsThePathSlashCAndTheLineUnquoted) {
  EXPECT_EQ(interpreter_command_line(L"C:\\Windows\\system32\\cmd.exe", L"echo hi"),
            L"C:\\Windows\\system32\\cmd.exe /c echo hi");
  EXPECT_EQ(interpreter_command_line(L"C:\\Program Files\\sh.exe", L" zz"),
            L"C:\\Program Files\\sh.exe /c  zz");
}

}  // namespace
}  // namespace kokbul::windows
