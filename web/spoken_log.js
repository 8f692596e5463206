// The dialogue for screen readers: a live log that gets what the program
// writes, each line typed, and the page's own words about the run. A screen
// reader drops or reorders entries that come in one burst, so the lines the
// program writes between two reads go in as one entry, a line apart, and
// entries are added no closer together than GAP_MS. A prompt that waits on
// its line is said as soon as the program waits for the answer. When more
// entries wait than a listener can follow (a pasted run), they go in as one.
//
// The log is given every number in its spoken form, in the page's language,
// and a record the program cut inside a word whole; the terminal keeps the
// program's bytes. A line longer than a screen is said as its length and
// its beginning. The program's dialogue is Turkish and its reports English,
// whatever the page's language, and each line is marked so. The banner's
// rows of asterisks are said as one short text. The log has no name: a
// screen reader says a live region's name before each of its entries.

import { spokenLine, splitsWord } from './spoken_form.js';
import { MOST_COLUMNS, ROWS } from './terminal_size.js';
import { LIMITS } from './program_facts.js';

const MOST_ENTRIES = 200; // older entries leave the log; the terminal keeps them
const GAP_MS = 250;
// The program's one English line on standard output, among its Turkish
// dialogue.
const ENGLISH_OUTPUT = new Set(['Stop - Program terminated.']);
const MOST_WAITING = 3; // entries waiting beyond these are joined into one
const MOST_JOINED_TYPED = 25; // typed lines of a joined entry; the terminal shows the rest
const SCREEN_CHARACTERS = MOST_COLUMNS * ROWS;
const BEGINNING_CHARACTERS = LIMITS.recordColumns; // a record's worth
const BANNER_ROW = /^(\*[* ]*?)(?: {2,}([^*]*\S))? *$/;

// One entry of a live region, as every screen reader measured presents it
// once. Orca in Chromium under a Turkish locale is told of no text a page
// inserts, only of the element added, and presents an added element only if
// it is a table; the table's own text changes are not live, so that where
// the inserted text is told too (Firefox, other locales) nothing is said
// twice.
export function spokenEntry(lines) {
  const table = document.createElement('div');
  table.setAttribute('role', 'table');
  table.setAttribute('aria-live', 'off');
  const row = document.createElement('div');
  row.setAttribute('role', 'row');
  const cell = document.createElement('div');
  cell.setAttribute('role', 'cell');
  lines.forEach((line, index) => {
    if (index > 0) cell.append(document.createElement('br'));
    const span = document.createElement('span');
    span.className = line.kind;
    if (line.lang) span.lang = line.lang;
    span.textContent = line.text;
    cell.append(span);
  });
  row.append(cell);
  table.append(row);
  return table;
}

export class SpokenLog {
  constructor(element, texts, language) {
    this.element = element;
    this.texts = texts;
    this.language = language;
    this.clear();
  }

  clear() {
    clearTimeout(this.timer);
    this.element.replaceChildren();
    this.partial = { text: '', lang: null };
    this.partialSaid = false;
    this.bannerCredit = null;
    this.pending = []; // the lines of the entry being gathered
    this.afterLine = []; // the page's words about the line being written
    this.queue = []; // entries waiting for their turn
    this.timer = null;
    this.lastAdded = -Infinity;
    this.drainedWaiters = [];
  }

  // Text the program wrote: standard output in `lang` "tr", standard error
  // in "en". A line begun on the other stream is a line of its own.
  output(text, lang) {
    if (this.partial.text !== '' && this.partial.lang !== lang) this.endPartial();
    const lines = (this.partial.text + text).split('\r\n');
    this.partial = { text: lines.pop(), lang };
    // The line end of a line already said ends nothing new.
    if (this.partialSaid && lines.length > 0 && lines[0] === '') lines.shift();
    if (text !== '') this.partialSaid = false;
    lines.forEach((line, index) => {
      this.programLine(line, lang);
      if (index === 0) this.pending.push(...this.afterLine.splice(0));
    });
  }

  // The program waits: what it has written, its current line too, is said now.
  waiting() {
    if (this.partial.text !== '') {
      this.endPartial();
      this.partialSaid = true;
    }
    this.endEntry();
  }

  // A typed line is an entry of its own, after what came before it.
  typed(line) {
    this.endEntry();
    this.pending.push({ text: this.spoken(line, 'program'), kind: 'typed' });
    this.endEntry();
  }

