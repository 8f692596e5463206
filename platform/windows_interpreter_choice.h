#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kokbul::windows {

// Whether `path` names the same file from every current directory and every
// current drive: a drive letter, a colon and a separator ("C:\..."), or a
// share ("\\server\...").
bool is_absolute_path(std::wstring_view path);

// The absolute directories of a PATH value, joined by ';' again. An empty or
// relative entry would be looked up from the current directory, where anyone
// who can write there could plant a cmd.exe.
std::wstring absolute_directories(std::wstring_view path_list);

// Where the closing pause's interpreter may come from.
struct InterpreterPlaces {
  std::optional<std::wstring> comspec;  // COMSPEC's value, when it is set
  std::wstring system_directory;        // empty when it is unknown
  std::optional<std::wstring> on_path;  // cmd.exe as found along PATH
};

// The interpreters to try, best first, until one starts: COMSPEC when it
// names an existing file by an absolute path, then cmd.exe in the system
// directory, then the one found along PATH.
std::vector<std::wstring> interpreter_candidates(
    const InterpreterPlaces& places, const std::function<bool(const std::wstring&)>& is_file);

// The interpreter's command line: its path, " /c " and the line, unquoted,
// as the interpreter has always been given it.
std::wstring interpreter_command_line(std::wstring_view interpreter, std::wstring_view line);

}  // namespace kokbul::windows
