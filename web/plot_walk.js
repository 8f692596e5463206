// The plot explored by keyboard, as a slider along x: a point moves along
// the curve, and each move shows the point in the page's number form and
// gives it to speech in its spoken form. Left and Right (and Down and Up)
// move by a tenth of the x ticks' step, PageUp and PageDown by a whole
// step, Home and End to the ends, Ctrl+Left and Ctrl+Right to the previous
// or next point of interest (a root, a turning point, the y-intercept),
// and past the last one the page says that there is none; H plays the
// curve as sound and Escape stops it. Each step plays a short tone of y.

import { spokenNumber } from './spoken_form.js';

const TENTHS = 10;
const STEP_KEYS = { ArrowRight: 1, ArrowUp: 1, ArrowLeft: -1, ArrowDown: -1 };
const PAGE_KEYS = { PageUp: TENTHS, PageDown: -TENTHS };

function numberForm(language, options) {
  return new Intl.NumberFormat(language, { useGrouping: false, ...options });
}

// A number in two forms: as the page shows it, in its language's form, and
// the plain form with a decimal point that the spoken form is made from.
class NumberForms {
  constructor(language, options) {
    this.shown = numberForm(language, options);
    this.plain = numberForm('en', options);
  }

  texts(value) {
    return { shown: this.shown.format(value), plain: this.plain.format(value) };
  }
}

export class PlotWalk {
  // `drawn` is what rootsPlot gave, `points` the curve's points of interest
  // (pointsOfInterest), `rootTexts` the terminal's texts of the roots and
  // `shownRootTexts` the same in the page's number form. `view` shows and
  // tells: `moved(x, spoken, shown)` for the point, `notice(text)` for
  // the end of the points of interest.
  constructor({ drawn, points, rootTexts, shownRootTexts, texts, language, view, sound }) {
    this.drawn = drawn;
    /** @type {import('./plot_curve.js').PointOfInterest[]} */
    this.points = points;
    this.rootTexts = rootTexts;
    this.shownRootTexts = shownRootTexts;
    this.texts = texts;
    this.language = language;
    this.view = view;
    this.sound = sound;
    const { curve, xStep } = drawn;
    this.step = xStep / TENTHS;
    this.usable = this.step > 0 && Number.isFinite(this.step) && curve.xHigh > curve.xLow;
    this.first = Math.ceil(curve.xLow / this.step - 1e-9);
    this.last = Math.floor(curve.xHigh / this.step + 1e-9);
    this.x = this.usable ? this.first * this.step : curve.xLow;
    const decimals = Math.max(0, -Math.floor(Math.log10(this.step) + 1e-9));
    const wide = { maximumSignificantDigits: 6, notation: 'scientific' };
    this.xForm = new NumberForms(language, { maximumFractionDigits: Math.min(decimals, 20) });
    this.yForm = new NumberForms(language, { maximumSignificantDigits: 6 });
    this.wideForm = new NumberForms(language, wide);
    // Rounding in y below this is no value of its own: it is zero.
    const ys = Array.from({ length: 101 }, (_, i) =>
      curve.valueAt(curve.xLow + ((curve.xHigh - curve.xLow) * i) / 100),
    ).filter(Number.isFinite);
    this.yNoise = Math.max(0, ...ys.map(Math.abs)) * 1e-12;
    this.span = sound.span(curve);
    // Two x closer than this are the same place.
    this.near = this.step * 1e-6;
  }

  // Handles a key pressed on the plot; says whether it was the plot's.
  key(event) {
    const key = event.key;
    if (key === 'h' || key === 'H') {
      this.sound.play(
        this.drawn.curve,
        this.points.filter((point) => point.root !== undefined).map((point) => point.x),
      );
    } else if (key === 'Escape') {
      this.sound.stop();
    } else if (!this.usable) {
      return key in STEP_KEYS || key in PAGE_KEYS || key === 'Home' || key === 'End';
    } else if (event.ctrlKey && (key === 'ArrowLeft' || key === 'ArrowRight')) {
      this.toPoint(key === 'ArrowRight' ? 1 : -1);
    } else if (key in STEP_KEYS) {
      this.moveBy(STEP_KEYS[key]);
    } else if (key in PAGE_KEYS) {
      this.moveBy(PAGE_KEYS[key]);
    } else if (key === 'Home' || key === 'End') {
      this.moveTo((key === 'End' ? this.last : this.first) * this.step);
    } else {
      return false;
    }
    return true;
  }

  // From a point between two marks of the grid, a move lands on the next
  // mark in its direction.
  moveBy(marks) {
    const here = this.x / this.step;
    const mark = marks > 0 ? Math.floor(here + 1e-9) + marks : Math.ceil(here - 1e-9) + marks;
    this.moveTo(Math.min(this.last, Math.max(this.first, mark)) * this.step);
  }

  moveTo(x) {
    this.stayAt(x);
    this.sound.step(this.y, this.span);
  }

  // The point at x shown and told, without a sound: where the walk starts,
  // and where it was on a plot drawn again.
  stayAt(x) {
    const point = this.points.find((candidate) => Math.abs(candidate.x - x) <= this.near);
    this.x = point?.x ?? x;
    this.y = point?.root !== undefined ? 0 : this.drawn.curve.valueAt(this.x);
    this.drawn.place(this.x, this.y);
    const { spoken, shown } = this.textsOf(point);
    this.view.moved(this.x, spoken, shown);
  }

  toPoint(direction) {
    const found =
      direction > 0
        ? this.points.find((point) => point.x > this.x + this.near)
        : this.points.findLast((point) => point.x < this.x - this.near);
    if (found === undefined) {
      this.view.notice(this.texts.noMorePoints(direction));
      return;
    }
    this.moveTo(found.x);
  }

  // The point's texts, spoken and shown: x and y, and what kind of point it
  // is, if it is one of interest. A root's x is the program's own.
  textsOf(point) {
    const root = point?.root;
    const x =
      root === undefined
        ? this.numberTexts(this.x, this.xForm, this.near)
        : { plain: this.rootTexts[root], shown: this.shownRootTexts[root] };
    const y = Number.isFinite(this.y) ? this.numberTexts(this.y, this.yForm, this.yNoise) : null;
    const spokenX = spokenNumber(x.plain, this.language, root === undefined ? 'page' : 'program');
    const [spoken, shown] =
      y === null
        ? [this.texts.pointOutside(spokenX), this.texts.pointOutside(x.shown)]
        : [
            this.texts.point(spokenX, spokenNumber(y.plain, this.language)),
            this.texts.point(x.shown, y.shown),
          ];
    if (point === undefined) return { spoken, shown };
    const kinds = this.texts.pointKinds(point.kinds);
    return { spoken: `${kinds}: ${spoken}`, shown: `${kinds}: ${shown}` };
  }

  numberTexts(value, form, zero) {
    if (Math.abs(value) <= zero) return form.texts(0);
    const size = Math.abs(value);
    return size >= 1e7 || size < 1e-4 ? this.wideForm.texts(value) : form.texts(value);
  }
}
