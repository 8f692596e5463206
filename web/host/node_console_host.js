// The console of the WebAssembly build when node runs it, as the tests do:
// descriptors 0, 1 and 2 of the node process, read and written synchronously
// so that every byte goes out in the program's order and nothing waits in a
// stream buffer at the exit. Linked in front of the program (--pre-js); the
// build puts host_protocol.mjs beside the program, and the program starts
// once this host has imported it.
Module['preRun'] = [
  () => {
    addRunDependency('kokbul-host-protocol');
    const protocolFile = require('path').join(__dirname, 'host_protocol.mjs');
    import(require('url').pathToFileURL(protocolFile).href).then(
      (protocol) => {
        Module['kokbulHost'] = nodeConsoleHost(protocol.WriteOutcome);
        removeRunDependency('kokbul-host-protocol');
      },
      (error) => {
        process.stderr.write(`kokbul: no console host: ${error}\n`);
        process.exit(70);
      },
    );
  },
];

function nodeConsoleHost(WriteOutcome) {
  const fs = require('fs');
  const childProcess = require('child_process');

  const outcomeOfError = {
    ENOSPC: WriteOutcome.DEVICE_FULL,
    EDQUOT: WriteOutcome.DEVICE_FULL,
    EFBIG: WriteOutcome.DEVICE_FULL,
    EACCES: WriteOutcome.ACCESS_DENIED,
    EPERM: WriteOutcome.ACCESS_DENIED,
  };

  const pause = new Int32Array(new SharedArrayBuffer(4));
  const sleep = (milliseconds) => new Promise((done) => setTimeout(done, milliseconds));

  // A descriptor handed over in non-blocking mode is waited on, not failed.
  function writeAll(descriptor, bytes) {
    let offset = 0;
    while (offset < bytes.length) {
      try {
        offset += fs.writeSync(descriptor, bytes, offset, bytes.length - offset);
      } catch (error) {
        if (error.code !== 'EAGAIN')
          return outcomeOfError[error.code] ?? WriteOutcome.IGNORED_FAILURE;
        Atomics.wait(pause, 0, 0, 1);
      }
    }
    return WriteOutcome.WRITTEN;
  }

  return {
    async readInput(capacity) {
      const into = new Uint8Array(capacity);
      for (;;) {
        try {
          return into.subarray(0, fs.readSync(0, into, 0, capacity, null));
        } catch (error) {
          if (error.code !== 'EAGAIN') return null;
          await sleep(1);
        }
      }
    },
    writeOutput: (bytes) => writeAll(1, bytes),
    writeError(bytes) {
      writeAll(2, bytes);
    },
    isCharacterDevice(descriptor) {
      try {
        return fs.fstatSync(descriptor).isCharacterDevice();
      } catch (error) {
        return false;
      }
    },
    // A character device that is no terminal (/dev/zero) has no typed line
    // to read the rest of. Node cannot see what a terminal has queued, so
    // at a terminal the rest is read.
    typedInputWaiting: () => require('tty').isatty(0),
    // Node has a shell, so the pause's line runs as on POSIX: /bin/sh named
    // by its full path, the descriptors, environment and directory inherited.
    // node passes arguments as UTF-8, so other bytes of a line do not reach
    // the shell as typed.
    runCommand(line) {
      childProcess.spawnSync('/bin/sh', ['-c', Buffer.from(line).toString()], { stdio: 'inherit' });
    },
    // The program's own exit then ends the process with the status.
    endRun: async () => {},
  };
}
