#pragma once

#include <optional>

#include "tests/support/memory_console_port.h"

namespace kokbul::testing {

// Runs `body`, which is expected to end the program: the status it ended
// with, or nothing when it returned.
template <typename Body>
std::optional<int> exit_status_of(Body body) {
  try {
    body();
  } catch (const ProcessExit& exit) {
    return exit.status;
  }
  return std::nullopt;
}

}  // namespace kokbul::testing
