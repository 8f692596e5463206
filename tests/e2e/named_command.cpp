// A stand-in command for the closing pause's tests of kokbul.exe: copied
// under the names the tests need (z.exe, zz.exe, a planted cmd.exe, ...), it
// writes "NAME ran" and a line feed, so that its output is the same bytes as
// the POSIX tests' shell scripts. Started with arguments, as an interpreter
// would be, it adds its whole command line: "NAME ran: COMMAND LINE".
// Started as "slow" it first waits a moment, to show that the pause waits.
#include <windows.h>

#include <string>

int main(int argument_count, char**) {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string name(path, length);
  name.erase(0, name.find_last_of("\\/") + 1);
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".exe") == 0)
    name.resize(name.size() - 4);
  if (name == "slow") Sleep(300);
  std::string shown = name + " ran";
  if (argument_count > 1) shown += std::string(": ") + GetCommandLineA();
  shown += "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), shown.data(), static_cast<DWORD>(shown.size()),
            &written, nullptr);
  return 0;
}
