// The polynomial of a run and its real roots as an SVG plot, drawn by hand:
// a curve, two axes with ticks and the roots. The coefficients are the
// program's single-precision values, the root labels the texts the terminal
// shows. Every text goes in as text, never as markup.

const SVG = 'http://www.w3.org/2000/svg';
const LEFT = 64;
const RIGHT = 16;
const TOP = 16;
const BOTTOM = 44;
const SAMPLES = 400;
const SUPERSCRIPTS = ['', '', '²', '³'];

// The shortest decimal that names the same single-precision value.
function singleText(value) {
  if (Object.is(value, -0)) return '0';
  if (!Number.isFinite(value)) return String(value);
  for (let digits = 1; digits <= 9; ++digits) {
    const text = value.toPrecision(digits);
    if (Math.fround(Number(text)) === value) return String(Number(text));
  }
  return String(value);
}

// "y = 1·x² − 3·x + 2": the terms whose coefficient is not zero.
function equationText(coefficients) {
  const degree = coefficients.length - 1;
  const terms = [];
  coefficients.forEach((coefficient, index) => {
    if (coefficient === 0 && !(index === degree && terms.length === 0)) return;
    const power = degree - index;
    const variable = power === 0 ? '' : '·x' + SUPERSCRIPTS[power];
    const magnitude = singleText(Math.abs(coefficient)) + variable;
    if (terms.length === 0) terms.push((coefficient < 0 ? '−' : '') + magnitude);
    else terms.push((coefficient < 0 ? '− ' : '+ ') + magnitude);
  });
  return 'y = ' + terms.join(' ');
}

function valueAt(coefficients, x) {
  return coefficients.reduce((sum, coefficient) => sum * x + coefficient, 0);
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

// The x range that shows every root and turning point with a margin.
function plotRange(coefficients, roots) {
  const points = roots.filter(Number.isFinite).concat(turningPoints(coefficients));
  if (points.length === 0) return [-1, 1];
  const low = Math.min(...points);
  const high = Math.max(...points);
  const span = high - low;
  if (span === 0 || !Number.isFinite(span)) {
    const half = Math.max(1, Math.abs(low) / 2);
    return [low - half, low + half];
  }
  return [low - span / 5, high + span / 5];
}

function ticks(low, high, count) {
  const raw = (high - low) / count;
  const magnitude = 10 ** Math.floor(Math.log10(raw));
  const norm = raw / magnitude;
  const step = (norm < 1.5 ? 1 : norm < 3 ? 2 : norm < 7 ? 5 : 10) * magnitude;
  const list = [];
  for (let value = Math.ceil(low / step) * step; value <= high; value += step) {
    list.push(Math.abs(value) < step / 1e6 ? 0 : value);
    if (list.length > 20) break;
  }
  return list;
}

function tickText(value) {
  return String(Number(value.toPrecision(6)));
}

function element(name, attributes, text) {
  const node = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, String(value));
  if (text !== undefined) node.textContent = text;
  return node;
}

