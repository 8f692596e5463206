// A console in line mode on an xterm.js terminal, as the program's console
// host (Module.kokbulHost, host_protocol.mjs): the line editor echoes and
// edits the typed keys, the transcript keeps the dialogue, and this link
// between them and the program hands each read bytes of a finished line,
// ended with carriage return and line feed as at a Windows console. Output
// is written as it comes: the program writes its own line ends.

import { WriteOutcome } from './host_protocol.mjs';
import { LineEditor } from './line_editor.js';
import { Transcript } from './transcript.js';

const LINE_END = [13, 10];

export class TerminalConsole {
  constructor(terminal) {
    this.editor = new LineEditor(terminal, (bytes, echo) => this.lineEntered(bytes, echo));
    this.dialogue = new Transcript();
    this.lines = []; // finished lines no read has taken yet
    this.current = null; // the rest of the line the program is reading
    this.waitingRead = null;
    // Whether the program waits for a line with everything before shown,
    // and how many of its reads have waited so.
    this.reading = false;
    this.readsShown = 0;
    /** @type {() => void} */
    this.onReading = () => {};
    /** @type {(text: string) => void} */
    this.onOutputText = () => {};
    /** @type {(text: string) => void} */
    this.onErrorText = () => {};
    /** @type {(echo: string, bytes: Uint8Array) => void} */
    this.onLineEntered = () => {};
    /** @type {(message: {kind: string, [field: string]: any}) => void} */
    this.onNotice = () => {};
    /** @type {(status: number) => void} */
    this.onEnd = () => {};
  }

  // Resolves when the terminal has processed every write made so far.
  shown() {
    return this.editor.shown();
  }

  close() {
    this.editor.close();
  }

  resize(cols, rows) {
    this.editor.resize(cols, rows);
  }

  // The dialogue as a console shows it, with CR LF line ends.
  transcript() {
    return this.dialogue.text(this.editor.typedEcho());
  }

  // Every byte the program wrote to either stream, in order.
  get written() {
    return this.dialogue.written;
  }

  // The line being typed, a {bytes, echo} entry per character.
  get typed() {
    return this.editor.typed;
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
    this.onOutputText(this.show(bytes));
    return WriteOutcome.WRITTEN; // a terminal takes everything
  }

  writeError(bytes) {
    this.onErrorText(this.show(bytes));
  }

  isCharacterDevice() {
    return true;
  }

  // A page has no command interpreter, so it has no runCommand: the closing
  // pause's line runs nothing and is refused by no notice.

  // The page lives on after the run, so the program is never let go on to
  // its exit.
  endRun(status) {
    this.onEnd(status);
    return new Promise(() => {});
  }

  notice(message) {
    this.onNotice(message);
  }

  // --- inside ----------------------------------------------------------

  show(bytes) {
    const text = this.dialogue.output(bytes);
    this.editor.write(bytes);
    return text;
  }

  // At most `capacity` bytes of the line being read; a console keeps the
  // rest of a long line for the next read.
  take(capacity) {
    const part = this.current.subarray(0, capacity);
    this.current = this.current.length > capacity ? this.current.subarray(capacity) : null;
    return part;
  }

  lineEntered(bytes, echo) {
    const line = new Uint8Array(bytes.length + LINE_END.length);
    line.set(bytes);
    line.set(LINE_END, bytes.length);
    this.dialogue.typedLine(echo);
    this.onLineEntered(echo, bytes);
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
