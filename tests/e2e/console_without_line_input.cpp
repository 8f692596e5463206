// Starts the program that the rest of its command line names at the same
// console, with the console's line input turned off first, as another
// program may leave it: the console then hands out each key as it comes,
// Enter as a carriage return alone, and echoes nothing. Its exit status is
// the program's; 2 when the console or the program could not be set up.
#include <windows.h>

#include <string>

int main() {
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  DWORD mode = 0;
  if (!GetConsoleMode(input, &mode) ||
      !SetConsoleMode(input, mode & ~static_cast<DWORD>(ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT))) {
    return 2;
  }
  // The command line after this program's own name, which may be quoted.
  std::wstring line = GetCommandLineW();
  std::size_t rest = line[0] == L'"' ? line.find(L'"', 1) : line.find(L' ');
  if (rest == std::wstring::npos) return 2;
  rest = line.find_first_not_of(L' ', rest + 1);
  if (rest == std::wstring::npos) return 2;
  std::wstring command = line.substr(rest);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                      &startup, &child)) {
    return 2;
  }
  CloseHandle(child.hThread);
  WaitForSingleObject(child.hProcess, INFINITE);
  DWORD status = 2;
  GetExitCodeProcess(child.hProcess, &status);
  CloseHandle(child.hProcess);
  return static_cast<int>(status);
}
