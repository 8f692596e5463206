// The page's words about a run, built from the program's messages alone:
// the equation as read, every coefficient shown (with a hint when a
// decimal comma split a value), a note when values beyond those needed
// were left unread, and what is still awaited when the program waits for
// more; shown below the terminal and said in the live log. At the end,
// what happened and what to do next, by the report and the statement it
// ended. Nothing is read back from the terminal or from standard error.

import { decimalMark, markedNumber } from './plot_curve.js';
import { COEFFICIENTS, equationText, reportExplanation, RunReading } from './run_reading.js';
import { spokenLine } from './spoken_form.js';
import { decimalCommaHint } from './typed_line_hint.js';

const decoder = new TextDecoder();

export class RunNotes {
  constructor(readBack, spokenLog, language) {
    this.readBack = readBack;
    this.spokenLog = spokenLog;
    this.language = language;
    this.texts = language.texts;
    this.mark = decimalMark(language.code); // the page's own numbers have its decimal mark
    this.clear();
  }

  clear() {
    this.lastLine = '';
    this.reading = new RunReading();
    this.unread = null;
    this.awaitedShown = null;
    this.rootTexts = null;
    this.readBack.replaceChildren();
    this.readBack.hidden = true;
  }

  lineTyped(bytes) {
    this.lastLine = decoder.decode(bytes);
  }

  // Each message of the program, as it comes.
  notice(message) {
    const said = this.reading.notice(message);
    if (said === null) return;
    const note = this.texts.unread(said.unread);
    // The coefficients' note goes with their equation, which comes next.
    if (said.unread === COEFFICIENTS) this.unread = note;
    else this.show([note]);
  }

  // The program waits for a line: with coefficients still missing, what
  // has been read and what comes next, once for each such wait.
  waiting() {
    const awaited = this.reading.awaited();
    if (awaited === null) return;
    const line = this.texts.awaited(awaited.read, awaited.next);
    if (line === this.awaitedShown) return;
    this.awaitedShown = line;
    this.show([line]);
  }

  // The equation is said with its numbers in words; the hint names what
  // to type, which is said as written.
  equationRead(coefficients) {
    const equation = this.texts.equationRead(equationText(coefficients, this.mark));
    const meant = decimalCommaHint(this.lastLine, coefficients.length);
    const hint = meant === null ? [] : [this.texts.commaHint(meant)];
    const unread = this.unread === null ? [] : [this.unread];
    this.unread = null;
    this.show([equation, ...hint, ...unread], [this.spoken(equation), ...hint, ...unread]);
  }

  rootsWritten(rootTexts) {
    this.rootTexts = rootTexts;
    this.spokenLog.say(this.texts.plotDrawn(rootTexts.length));
  }

  // What happened, once the run has ended: the explanation of its report,
  // or what it found.
  ended() {
    const report = this.reading.report;
    if (report !== null) {
      return reportExplanation(this.language, report.code, report.statement) ?? report.code;
    }
    if (this.rootTexts === null) return this.texts.solvedNothing;
    const found =
      this.rootTexts.length === 0
        ? this.texts.foundNoRoot
        : this.texts.foundRoots(
            this.rootTexts
              .map((text) => markedNumber(text, this.mark))
              .join(this.texts.listSeparator),
          );
    return `${found} ${this.texts.nextRun}`;
  }

  // Each part is a sentence of its own on the page, and said in the log,
  // by default with its numbers in their spoken form.
  show(parts, said = parts.map((part) => this.spoken(part))) {
    this.readBack.replaceChildren(
      ...parts.map((part) => {
        const span = document.createElement('span');
        span.textContent = part;
        return span;
      }),
    );
    this.readBack.hidden = false;
    this.spokenLog.say(said.join(' '));
  }

  spoken(text) {
    return spokenLine(text, this.language.code);
  }
}
