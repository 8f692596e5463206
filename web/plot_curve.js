// The numbers behind the plot, the keyboard walk along it and its sound:
// the x range that shows what matters, the axis ticks, and the polynomial's
// value, all from the coefficients the program stored.

import { languageOf } from './languages/index.js';
const SUPERSCRIPTS = ['', '', '²', '³'];

// The shortest decimal that names the same single-precision value.
export function singleText(value) {
  if (Object.is(value, -0)) return '0';
  if (!Number.isFinite(value)) return String(value);
  for (let digits = 1; digits <= 9; ++digits) {
    const text = value.toPrecision(digits);
    if (Math.fround(Number(text)) === value) return String(Number(text));
  }
  return String(value);
}

// The decimal mark of a language's numbers: "," in Turkish, "." in English.
export function decimalMark(language) {
  return languageOf(language).spoken.mark;
}

// A number the program wrote, with the page's decimal mark instead of its
// point.
export function markedNumber(text, mark) {
  return text.replace('.', mark);
}

// "1·x² − 3·x + 2": the terms whose coefficient is not zero, their numbers
// with the decimal `mark`.
export function polynomialText(coefficients, mark = '.') {
  const degree = coefficients.length - 1;
  const terms = [];
  coefficients.forEach((coefficient, index) => {
    if (coefficient === 0 && !(index === degree && terms.length === 0)) return;
    const power = degree - index;
    const variable = power === 0 ? '' : '·x' + SUPERSCRIPTS[power];
    const magnitude = markedNumber(singleText(Math.abs(coefficient)), mark) + variable;
    if (terms.length === 0) terms.push((coefficient < 0 ? '−' : '') + magnitude);
    else terms.push((coefficient < 0 ? '− ' : '+ ') + magnitude);
  });
  return terms.join(' ');
}

// The real zeros of c0·x² + c1·x + c2 (or of a lower degree), in doubles.
function zerosOfQuadratic([a, b, c]) {
  if (a === 0) return b === 0 ? [] : [-c / b];
  const discriminant = b * b - 4 * a * c;
  if (discriminant < 0) return [];
  const root = Math.sqrt(discriminant);
  return [(-b + root) / (2 * a), (-b - root) / (2 * a)];
}

// Where the curve turns: the zeros of its derivative.
function turningPoints(coefficients) {
  const degree = coefficients.length - 1;
  const derivative = coefficients.slice(0, -1).map((c, index) => c * (degree - index));
  while (derivative.length < 3) derivative.unshift(0);
  return zerosOfQuadratic(derivative).filter(Number.isFinite);
}

// How the curve bends at x: the sign of its second derivative.
function bendAt(coefficients, x) {
  const degree = coefficients.length - 1;
  let bend = 0;
  coefficients.forEach((c, index) => {
    const power = degree - index;
    if (power >= 2) bend += c * power * (power - 1) * x ** (power - 2);
  });
  return Math.sign(bend);
}

/** @typedef {{ x: number, kinds: string[], root?: number }} PointOfInterest */

// The points a reader may want to go to, left to right: the roots the
// program found (`root`: the index of its text), where the curve turns
// (a local maximum or minimum), and where it meets the y axis, those within
// the curve's range. Points closer together than a billionth of the range
// are one point of several kinds; a root among them gives its x.
export function pointsOfInterest(coefficients, roots, curve) {
  /** @type {PointOfInterest[]} */
  const found = [];
  roots.forEach((x, root) => {
    if (Number.isFinite(x)) found.push({ x, kinds: ['root'], root });
  });
  for (const x of turningPoints(coefficients)) {
    const bend = bendAt(coefficients, x);
    if (bend !== 0) found.push({ x, kinds: [bend < 0 ? 'maximum' : 'minimum'] });
  }
  found.push({ x: 0, kinds: ['yIntercept'] });
  const inside = found.filter(({ x }) => x >= curve.xLow && x <= curve.xHigh);
  inside.sort((a, b) => a.x - b.x || (a.root ?? Infinity) - (b.root ?? Infinity));
  const together = (curve.xHigh - curve.xLow) * 1e-9;
  /** @type {PointOfInterest[]} */
  const points = [];
  for (const point of inside) {
    const last = points.at(-1);
    if (last === undefined || point.x - last.x > together) {
      points.push({ ...point, kinds: [...point.kinds] });
      continue;
    }
    for (const kind of point.kinds) if (!last.kinds.includes(kind)) last.kinds.push(kind);
    if (last.root === undefined && point.root !== undefined) {
      last.x = point.x;
      last.root = point.root;
    }
  }
  return points;
}

// Roots that differ only in their last digits are shown as one place: the
// range is never narrower than this share of the distance from zero, so
// that neither the single-precision roots' last digits nor the rounding of
// the curve's terms, which grow with that distance, show as shapes.
const LEAST_RELATIVE_HALF_WIDTH = 0.01;
// Without a root, the curve's nearest value to the axis stays at least this
// share of the height above it, so that the gap shows.
const MOST_HEIGHT_OVER_GAP = 10;

// The x range that shows every root and turning point with a margin.
function plotRange(coefficients, roots, valueAt) {
  const points = roots.filter(Number.isFinite).concat(turningPoints(coefficients));
  if (points.length === 0) return [-1, 1];
  const low = Math.min(...points);
  const high = Math.max(...points);
  const centre = (low + high) / 2;
  let half = ((high - low) / 2) * 1.4;
  if (!(half > 0) || !Number.isFinite(half)) half = Math.max(1, Math.abs(low) / 2);
  half = Math.max(half, Math.abs(centre) * LEAST_RELATIVE_HALF_WIDTH);
  // A parabola with no root: its turning point's height is the gap, and
  // the range ends where the curve has risen to a few times that.
  if (roots.length === 0 && coefficients.length === 3 && coefficients[0] !== 0) {
    const gap = Math.abs(valueAt(centre));
    const widest = Math.sqrt(((MOST_HEIGHT_OVER_GAP - 1) * gap) / Math.abs(coefficients[0]));
    if (widest > 0 && Number.isFinite(widest)) half = Math.min(half, widest);
  }
  return [centre - half, centre + half];
}

// About `count` ticks from low to high at 1, 2 or 5 times a power of ten.
export function ticks(low, high, count) {
  const raw = (high - low) / count;
  const magnitude = 10 ** Math.floor(Math.log10(raw));
  const norm = raw / magnitude;
  const step = (norm < 1.5 ? 1 : norm < 3 ? 2 : norm < 7 ? 5 : 10) * magnitude;
  const values = [];
  for (let value = Math.ceil(low / step) * step; value <= high; value += step) {
    values.push(Math.abs(value) < step / 1e6 ? 0 : value);
    if (values.length > 20) break;
  }
  return { step, values };
}

// The curve of a run: its x range and its value at any x, in doubles. Over
// such a range the plain form's rounding stays far below a pixel: its
// terms are within a factor of the range's own values.
export function curveOf(coefficients, roots) {
  const valueAt = (x) => coefficients.reduce((sum, coefficient) => sum * x + coefficient, 0);
  const [xLow, xHigh] = plotRange(coefficients, roots, valueAt);
  return { xLow, xHigh, valueAt };
}
