// The page's words about a run, shown below the terminal and said in the
// live log: the equation as the program stored it (with a hint when a
// decimal comma split a value), and at the end what happened and what to
// do next. The numbers come from the program's notices and its report from
// its standard error; nothing is read back from the terminal.

import { polynomialText } from './plot_curve.js';
import { reportCode, reportExplanation } from './report_explanations.js';
import { decimalCommaHint } from './typed_line_hint.js';

const decoder = new TextDecoder();

export class RunNotes {
  constructor(readBack, outcome, spokenLog, texts, language) {
    this.readBack = readBack;
    this.outcome = outcome;
    this.spokenLog = spokenLog;
    this.texts = texts;
    this.language = language;
    this.clear();
  }

  clear() {
    this.lastLine = '';
    this.errorText = '';
    this.rootTexts = null;
    for (const element of [this.readBack, this.outcome]) {
      element.replaceChildren();
      element.hidden = true;
    }
  }

  lineTyped(bytes) {
    this.lastLine = decoder.decode(bytes);
  }

  programError(text) {
    this.errorText += text;
  }

  equationRead(coefficients) {
    const parts = [this.texts.equationRead(polynomialText(coefficients))];
    const meant = decimalCommaHint(this.lastLine, coefficients.length);
    if (meant !== null) parts.push(this.texts.commaHint(meant));
    this.show(this.readBack, parts);
  }

  rootsWritten(rootTexts) {
    this.rootTexts = rootTexts;
    this.spokenLog.say(this.texts.plotDrawn(rootTexts.length));
  }

  // What happened, once the run has ended.
  ended() {
    const code = reportCode(this.errorText);
    let parts;
    if (code !== null) parts = [reportExplanation(code, this.language) ?? code];
    else if (this.rootTexts === null) parts = [this.texts.solvedNothing];
    else if (this.rootTexts.length === 0) parts = [this.texts.foundNoRoot, this.texts.nextRun];
    else parts = [this.texts.foundRoots(this.rootTexts.join(', ')), this.texts.nextRun];
    this.show(this.outcome, parts);
  }

  // Each part is a sentence of its own on the page and in the log.
  show(element, parts) {
    element.replaceChildren(...parts.map((part) => {
      const span = document.createElement('span');
      span.textContent = part;
      return span;
    }));
    element.hidden = false;
    this.spokenLog.say(parts.join(' '));
  }
}
