#pragma once

namespace kokbul {

// What a port does next after one of its reads or writes failed: makes the
// call again at once (after an interruption), again once the descriptor is
// ready (one handed over in non-blocking mode that would have blocked), or
// never, when the failure is final. POSIX's retry_after says which; the
// Windows and browser ports never make a failed call again, as their rules
// beside them explain.
enum class Retry { at_once, when_ready, never };

}  // namespace kokbul
