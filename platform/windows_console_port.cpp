#include "platform/windows_console_port.h"

// The system header's min and max macros would hide std::min.
#define NOMINMAX 1
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/system_console_port.h"
#include "platform/typed_line_gathering.h"
#include "platform/usage_switch.h"
#include "platform/windows_error_outcomes.h"
#include "platform/windows_interpreter_choice.h"

namespace kokbul {
namespace {

static_assert(windows::error_access_denied == ERROR_ACCESS_DENIED);
static_assert(windows::error_lock_violation == ERROR_LOCK_VIOLATION);
static_assert(windows::error_handle_eof == ERROR_HANDLE_EOF);
static_assert(windows::error_handle_disk_full == ERROR_HANDLE_DISK_FULL);
static_assert(windows::error_broken_pipe == ERROR_BROKEN_PIPE);
static_assert(windows::error_disk_full == ERROR_DISK_FULL);
static_assert(windows::console_line_input == ENABLE_LINE_INPUT);

bool is_character_device(DWORD standard_handle) {
  return GetFileType(GetStdHandle(standard_handle)) == FILE_TYPE_CHAR;
}

std::optional<std::int64_t> file_offset(HANDLE file) {
  LARGE_INTEGER offset{};
  if (!SetFilePointerEx(file, LARGE_INTEGER{}, &offset, FILE_CURRENT)) return std::nullopt;
  return offset.QuadPart;
}

// Writes every byte, continuing after partial writes; the error of a failing
// write is returned, ERROR_SUCCESS when all bytes went out.
DWORD write_all(DWORD standard_handle, const char* bytes, std::size_t length) {
  const HANDLE handle = GetStdHandle(standard_handle);
  while (length > 0) {
    DWORD written = 0;
    const auto chunk = static_cast<DWORD>(std::min<std::size_t>(length, MAXDWORD));
    if (!WriteFile(handle, bytes, chunk, &written, nullptr)) return GetLastError();
    // A write that takes nothing would take nothing again.
    if (written == 0) return ERROR_WRITE_FAULT;
    bytes += written;
    length -= written;
  }
  return ERROR_SUCCESS;
}

std::optional<std::wstring> environment_value(const wchar_t* name) {
  const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
  if (size == 0) return std::nullopt;
  std::wstring value(size, L'\0');
  const DWORD length = GetEnvironmentVariableW(name, value.data(), size);
  if (length == 0 || length >= size) return std::nullopt;
  value.resize(length);
  return value;
}

std::wstring system_directory() {
  std::wstring directory(MAX_PATH, L'\0');
  UINT length = GetSystemDirectoryW(directory.data(), MAX_PATH);
  if (length >= MAX_PATH) {
    directory.resize(length);
    length = GetSystemDirectoryW(directory.data(), length);
  }
  directory.resize(length < directory.size() ? length : 0);
  return directory;
}

// cmd.exe along the absolute directories of PATH, given to SearchPathW
// explicitly so that it looks nowhere else.
std::optional<std::wstring> interpreter_on_path() {
  const std::optional<std::wstring> path = environment_value(L"PATH");
  if (!path) return std::nullopt;
  const std::wstring directories = windows::absolute_directories(*path);
  if (directories.empty()) return std::nullopt;
  std::wstring found(MAX_PATH, L'\0');
  DWORD length =
      SearchPathW(directories.c_str(), L"cmd.exe", nullptr, MAX_PATH, found.data(), nullptr);
  if (length >= MAX_PATH) {
    found.resize(length);
    length = SearchPathW(directories.c_str(), L"cmd.exe", nullptr, length, found.data(), nullptr);
  }
  if (length == 0 || length >= found.size()) return std::nullopt;
  found.resize(length);
  return found;
}

bool is_existing_file(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// The typed bytes as the interpreter reads them: in the console's input code
// page when they were typed at a console, else in the ANSI code page.
std::optional<std::wstring> typed_line_as_text(const char* line) {
  DWORD mode = 0;
  const bool typed_at_console = GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
  const UINT code_page = typed_at_console ? GetConsoleCP() : CP_ACP;
  const auto length = static_cast<int>(std::strlen(line));
  const int wide_length = MultiByteToWideChar(code_page, 0, line, length, nullptr, 0);
  if (wide_length <= 0) return std::nullopt;
  std::wstring text(static_cast<std::size_t>(wide_length), L'\0');
  if (MultiByteToWideChar(code_page, 0, line, length, text.data(), wide_length) != wide_length) {
    return std::nullopt;
  }
  return text;
}

// Ctrl+C and Ctrl+Break at the console reach every program attached to it.
// While the closing pause's command runs they are meant for the command:
// this program reports them handled and keeps waiting. A routine, not the
// ignore flag, since the flag would be inherited by the command.
BOOL WINAPI keep_waiting_on_interrupt(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT ? TRUE : FALSE;
}

class InterruptsHandled {
 public:
  InterruptsHandled() { SetConsoleCtrlHandler(keep_waiting_on_interrupt, TRUE); }
  ~InterruptsHandled() { SetConsoleCtrlHandler(keep_waiting_on_interrupt, FALSE); }
  InterruptsHandled(const InterruptsHandled&) = delete;
  InterruptsHandled& operator=(const InterruptsHandled&) = delete;
};

// Starts `interpreter` with `command_line`, inheriting the console, the
// standard handles, the environment and the current directory, and waits
// for it. False when it could not be started.
bool run_and_wait(const std::wstring& interpreter, std::wstring command_line) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  PROCESS_INFORMATION child{};
  // Handlers are not inherited, so this one is in place before the command
  // can be interrupted.
  const InterruptsHandled interrupts_handled;
  // Naming the program keeps CreateProcessW from searching for it.
  if (!CreateProcessW(interpreter.c_str(), command_line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                      nullptr, &startup, &child)) {
    return false;
  }
  CloseHandle(child.hThread);
  WaitForSingleObject(child.hProcess, INFINITE);
  CloseHandle(child.hProcess);
  return true;
}

}  // namespace

class WindowsConsolePort::StandardInput {
 public:
  explicit StandardInput(WindowsConsolePort& port)
      : port_(port), handle_(GetStdHandle(STD_INPUT_HANDLE)) {}

