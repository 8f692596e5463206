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
//   runCommand(bytes)        the closing pause's line, without its line end
//   endRun(status)           -> Promise: the run is over with `status`; the
//                               program exits once it settles, and a host
//                               that keeps its page alive never settles it
//   notice(message)          optional: {kind, numbers, texts} for the page
//                               beside the console (platform/page_messages.h)
//
// Every byte array is the host's to keep.

// The answers to writeOutput. The port knows them by number, in this order.
export const WriteOutcome = Object.freeze({
  WRITTEN: 0,
  DEVICE_FULL: 1,
  ACCESS_DENIED: 2,
  IGNORED_FAILURE: 3,
});
