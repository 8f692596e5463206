// A console in line mode on an xterm.js terminal, as the program's console
// host (Module.kokbulHost): typed keys are echoed and edited here, and each
// read hands the program bytes of a finished line, which ends with carriage
// return and line feed as at a Windows console. Output is written as it
// comes: the program writes its own line ends.

const CARRIAGE_RETURN = 13;
const LINE_FEED = 10;
const END_OF_FILE = 26;  // Ctrl+Z: the console's end-of-input character
const TAB_STOP = 8;

const encoder = new TextEncoder();

export class TerminalConsole {
  constructor(terminal) {
    this.terminal = terminal;
    this.typed = [];      // the line being typed: {bytes, cell} per character
    this.lines = [];      // finished lines no read has taken yet
    this.current = null;  // the rest of the line the program is reading
    this.waitingRead = null;
    this.open = true;
    // Keys are handled one after another, each once the terminal has shown
    // everything before it, so that the cursor it reads is where the echo goes.
    this.keys = Promise.resolve();
    this.keyListener = terminal.onData((data) => {
      if (data.startsWith('\x1b')) return;  // cursor and function keys edit nothing
      for (const character of data) {
        this.keys = this.keys.then(() => this.shown()).then(() => this.key(character));
      }
    });
    // Everything the program wrote to either stream, in order, and whether
    // it waits for a line with everything before on the screen.
    this.written = [];
    this.reading = false;
    this.readsShown = 0;
    this.onReading = () => {};
  }

  // Resolves when the terminal has processed every write made so far.
  shown() {
    return new Promise((done) => this.terminal.write('', done));
  }

  close() {
    this.open = false;
    this.keyListener.dispose();
  }

  // --- the host the program's port calls ------------------------------

  readInput(capacity) {
    if (this.current === null && this.lines.length > 0) this.current = this.lines.shift();
    if (this.current !== null) return Promise.resolve(this.take(capacity));
    return new Promise((deliver) => {
      const read = { capacity, deliver };
      this.waitingRead = read;
      this.shown().then(() => {
        if (this.waitingRead !== read) return;
        this.reading = true;
        this.readsShown += 1;
        this.onReading();
      });
    });
  }

  writeOutput(bytes) {
    this.show(bytes);
    return 0;  // written: a terminal takes everything
  }

  writeError(bytes) {
    this.show(bytes);
  }

  isCharacterDevice() {
    return true;
  }

  // A page has no command interpreter, so the closing pause's line runs
  // nothing, as when no interpreter can be started.
  runCommand() {}

  // --- inside ----------------------------------------------------------

  show(bytes) {
    for (const byte of bytes) this.written.push(byte);
    this.terminal.write(bytes);
  }

  // At most `capacity` bytes of the line being read; a console keeps the
  // rest of a long line for the next read.
  take(capacity) {
    const part = this.current.subarray(0, capacity);
    this.current = this.current.length > capacity ? this.current.subarray(capacity) : null;
    return part;
  }

  key(character) {
    if (!this.open) return;
    if (character === '\r') this.enter();
    else if (character === '\x7f' || character === '\b') this.erase();
    else if (character === '\x1a') this.insert([END_OF_FILE], '^Z');
    else if (character === '\t') this.insert([9], ' '.repeat(TAB_STOP - (this.cursor().x % TAB_STOP)));
    else if (character >= ' ') this.insert(encoder.encode(character), character);
  }

  // Where the next echoed character lands: the buffer row and column. Past
  // the last column the terminal waits to wrap, so that is the next row.
  cursor() {
    const buffer = this.terminal.buffer.active;
    const row = buffer.baseY + buffer.cursorY;
    return buffer.cursorX >= this.terminal.cols ? { row: row + 1, x: 0 } : { row, x: buffer.cursorX };
  }

  insert(bytes, echo) {
    this.typed.push({ bytes, cell: this.cursor() });
    this.terminal.write(echo);
  }

  // Back to where the last character's echo began, clearing from there on.
  erase() {
    const last = this.typed.pop();
    if (last === undefined) return;
    const buffer = this.terminal.buffer.active;
    const up = buffer.baseY + buffer.cursorY - last.cell.row;
    this.terminal.write((up > 0 ? `\x1b[${up}A` : '') + `\x1b[${last.cell.x + 1}G\x1b[J`);
  }

  enter() {
    const length = this.typed.reduce((sum, character) => sum + character.bytes.length, 0);
    const line = new Uint8Array(length + 2);
    let at = 0;
    for (const character of this.typed) {
      line.set(character.bytes, at);
      at += character.bytes.length;
    }
    line.set([CARRIAGE_RETURN, LINE_FEED], at);
    this.typed = [];
    this.terminal.write('\r\n');
    this.lines.push(line);
    if (this.waitingRead !== null) {
      const { capacity, deliver } = this.waitingRead;
      this.waitingRead = null;
      this.reading = false;
      this.current = this.lines.shift();
      deliver(this.take(capacity));
    }
  }
}
