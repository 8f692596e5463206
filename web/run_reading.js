// What the program has told the page of a run, message by message: the
// statement it reads, the values read in it by name, values it left
// unread, and the report that ended the run with its statement. The page
// says what it says of a run from these alone, never from the program's
// text. Pure, for the tests under node.

import { markedNumber, singleText } from './plot_curve.js';

// The statements the program names in its messages.
export const DEGREE = 'degree';
export const COEFFICIENTS = 'coefficients';

const SUPERSCRIPTS = ['', '', '²', '³'];

// "0·x³ + 1·x² − 3·x + 2": every coefficient as read, zeros too, so that
// the equation shows each value the program will work with.
export function equationText(coefficients, mark = '.') {
  const degree = coefficients.length - 1;
  return coefficients
    .map((coefficient, index) => {
      const power = degree - index;
      const term =
        markedNumber(singleText(Math.abs(coefficient)), mark) +
        (power === 0 ? '' : '·x' + SUPERSCRIPTS[power]);
      const negative = coefficient < 0;
      if (index === 0) return (negative ? '−' : '') + term;
      return (negative ? '− ' : '+ ') + term;
    })
    .join(' ');
}

// What the report of `code` means in `language` and what to do about it,
// as one text, by the statement it ended where that changes its meaning;
// null for a code the language does not explain.
export function reportExplanation(language, code, statement) {
  const entry = language.reports[code];
  if (entry === undefined) return null;
  const sentences = Array.isArray(entry) ? entry : (entry[statement] ?? entry[DEGREE]);
  return sentences.join(' ');
}

export class RunReading {
  constructor() {
    this.statement = null; // the statement in progress, null between them
    this.next = null; // the coefficient's letter it waits for next
    this.values = []; // the names of the values the statement has read
    this.report = null; // {code, statement} once a report was written
  }

  // Takes one message; what it gives the page to say, if anything:
  // {unread: statement} for values left unread.
  notice({ kind, texts }) {
    if (kind === 'reading') {
      if (texts[0] !== this.statement) this.values = [];
      this.statement = texts[0];
      this.next = texts[1] ?? null;
    } else if (kind === 'value') {
      this.values.push(texts[0]);
      if (texts[0] === this.next) this.next = null;
    } else if (kind === 'unread') {
      return { unread: texts[0] };
    } else if (kind === 'report') {
      this.report = { code: texts[0], statement: texts[1] };
    }
    return null;
  }

  // While the program waits with coefficients still missing after some
  // were read: the letters read and the next one, for "A, B, C read; D
  // next"; null otherwise.
  awaited() {
    if (this.statement !== COEFFICIENTS || this.next === null || this.values.length === 0) {
      return null;
    }
    return { read: this.values, next: this.next };
  }
}
