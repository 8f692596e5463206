/*
 * Chooses the interpreters to try for a line and builds the command line each is started with. It
 * works on strings alone; the one look at the file system goes through the `is_file` the caller
 * passes. The same absolute-path test filters PATH and vets COMSPEC. PATH has to be filtered
 * before the search, whose result then comes back in as one of the places.
 */
#include "platform/windows_interpreter_choice.h"

#include <algorithm>

namespace kokbul::windows {
namespace {

constexpr wchar_t path_list_separator = L';';
constexpr std::wstring_view interpreter_name = L"cmd.exe";

bool is_separator(wchar_t character) { return character == L'\\' || character == L'/'; }

bool is_drive_letter(wchar_t character) {
  return (character >= L'A' && character <= L'Z') || (character >= L'a' && character <= L'z');
}

}  // namespace

bool is_absolute_path(std::wstring_view path) {
  if (path.size() >= 3 && is_drive_letter(path[0]) && path[1] == L':' && is_separator(path[2])) {
    return true;
  }
  // "\\server" passes; "\dir" and "C:dir" fail, since they depend on the current drive or
  // directory.
  return path.size() >= 3 && is_separator(path[0]) && is_separator(path[1]) &&
         !is_separator(path[2]);
}

std::wstring absolute_directories(std::wstring_view path_list) {
  std::wstring kept;
  while (!path_list.empty()) {
    // Without a further ';' find gives npos, which the minimum turns into the rest of the list.
    // "C:\a;;bin;D:\b" comes out as "C:\a;D:\b".
    const std::size_t end = std::min(path_list.find(path_list_separator), path_list.size());
    const std::wstring_view entry = path_list.substr(0, end);
    if (is_absolute_path(entry)) {
      if (!kept.empty()) kept += path_list_separator;
      kept += entry;
    }
    // The last entry has no ';' after it to skip, and remove_prefix must not go past the end.
    path_list.remove_prefix(std::min(end + 1, path_list.size()));
  }
  return kept;
}

std::vector<std::wstring> interpreter_candidates(
    const InterpreterPlaces& places, const std::function<bool(const std::wstring&)>& is_file) {
  std::vector<std::wstring> candidates;
  // Only COMSPEC is tested for existence here; run_command goes on to the next candidate when one
  // does not start.
  if (places.comspec && is_absolute_path(*places.comspec) && is_file(*places.comspec)) {
    candidates.push_back(*places.comspec);
  }
  if (!places.system_directory.empty()) {
    std::wstring in_system = places.system_directory;
    if (!is_separator(in_system.back())) in_system += L'\\';
    candidates.push_back(in_system += interpreter_name);
  }
  if (places.on_path) candidates.push_back(*places.on_path);
  return candidates;
}

std::wstring interpreter_command_line(std::wstring_view interpreter, std::wstring_view line) {
  std::wstring command_line(interpreter);
  command_line += L" /c ";
  command_line += line;
  return command_line;
}

}  // namespace kokbul::windows
