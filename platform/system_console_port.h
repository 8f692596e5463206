#pragma once

#include "platform/console_port.h"

namespace kokbul {

// The console of the process on the system this build is for. The build
// compiles exactly one platform file, and that file defines this.
ConsolePort& system_console_port();

}  // namespace kokbul
