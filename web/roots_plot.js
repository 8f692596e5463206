// The polynomial of a run and its real roots as an SVG plot, drawn by hand:
// a curve, two axes with ticks and the roots. The coefficients are the
// program's single-precision values, the root labels the texts the terminal
// shows. Every text goes in as text, never as markup.
//
// To assistive technology the plot is one image whose name is the equation
// and the roots in their spoken form; its tick labels and marks are
// drawing, hidden from it. The page's own numbers on the plot (ticks, the
// equation, the root labels) have the decimal mark of its language.

import { curveOf, decimalMark, markedNumber, polynomialText, ticks } from './plot_curve.js';
import { spokenLine, spokenNumber } from './spoken_form.js';

const SVG = 'http://www.w3.org/2000/svg';
const LEFT = 64;
const RIGHT = 16;
const TOP = 16;
const BOTTOM = 44;
const SAMPLES = 400;

function tickText(value, mark) {
  return markedNumber(String(Number(value.toPrecision(6))), mark);
}

function element(name, attributes, text) {
  const node = document.createElementNS(SVG, name);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, String(value));
  if (text !== undefined) node.textContent = text;
  return node;
}

// The plot as an <svg> `room` pixels wide at most, so that its texts keep
// their size on a narrow screen. `roots` are numbers, `rootTexts` the
// terminal's texts for them. Besides the picture it gives the curve, the x
// ticks' step, the root texts as shown, and where an x value and a y value
// are drawn.
export function rootsPlot({ coefficients, roots, rootTexts }, texts, language, idPrefix, room) {
  const mark = decimalMark(language);
  const width = Math.round(Math.min(640, Math.max(280, room)));
  const height = Math.round(width * 0.62);
  const tickCount = width < 480 ? 4 : 6;
  const curve = curveOf(coefficients, roots);
  const { xLow, xHigh } = curve;
  const xs = Array.from({ length: SAMPLES + 1 }, (_, i) => xLow + ((xHigh - xLow) * i) / SAMPLES);
  const ys = xs.map(curve.valueAt);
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

  const equation = 'y = ' + polynomialText(coefficients, mark);
  const shownRootTexts = rootTexts.map((text) => markedNumber(text, mark));
  const rootsText = (list) =>
    list.length === 0 ? texts.noRoot : texts.roots(list.join(texts.listSeparator));
  const caption = `${equation}. ${rootsText(shownRootTexts)}`;
  // A minus between two terms goes onto the number, where the spoken form
  // makes it a word.
  const spokenEquation = spokenLine(
    'y = ' + polynomialText(coefficients).replaceAll('− ', '−'),
    language,
  );
  const spokenRoots = rootsText(rootTexts.map((text) => spokenNumber(text, language, 'program')));
  const svg = element('svg', {
    viewBox: `0 0 ${width} ${height}`,
    role: 'img',
    class: 'roots-plot',
    'aria-label': `${spokenEquation}. ${spokenRoots}`,
  });
  const drawing = element('g', { 'aria-hidden': 'true' });
  svg.append(drawing);

  const frame = { x: LEFT, y: TOP, width: width - LEFT - RIGHT, height: height - TOP - BOTTOM };
  drawing.append(element('rect', { ...frame, class: 'frame' }));
  const xTicks = ticks(xLow, xHigh, tickCount);
  for (const x of xTicks.values) {
    drawing.append(
      element('line', {
        x1: fixed(sx(x)),
        x2: fixed(sx(x)),
        y1: frame.y + frame.height,
        y2: frame.y + frame.height + 5,
        class: 'tick',
      }),
    );
    drawing.append(
      element(
        'text',
        {
          x: fixed(sx(x)),
          y: frame.y + frame.height + 18,
          'text-anchor': 'middle',
          class: 'tick-label',
        },
        tickText(x, mark),
      ),
    );
  }
  for (const y of ticks(yLow, yHigh, tickCount).values) {
    drawing.append(
      element('line', {
        x1: LEFT - 5,
        x2: LEFT,
        y1: fixed(sy(y)),
        y2: fixed(sy(y)),
        class: 'tick',
      }),
    );
    drawing.append(
      element(
        'text',
        { x: LEFT - 8, y: fixed(sy(y) + 5), 'text-anchor': 'end', class: 'tick-label' },
        tickText(y, mark),
      ),
    );
  }
  drawing.append(
    element('line', {
      x1: LEFT,
      x2: width - RIGHT,
      y1: fixed(sy(0)),
      y2: fixed(sy(0)),
      class: 'axis',
    }),
  );
  if (xLow < 0 && xHigh > 0) {
    drawing.append(
      element('line', {
        x1: fixed(sx(0)),
        x2: fixed(sx(0)),
        y1: TOP,
        y2: height - BOTTOM,
        class: 'axis',
      }),
    );
  }
  drawing.append(
    element(
      'text',
      { x: width - RIGHT, y: height - 6, 'text-anchor': 'end', class: 'axis-label' },
      'x',
    ),
  );
  drawing.append(element('text', { x: 14, y: TOP + 12, class: 'axis-label' }, 'y'));

  const path = [];
  xs.forEach((x, i) => {
    if (!Number.isFinite(ys[i])) return;
    const y = Math.min(Math.max(sy(ys[i]), -height), 2 * height);
    path.push(`${path.length === 0 ? 'M' : 'L'}${fixed(sx(x))} ${fixed(y)}`);
  });
  const clip = element('clipPath', { id: `${idPrefix}-clip` });
  clip.append(element('rect', frame));
  drawing.append(clip);
  drawing.append(
    element('path', { d: path.join(' '), class: 'curve', 'clip-path': `url(#${idPrefix}-clip)` }),
  );

  // Labels of roots close together take turns above and below the axis.
  const order = roots
    .map((root, index) => index)
    .filter((index) => Number.isFinite(roots[index]))
    .sort((a, b) => roots[a] - roots[b]);
  order.forEach((index, place) => {
    const x = sx(roots[index]);
    const below = place % 2 === 1;
    drawing.append(
      element('circle', {
        cx: fixed(x),
        cy: fixed(sy(0)),
        r: 5,
        class: 'root',
        'data-root': rootTexts[index],
      }),
    );
    drawing.append(
      element(
        'text',
        {
          x: fixed(x),
          y: fixed(sy(0) + (below ? 22 : -12)),
          'text-anchor': 'middle',
          class: 'root-label',
        },
        shownRootTexts[index],
      ),
    );
  });
  // Where the keyboard's point is, once it moves.
  const point = element('circle', { r: 6, class: 'walk-point', visibility: 'hidden' });
  drawing.append(point);
  const place = (x, y) => {
    const shown = Number.isFinite(y) && sy(y) >= TOP && sy(y) <= height - BOTTOM;
    point.setAttribute('visibility', shown ? 'visible' : 'hidden');
    if (shown) {
      point.setAttribute('cx', fixed(sx(x)));
      point.setAttribute('cy', fixed(sy(y)));
    }
  };
  return { svg, equation, caption, shownRootTexts, curve, xStep: xTicks.step, place };
}