  // The page's own words, said with the program's lines around them: after
  // the line being written, if there is one, since they are about it.
  say(text) {
    this.endBanner();
    (this.partial.text === '' ? this.pending : this.afterLine).push({ text, kind: 'page' });
  }

  // The run's state, said as an entry of its own after everything before it.
  status(text) {
    this.waiting();
    this.pending.push({ text: this.spoken(text, 'page'), kind: 'status' });
    this.endEntry();
  }

  // Resolves when every entry so far is in the log, and the last has had
  // its time to be said before anything else on the page changes.
  drained() {
    const added = new Promise((done) => this.drainedWaiters.push(done));
    this.endEntry();
    if (this.queue.length === 0 && this.timer === null) this.settle();
    return added.then(
      () =>
        new Promise((done) =>
          setTimeout(done, Math.max(0, this.lastAdded + GAP_MS - performance.now())),
        ),
    );
  }

  // --- inside ----------------------------------------------------------

  endPartial() {
    this.programLine(this.partial.text, this.partial.lang);
    this.partial = { text: '', lang: null };
    this.pending.push(...this.afterLine.splice(0));
  }

  programLine(line, lang) {
    const banner = BANNER_ROW.exec(line);
    if (banner !== null) {
      this.bannerCredit = banner[2] ?? this.bannerCredit ?? '';
      return;
    }
    this.endBanner();
    const own = ENGLISH_OUTPUT.has(line.trim()) ? 'en' : lang;
    const last = this.pending.at(-1);
    if (last?.kind === 'program' && last.lang === own && splitsWord(last.written, line)) {
      last.written += line;
      last.text = this.spoken(last.written, 'program');
    } else if (line.trim() !== '') {
      this.pending.push({
        text: this.spoken(line, 'program'),
        written: line,
        kind: 'program',
        lang: own,
      });
    }
  }

  // What a voice is given for a line: its numbers in words, and no more of
  // a line longer than a screen than its length and beginning.
  spoken(line, source) {
    const characters = [...line];
    if (characters.length <= SCREEN_CHARACTERS) return spokenLine(line, this.language, source);
    const beginning = characters.slice(0, BEGINNING_CHARACTERS).join('');
    return this.texts.longLine(characters.length, spokenLine(beginning, this.language, source));
  }

  endBanner() {
    if (this.bannerCredit === null) return;
    this.pending.push({ text: this.texts.banner(this.bannerCredit), kind: 'page' });
    this.bannerCredit = null;
  }

  endEntry() {
    this.endBanner();
    const lines = this.pending.concat(this.afterLine).filter((line) => line.text !== '');
    this.pending = [];
    this.afterLine = [];
    if (lines.length === 0) return;
    if (this.queue.length < MOST_WAITING) {
      const typed = lines.filter((line) => line.kind === 'typed').length;
      this.queue.push({ lines, typed, leftOut: 0, note: null });
    } else {
      this.join(this.queue.at(-1), lines);
    }
    this.addWhenDue();
  }

  // Lines joined to the last waiting entry. Of the lines a long paste
  // types, those beyond MOST_JOINED_TYPED are counted, not said: what the
  // program answers and the page's words are all said.
  join(joined, lines) {
    for (const line of lines) {
      if (line.kind !== 'typed' || joined.typed < MOST_JOINED_TYPED) {
        joined.lines.push(line);
        if (line.kind === 'typed') joined.typed += 1;
      } else {
        if (joined.note === null) {
          joined.note = { text: '', kind: 'page' };
          joined.lines.push(joined.note);
        }
        joined.leftOut += 1;
      }
    }
  }

  addWhenDue() {
    if (this.timer !== null || this.queue.length === 0) return;
    const wait = this.lastAdded + GAP_MS - performance.now();
    if (wait > 0) {
      this.timer = setTimeout(() => {
        this.timer = null;
        this.addWhenDue();
      }, wait);
      return;
    }
    this.add(this.queue.shift());
    this.lastAdded = performance.now();
    if (this.queue.length > 0) this.addWhenDue();
    else this.settle();
  }

  settle() {
    for (const done of this.drainedWaiters.splice(0)) done();
  }

  add({ lines, leftOut, note }) {
    if (note !== null) note.text = this.texts.linesLeftOut(leftOut);
    this.element.append(spokenEntry(lines));
    while (this.element.childElementCount > MOST_ENTRIES) this.element.firstElementChild.remove();
  }
}
