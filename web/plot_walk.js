// The plot explored by keyboard: a point moves along the curve and each
// move is said in the page's language and number form. Left and Right move
// by a tenth of the x ticks' step, PageUp and PageDown by a whole step,
// Home and End to the ends, Ctrl+Left and Ctrl+Right to the previous or
// next root; H plays the curve as sound and Escape stops it.

const TENTHS = 10;

function numberForm(language, options) {
  return new Intl.NumberFormat(language, { useGrouping: false, ...options });
}

export class PlotWalk {
  // `drawn` is what rootsPlot gave; `said` the live region for the moves.
  constructor(drawn, roots, rootTexts, texts, language, said, sound) {
    this.drawn = drawn;
    this.texts = texts;
    this.said = said;
    this.sound = sound;
    this.x = null;
    const { curve, xStep } = drawn;
    this.step = xStep / TENTHS;
    this.usable = this.step > 0 && Number.isFinite(this.step) && curve.xHigh > curve.xLow;
    this.first = Math.ceil(curve.xLow / this.step - 1e-9);
    this.last = Math.floor(curve.xHigh / this.step + 1e-9);
    this.roots = roots
      .map((root, index) => ({ root, text: rootTexts[index] }))
      .filter(({ root }) => Number.isFinite(root))
      .sort((a, b) => a.root - b.root);
    const decimals = Math.max(0, -Math.floor(Math.log10(this.step) + 1e-9));
    this.xForm = numberForm(language, { maximumFractionDigits: Math.min(decimals, 20) });
    this.yForm = numberForm(language, { maximumSignificantDigits: 6 });
    this.yWide = numberForm(language, { maximumSignificantDigits: 6, notation: 'scientific' });
    this.xWide = numberForm(language, { maximumSignificantDigits: 6, notation: 'scientific' });
    // Rounding in y below this is no value of its own: it is zero.
    const ys = Array.from({ length: 101 }, (_, i) =>
      curve.valueAt(curve.xLow + ((curve.xHigh - curve.xLow) * i) / 100),
    ).filter(Number.isFinite);
    this.yNoise = Math.max(0, ...ys.map(Math.abs)) * 1e-12;
  }

  // Handles a key pressed on the plot; says whether it was the plot's.
  key(event) {
    const key = event.key;
    if (key === 'h' || key === 'H') {
      this.sound.play(
        this.drawn.curve,
        this.roots.map(({ root }) => root),
      );
    } else if (key === 'Escape') {
      this.sound.stop();
    } else if (!this.usable) {
      return ['ArrowLeft', 'ArrowRight', 'Home', 'End', 'PageUp', 'PageDown'].includes(key);
    } else if (event.ctrlKey && (key === 'ArrowLeft' || key === 'ArrowRight')) {
      this.toRoot(key === 'ArrowRight' ? 1 : -1);
    } else if (key === 'ArrowLeft' || key === 'ArrowRight') {
      this.moveBy(key === 'ArrowRight' ? 1 : -1);
    } else if (key === 'PageUp' || key === 'PageDown') {
      this.moveBy(key === 'PageUp' ? TENTHS : -TENTHS);
    } else if (key === 'Home' || key === 'End') {
      this.moveTo((key === 'End' ? this.last : this.first) * this.step);
    } else {
      return false;
    }
    return true;
  }

  // From a point between two marks of the grid, the first move lands on
  // the next mark in its direction; before any move the point is at the
  // left end.
  moveBy(marks) {
    if (this.x === null) {
      this.moveTo(this.first * this.step);
      return;
    }
    const here = this.x / this.step;
    const mark = marks > 0 ? Math.floor(here + 1e-9) + marks : Math.ceil(here - 1e-9) + marks;
    this.moveTo(Math.min(this.last, Math.max(this.first, mark)) * this.step);
  }

  moveTo(x) {
    this.x = x;
    const y = this.drawn.curve.valueAt(x);
    this.drawn.place(x, y);
    const xText = this.numberText(x, this.xForm, this.xWide, this.step * 1e-6);
    this.tell(
      Number.isFinite(y)
        ? this.texts.point(xText, this.numberText(y, this.yForm, this.yWide, this.yNoise))
        : this.texts.pointOutside(xText),
    );
  }

  // The point where it was, on a plot drawn again, said no more.
  stayAt(x) {
    this.x = x;
    this.drawn.place(x, this.drawn.curve.valueAt(x));
  }

  toRoot(direction) {
    const here = this.x ?? -Infinity;
    const found =
      direction > 0
        ? this.roots.find(({ root }) => root > here)
        : this.roots.findLast(({ root }) => root < here);
    if (found === undefined) return;
    this.x = found.root;
    this.drawn.place(found.root, 0);
    this.tell(this.texts.rootPoint(found.text));
  }

  numberText(value, form, wide, zero) {
    if (Math.abs(value) <= zero) return form.format(0);
    const size = Math.abs(value);
    return size >= 1e7 || size < 1e-4 ? wide.format(value) : form.format(value);
  }

  // A live region says a text again only when it changes.
  tell(text) {
    this.said.textContent = this.said.textContent === text ? text + '\u00a0' : text;
  }
}