  // Asked at each read: another program on the same console may change its
  // mode meanwhile.
  InputReads reads() {
    DWORD mode = 0;
    const bool mode_read = GetConsoleMode(handle_, &mode) != 0;
    return windows::console_reads(mode_read, mode);
  }

  ReadOutcome read_as_they_come(char* into, std::size_t capacity) {
    DWORD count = 0;
    const auto asked = static_cast<DWORD>(std::min<std::size_t>(capacity, MAXDWORD));
    const bool succeeded = ReadFile(handle_, into, asked, &count, nullptr) != 0;
    const DWORD error = succeeded ? ERROR_SUCCESS : GetLastError();
    if (succeeded && port_.input_is_seekable()) {
      port_.read_offset_.after_read(count, [this] { return file_offset(handle_); });
    }
    return windows::read_result(succeeded, count, error);
  }

  TypedRead read_byte(char* into) {
    DWORD count = 0;
    const bool succeeded = ReadFile(handle_, into, 1, &count, nullptr) != 0;
    return windows::typed_read_result(succeeded, count, succeeded ? ERROR_SUCCESS : GetLastError());
  }

  // A console that no longer answers as one, or cannot be waited on, has
  // gone.
  TypedWait wait_for_byte() {
    DWORD mode = 0;
    if (GetConsoleMode(handle_, &mode) == 0) return TypedWait::hung_up;
    if (windows::console_reads(true, mode) == InputReads::as_they_come) {
      return TypedWait::line_mode_again;
    }
    const bool waited = WaitForSingleObject(handle_, INFINITE) == WAIT_OBJECT_0;
    return waited ? TypedWait::byte_waiting : TypedWait::hung_up;
  }

 private:
  WindowsConsolePort& port_;
  HANDLE handle_;
};

ReadOutcome WindowsConsolePort::read_input(char* into, std::size_t capacity) {
  StandardInput input(*this);
  return read_standard_input(into, capacity, input);
}

WriteOutcome WindowsConsolePort::write_output(const char* bytes, std::size_t length) {
  read_offset_.may_have_moved();
  const DWORD error = write_all(STD_OUTPUT_HANDLE, bytes, length);
  return error == ERROR_SUCCESS ? WriteOutcome::written : windows::write_failure_outcome(error);
}

void WindowsConsolePort::write_error(const char* bytes, std::size_t length) {
  read_offset_.may_have_moved();
  write_all(STD_ERROR_HANDLE, bytes, length);
}

// A console in line mode hands out a typed line only once its Enter has
// come, and one out of it is read on to the line's end, so a read that
// stopped short of its line feed always leaves the rest to come.
bool WindowsConsolePort::typed_input_waiting() { return true; }

bool WindowsConsolePort::input_is_character_device() {
  return is_character_device(STD_INPUT_HANDLE);
}

bool WindowsConsolePort::output_is_character_device() {
  return is_character_device(STD_OUTPUT_HANDLE);
}

bool WindowsConsolePort::input_is_seekable() {
  // Only a disk file has a place to go back to: a pipe or a console has
  // handed its bytes over for good, and is never moved.
  if (!input_seekable_) {
    input_seekable_ = GetFileType(GetStdHandle(STD_INPUT_HANDLE)) == FILE_TYPE_DISK;
  }
  return *input_seekable_;
}

void WindowsConsolePort::give_back_input(std::size_t count) {
  if (count == 0 || !input_is_seekable()) return;
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  const std::optional<std::int64_t> now = file_offset(input);
  if (!now) return;
  const std::optional<std::int64_t> target = read_offset_.give_back_target(*now, count);
  read_offset_.may_have_moved();
  if (!target) return;
  LARGE_INTEGER place{};
  place.QuadPart = *target;
  SetFilePointerEx(input, place, nullptr, FILE_BEGIN);
}

void WindowsConsolePort::run_command(const char* line) {
  // The command may read standard input, and so move its offset.
  read_offset_.may_have_moved();
  const std::optional<std::wstring> text = typed_line_as_text(line);
  if (!text) return;
  const windows::InterpreterPlaces places{environment_value(L"COMSPEC"), system_directory(),
                                          interpreter_on_path()};
  for (const std::wstring& interpreter :
       windows::interpreter_candidates(places, is_existing_file)) {
    if (run_and_wait(interpreter, windows::interpreter_command_line(interpreter, *text))) return;
  }
}

void WindowsConsolePort::exit_process(int status) { ExitProcess(static_cast<UINT>(status)); }

ConsolePort& system_console_port() {
  static WindowsConsolePort port;
  return port;
}

bool is_system_usage_switch(std::string_view argument) { return argument == "/?"; }

std::string_view system_line_end() { return "\r\n"; }

}  // namespace kokbul
