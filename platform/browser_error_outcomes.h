#pragma once

#include <string_view>

#include "platform/console_port.h"

namespace kokbul::browser {

// What the JavaScript console host's answers mean to the console. The host
// (web/host/host_protocol.mjs) answers a read with its byte count, or with a
// number below zero for a failed read, and a write with the name of its
// outcome. No read or write is asked for again after it failed (there is no
// retry_after here, as there is for POSIX): the host itself makes its calls
// again after an interruption and once a descriptor that would have blocked
// is ready, so a failure it answers is final.

constexpr ReadOutcome read_result(int answer) {
  if (answer < 0) return {0, true};
  return {static_cast<std::size_t>(answer), false};
}

// The names of host_protocol.mjs's WriteOutcome. A name the port does not
// know is a failure it leaves alone, as it leaves alone every failure but a
// full device and a refused write.
constexpr WriteOutcome write_outcome(std::string_view answer) {
  if (answer == "written") return WriteOutcome::written;
  if (answer == "device_full") return WriteOutcome::device_full;
  if (answer == "access_denied") return WriteOutcome::access_denied;
  return WriteOutcome::ignored_failure;
}

}  // namespace kokbul::browser
