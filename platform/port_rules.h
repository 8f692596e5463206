#pragma once

namespace kokbul {

// What a port does next after one of its reads or writes failed: makes the
// call again at once (after an interruption), again once the descriptor is
// ready (one handed over in non-blocking mode that would have blocked), or
// never, when the failure is final. Each port's rules
// (platform/<port>_error_outcomes.h) say which, beside what a read and a
// failed write mean to the console.
enum class Retry { at_once, when_ready, never };

}  // namespace kokbul
