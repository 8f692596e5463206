#pragma once

#include "console_io/console_unit.h"
#include "runtime/run_time.h"

namespace kokbul {

// What the command line asks for. Only a lone --help (or the system's own
// spelling of it) or --version is read; any other list of arguments leaves
// the dialogue as it always runs.
enum class CommandLineRequest { dialogue, usage, version };

CommandLineRequest read_command_line(int argument_count, const char* const* arguments);

// Writes the usage text or the version line, each line ended as the
// system's own commands end theirs, then ends the run with status 0. A
// refused or failed write is reported as the dialogue's would be, with
// status 1.
[[noreturn]] void answer_command_line(CommandLineRequest request, ConsoleUnit& console,
                                      RunTime& run_time);

}  // namespace kokbul
