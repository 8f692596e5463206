// The typed line of a console in line mode on an xterm.js terminal: keys
// are echoed and edited here, and Enter hands over the finished line. Every
// write to the terminal goes through here, so that an edit that needs to
// know where the cursor is waits until the terminal has shown everything
// before it.
//
// The echo shows exactly the line the program will get. A character the
// terminal would act on instead of showing (C0 and C1 controls, DEL, ESC)
// is echoed in caret notation (^A, ^[, ^?) or as U+0080 to U+009F, as a
// Linux terminal echoes controls; its bytes go into the line unchanged.

const TAB_STOP = 8;
// The terminal wraps a paste in these when asked to (bracketed paste), so
// that a pasted DEL or backspace is a character, not the Backspace key.
const BRACKETED_PASTE_ON = '\x1b[?2004h';
const PASTE_START = '\x1b[200~';
const PASTE_END = '\x1b[201~';

const encoder = new TextEncoder();

// What the terminal is given to show `character`, a code point as typed.
function visibleForm(character) {
  const code = character.codePointAt(0);
  if (code < 0x20) return '^' + String.fromCharCode(code + 0x40);
  if (code === 0x7f) return '^?';
  if (code >= 0x80 && code < 0xa0) return 'U+' + code.toString(16).toUpperCase().padStart(4, '0');
  // A lone surrogate: UTF-8 has no form for it, so the line gets U+FFFD.
  if (code >= 0xd800 && code < 0xe000) return '\ufffd';
  return character;
}

export class LineEditor {
  // `onLine(bytes, echo)` gets each finished line without its line end:
  // the bytes the program is to read and the text the terminal showed.
  constructor(terminal, onLine) {
    this.terminal = terminal;
    this.onLine = onLine;
    this.typed = []; // the line being typed: {bytes, echo, cell} per character
    this.lineMarker = null; // follows the typed line's row when old rows are dropped
    this.open = true;
    // Keys not handled yet, from `keyAt` on. A key that needs to know where
    // the cursor is (Backspace, Tab) waits until the terminal has shown
    // every write; the others are handled at once.
    this.keys = [];
    this.keyAt = 0;
    this.handling = false; // a write the terminal shows at once calls back in
    this.unshown = 0; // writes the terminal has not processed yet
    this.lastEcho = null; // the typed character whose echo was the last write
    this.pendingSize = null;

    this.write(BRACKETED_PASTE_ON);
    this.keyListener = terminal.onData((data) => this.receive(data));
  }

  // Resolves when the terminal has processed every write made so far.
  shown() {
    return new Promise((done) => this.write('', done));
  }

  close() {
    this.open = false;
    this.keyListener.dispose();
  }

  // What the terminal shows of the line being typed.
  typedEcho() {
    return this.typed.map((entry) => entry.echo).join('');
  }

  // A new width applies at once between lines; while a line is being typed
  // it waits for the Enter, so that every echoed character stays where it
  // was drawn.
  resize(cols, rows) {
    if (this.typed.length === 0) this.terminal.resize(cols, rows);
    else this.pendingSize = { cols, rows };
  }

  write(data, done) {
    this.lastEcho = null;
    this.unshown += 1;
    this.terminal.write(data, () => {
      this.unshown -= 1;
      if (done) done();
      if (this.unshown === 0) this.handleKeys();
    });
  }

  receive(data) {
    if (!this.open) return;
    if (data.startsWith(PASTE_START) && data.endsWith(PASTE_END)) {
      for (const character of data.slice(PASTE_START.length, -PASTE_END.length)) {
        this.keys.push({ character, pasted: true });
      }
    } else if (data.length > 1 && data.startsWith('\x1b')) {
      return; // cursor, function and Alt keys edit nothing
    } else {
      for (const character of data) this.keys.push({ character, pasted: false });
    }
    this.handleKeys();
  }

  handleKeys() {
    if (this.handling) return;
    this.handling = true;
    try {
      this.handleQueuedKeys();
    } finally {
      this.handling = false;
    }
  }

