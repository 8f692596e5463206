#include "program/command_line.h"

#include <array>
#include <string_view>

#include "platform/usage_switch.h"

namespace kokbul {
namespace {

// KOKBUL_VERSION is the project's version, given by the build.
constexpr std::string_view version_line = "kokbul " KOKBUL_VERSION;
constexpr std::array<std::string_view, 7> usage_lines = {
    "Usage: kokbul [--help | --version]",
    "Finds the real roots of an equation of degree 1, 2 or 3 in a Turkish",
    "dialogue on standard input and output.",
    "  --help     show this text and exit",
    "  --version  show the version and exit",
    "Any other arguments are ignored. The manual: man kokbul (in Turkish:",
    "man -L tr kokbul).",
};

}  // namespace

CommandLineRequest read_command_line(int argument_count, const char* const* arguments) {
  if (argument_count != 2) return CommandLineRequest::dialogue;
  const std::string_view argument = arguments[1];
  if (argument == "--version") return CommandLineRequest::version;
  if (argument == "--help" || is_system_usage_switch(argument)) return CommandLineRequest::usage;
  return CommandLineRequest::dialogue;
}

void answer_command_line(CommandLineRequest request, ConsoleUnit& console, RunTime& run_time) {
  // A script reads these lines, so they end as the system's own commands'
  // lines do; a write that fails is reported as a record's would be.
  const auto write_line = [&console](std::string_view line) {
    console.output().write_message_line(line, system_line_end());
  };
  if (request == CommandLineRequest::version) {
    write_line(version_line);
  } else {
    for (const std::string_view line : usage_lines) write_line(line);
  }
  run_time.end_program(0);
}

}  // namespace kokbul
