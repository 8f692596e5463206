// The page's words about a run: the equation as the program stored it
// (with a hint when a decimal comma split a value), shown below the
// terminal and said in the live log, and at the end what happened and what
// to do next, for the run's status. The numbers come from the program's notices and its report from
// its standard error; nothing is read back from the terminal.

import { decimalMark, markedNumber, polynomialText } from './plot_curve.js';
import { reportCode, reportExplanation } from './report_explanations.js';
import { decimalCommaHint } from './typed_line_hint.js';
import { spokenLine } from './spoken_form.js';

const decoder = new TextDecoder();

export class RunNotes {
  constructor(readBack, spokenLog, texts, language) {
    this.readBack = readBack;
    this.spokenLog = spokenLog;
    this.texts = texts;
    this.language = language;
    this.mark = decimalMark(language); // the page's own numbers have its decimal mark
    this.clear();
  }

  clear() {
    this.lastLine = '';
    this.errorText = '';
    this.rootTexts = null;
    this.readBack.replaceChildren();
    this.readBack.hidden = true;
  }

  lineTyped(bytes) {
    this.lastLine = decoder.decode(bytes);
  }

  programError(text) {
    this.errorText += text;
  }

  // The equation is said with its numbers in words; the hint names what
  // to type, which is said as written.
  equationRead(coefficients) {
    const equation = this.texts.equationRead(polynomialText(coefficients, this.mark));
    const meant = decimalCommaHint(this.lastLine, coefficients.length);
    const hint = meant === null ? [] : [this.texts.commaHint(meant)];
    this.show(this.readBack, [equation, ...hint], [spokenLine(equation, this.language), ...hint]);
  }

  rootsWritten(rootTexts) {
    this.rootTexts = rootTexts;
    this.spokenLog.say(this.texts.plotDrawn(rootTexts.length));
  }

  // What happened, once the run has ended: the explanation of its report,
  // or what it found.
  ended() {
    const code = reportCode(this.errorText);
    if (code !== null) return reportExplanation(code, this.language) ?? code;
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

  // Each part is a sentence of its own on the page and in the log.
  show(element, parts, said) {
    element.replaceChildren(
      ...parts.map((part) => {
        const span = document.createElement('span');
        span.textContent = part;
        return span;
      }),
    );
    element.hidden = false;
    this.spokenLog.say(said.join(' '));
  }
}
