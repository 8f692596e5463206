// What the program's console port (platform/browser_console_port.cpp) and a
// JavaScript console host say to each other. The program calls these
// methods of `Module.kokbulHost`:
//
//   readInput(capacity)      -> Promise of a Uint8Array of at most `capacity`
//                               bytes (empty at end of input), or of null
//                               when the read failed
//   writeOutput(bytes)       -> one of WriteOutcome, for standard output
//   writeError(bytes)        standard error; failures are of no interest
//   isCharacterDevice(fd)    -> whether descriptor 0 or 1 is a terminal
//   typedInputWaiting()      optional: -> whether the rest of a typed line is
//                               still to be read; a host that leaves it out
//                               hands out typed lines whole
//   runCommand(bytes)        optional: the closing pause's line, without its
//                               line end; a host that leaves it out has no
//                               command interpreter, and the pause runs no
//                               line and refuses none
//   endRun(status)           -> Promise: the run is over with `status`; the
//                               program exits once it settles, and a host
//                               that keeps its page alive never settles it
//   notice(message)          optional: {kind, numbers, texts} for the page
//                               beside the console (platform/page_messages.h)
//
// Every byte array is the host's to keep.

// The answers to writeOutput, by name; the port reads them with the rules of
// platform/browser_error_outcomes.h, where a name it does not know is a
// failure it leaves alone.
export const WriteOutcome = Object.freeze({
  WRITTEN: 'written',
  DEVICE_FULL: 'device_full',
  ACCESS_DENIED: 'access_denied',
  IGNORED_FAILURE: 'ignored_failure',
});