  handleQueuedKeys() {
    while (this.keyAt < this.keys.length) {
      const key = this.keys[this.keyAt];
      const erases = !key.pasted && (key.character === '\x7f' || key.character === '\b');
      if ((erases || key.character === '\t') && this.unshown > 0) return;
      this.keyAt += 1;
      if (!this.open) continue;
      if (key.character === '\r') this.enter();
      else if (erases) this.erase();
      else if (key.character === '\t')
        this.insert([9], ' '.repeat(TAB_STOP - (this.cursor().x % TAB_STOP)));
      else this.insert(encoder.encode(key.character), visibleForm(key.character));
    }
    this.keys = [];
    this.keyAt = 0;
  }

  // Where the next echoed character lands: the buffer row and column. Past
  // the last column the terminal waits to wrap, so that is the next row.
  cursor() {
    const buffer = this.terminal.buffer.active;
    const row = buffer.baseY + buffer.cursorY;
    return buffer.cursorX >= this.terminal.cols
      ? { row: row + 1, x: 0 }
      : { row, x: buffer.cursorX };
  }

  // Where a character's echo began, in today's rows: rows dropped from the
  // top of the scrollback since then moved it up.
  cellNow(entry) {
    const moved = this.lineMarker.line < 0 ? 0 : entry.markerLine - this.lineMarker.line;
    return { row: entry.cell.row - moved, x: entry.cell.x };
  }

  noteCell(entry) {
    entry.cell = this.cursor();
    this.lineMarker ??= this.terminal.registerMarker(0);
    entry.markerLine = this.lineMarker.line;
  }

  // Where the echo begins is noted at once when the terminal has shown
  // everything, else when it has: after the echo just before, if that was
  // the last write, so that a paste costs the terminal one write a key.
  insert(bytes, echo) {
    const entry = { bytes, echo, cell: null, markerLine: 0, next: null };
    this.typed.push(entry);
    const before = this.lastEcho;
    if (this.unshown === 0) this.noteCell(entry);
    else if (before !== null) before.next = entry;
    else this.write('', () => this.noteCell(entry));
    this.write(echo, () => {
      if (entry.next !== null) this.noteCell(entry.next);
    });
    this.lastEcho = entry;
  }

  // The last character goes from the line and from the screen: from where
  // its echo began everything is cleared. A combining mark took no cell of
  // its own, so the cell it was drawn into is written again without it.
  erase() {
    const last = this.typed.pop();
    if (last === undefined) return;
    const buffer = this.terminal.buffer.active;
    const here = buffer.baseY + buffer.cursorY;
    const cell = this.cellNow(last);
    const now = this.cursor();
    let redraw = '';
    if (cell.row === now.row && cell.x === now.x) {
      const drawnInto = this.cellBefore();
      if (drawnInto === null) return;
      Object.assign(cell, drawnInto.cell);
      redraw = Array.from(drawnInto.text).slice(0, -1).join('') || ' ';
    }
    const up = here - cell.row;
    this.write((up > 0 ? `\x1b[${up}A` : '') + `\x1b[${cell.x + 1}G\x1b[J` + redraw);
    if (this.typed.length === 0) this.endTypedLine();
  }

  // The cell the cursor follows, and what it holds; a wide character's
  // second cell is part of its first.
  cellBefore() {
    const buffer = this.terminal.buffer.active;
    let row = buffer.baseY + buffer.cursorY;
    let x = buffer.cursorX - 1;
    if (x < 0) {
      if (!buffer.getLine(row)?.isWrapped) return null;
      row -= 1;
      x = this.terminal.cols - 1;
    }
    const line = buffer.getLine(row);
    let content = line?.getCell(x);
    if (content && content.getWidth() === 0 && x > 0) content = line.getCell(--x);
    if (!content) return null;
    return { cell: { row, x }, text: content.getChars() };
  }

  endTypedLine() {
    this.lineMarker?.dispose();
    this.lineMarker = null;
    if (this.pendingSize !== null) {
      this.terminal.resize(this.pendingSize.cols, this.pendingSize.rows);
      this.pendingSize = null;
    }
  }

  enter() {
    const length = this.typed.reduce((sum, entry) => sum + entry.bytes.length, 0);
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const entry of this.typed) {
      bytes.set(entry.bytes, at);
      at += entry.bytes.length;
    }
    const echo = this.typedEcho();
    this.typed = [];
    this.endTypedLine();
    this.onLine(bytes, echo);
    this.write('\r\n');
  }
}