// The plot as an <svg> `room` pixels wide at most, so that its texts keep
// their size on a narrow screen, with its text alternative in <title> and
// <desc>. `roots` are numbers, `rootTexts` the terminal's texts for them.
export function rootsPlot({ coefficients, roots, rootTexts }, texts, idPrefix, room) {
  const width = Math.round(Math.min(640, Math.max(280, room)));
  const height = Math.round(width * 0.62);
  const tickCount = width < 480 ? 4 : 6;
  const [xLow, xHigh] = plotRange(coefficients, roots);
  const xs = Array.from({ length: SAMPLES + 1 }, (_, i) => xLow + ((xHigh - xLow) * i) / SAMPLES);
  const ys = xs.map((x) => valueAt(coefficients, x));
  const finite = ys.filter(Number.isFinite);
  let yLow = Math.min(0, ...finite);
  let yHigh = Math.max(0, ...finite);
  if (!(yHigh > yLow) || !Number.isFinite(yHigh - yLow)) {
    yLow = -1;
    yHigh = 1;
  }
  const yMargin = (yHigh - yLow) / 12;
  yLow -= yMargin;
  yHigh += yMargin;
  const sx = (x) => LEFT + ((x - xLow) / (xHigh - xLow)) * (width - LEFT - RIGHT);
  const sy = (y) => TOP + ((yHigh - y) / (yHigh - yLow)) * (height - TOP - BOTTOM);
  const fixed = (n) => n.toFixed(2);

  const equation = equationText(coefficients);
  const spoken = rootTexts.length === 0 ? texts.noRoot : texts.roots(rootTexts.join(', '));
  const svg = element('svg', {
    viewBox: `0 0 ${width} ${height}`, role: 'img', class: 'roots-plot',
    'aria-labelledby': `${idPrefix}-title ${idPrefix}-desc`,
  });
  svg.append(element('title', { id: `${idPrefix}-title` }, equation));
  svg.append(element('desc', { id: `${idPrefix}-desc` }, spoken));

  const frame = { x: LEFT, y: TOP, width: width - LEFT - RIGHT, height: height - TOP - BOTTOM };
  svg.append(element('rect', { ...frame, class: 'frame' }));
  for (const x of ticks(xLow, xHigh, tickCount)) {
    svg.append(element('line', { x1: fixed(sx(x)), x2: fixed(sx(x)), y1: frame.y + frame.height,
                                 y2: frame.y + frame.height + 5, class: 'tick' }));
    svg.append(element('text', { x: fixed(sx(x)), y: frame.y + frame.height + 18,
                                 'text-anchor': 'middle', class: 'tick-label' }, tickText(x)));
  }
  for (const y of ticks(yLow, yHigh, tickCount)) {
    svg.append(element('line', { x1: LEFT - 5, x2: LEFT, y1: fixed(sy(y)), y2: fixed(sy(y)),
                                 class: 'tick' }));
    svg.append(element('text', { x: LEFT - 8, y: fixed(sy(y) + 5), 'text-anchor': 'end',
                                 class: 'tick-label' }, tickText(y)));
  }
  svg.append(element('line', { x1: LEFT, x2: width - RIGHT, y1: fixed(sy(0)), y2: fixed(sy(0)),
                               class: 'axis' }));
  if (xLow < 0 && xHigh > 0) {
    svg.append(element('line', { x1: fixed(sx(0)), x2: fixed(sx(0)), y1: TOP,
                                 y2: height - BOTTOM, class: 'axis' }));
  }
  svg.append(element('text', { x: width - RIGHT, y: height - 6, 'text-anchor': 'end',
                               class: 'axis-label' }, 'x'));
  svg.append(element('text', { x: 14, y: TOP + 12, class: 'axis-label' }, 'y'));

  const path = [];
  xs.forEach((x, i) => {
    if (!Number.isFinite(ys[i])) return;
    const y = Math.min(Math.max(sy(ys[i]), -height), 2 * height);
    path.push(`${path.length === 0 ? 'M' : 'L'}${fixed(sx(x))} ${fixed(y)}`);
  });
  const clip = element('clipPath', { id: `${idPrefix}-clip` });
  clip.append(element('rect', frame));
  svg.append(clip);
  svg.append(element('path', { d: path.join(' '), class: 'curve',
                               'clip-path': `url(#${idPrefix}-clip)` }));

  // Labels of roots close together take turns above and below the axis.
  const order = roots.map((root, index) => index).filter((index) => Number.isFinite(roots[index]))
    .sort((a, b) => roots[a] - roots[b]);
  order.forEach((index, place) => {
    const x = sx(roots[index]);
    const below = place % 2 === 1;
    svg.append(element('circle', { cx: fixed(x), cy: fixed(sy(0)), r: 5, class: 'root',
                                   'data-root': rootTexts[index] }));
    svg.append(element('text', { x: fixed(x), y: fixed(sy(0) + (below ? 22 : -12)),
                                 'text-anchor': 'middle', class: 'root-label' },
                       rootTexts[index]));
  });
  return { svg, equation, spoken };
}
