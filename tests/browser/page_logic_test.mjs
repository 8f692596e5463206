// The page's pure parts under node: the explanations of the program's
// reports, the hint at a decimal comma, and the numbers behind the plot
// and its sound.
//   node --test page_logic_test.mjs   (KOKBUL_SOURCE_DIR: the source tree)
import assert from 'node:assert/strict';
import { join } from 'node:path';
import test from 'node:test';

const source = process.env.KOKBUL_SOURCE_DIR;
const { REPORT_EXPLANATIONS, reportCode, reportExplanation } = await import(
  join(source, 'web/report_explanations.js')
);
const { decimalCommaHint } = await import(join(source, 'web/typed_line_hint.js'));
const { curveOf, polynomialText } = await import(join(source, 'web/plot_curve.js'));
const { pitchesOf } = await import(join(source, 'web/plot_sound.js'));
const { PlotWalk } = await import(join(source, 'web/plot_walk.js'));
const { textsFor } = await import(join(source, 'web/page_texts.js'));
// The program's reports, generated from its table of reports.
const { REPORTS } = await import(join(source, 'web/program_facts.js'));

test('every report the program can write is explained in both languages, and no other', () => {
  const codes = new Set(Object.values(REPORTS).map((report) => report.code));
  assert.deepEqual(new Set(Object.keys(REPORT_EXPLANATIONS)), codes);
  for (const code of codes) {
    for (const language of ['tr', 'en']) {
      const [what, fix] = REPORT_EXPLANATIONS[code][language];
      assert.match(what, /\S.*[.]$/, `${code} ${language}`);
      assert.match(fix, /\S.*[.]$/, `${code} ${language}`);
      assert.equal(reportExplanation(code, language), `${what} ${fix}`);
    }
  }
});

test('the report is found in the standard error the program wrote', () => {
  assert.equal(reportCode('\r\nrun-time error F6101: READ(CON)\r\n- not a valid integer'), 'F6101');
  assert.equal(reportCode('\r\nrun-time error M6103: MATH\r\n- floating-point error'), 'M6103');
  assert.equal(reportCode('kokbul: the command is longer than 126 characters'), null);
  assert.equal(reportExplanation('F9999', 'tr'), null);
});

test('a decimal comma gets a hint with the line as meant, whole values between commas none', () => {
  // (typed line, values the equation needs, the line as meant or null)
  const cases = [
    ['1 -2,5 1', 3, '1 -2.5 1'],
    ['  1,5 2 -3,25e1 ', 3, '1.5 2 -3.25e1'],
    ['1,5, 2, 3', 3, '1.5, 2, 3'],
    ['1,25 2,5', 2, '1.25 2.5'],
    ['1,2,3', 3, null],
    ['1, 2, 3', 3, null],
    ['1,5,2', 3, null],
    ['2,5 1', 3, null],
    ['1 -2,5 1', 4, null],
    ['1 -2.5 1', 3, null],
    ['1 -2,5 1x', 3, null],
    ['2*1,5 1', 3, null],
    ['<b>1</b> 2,5 3', 3, null],
    [',5 1,5 2', 3, null],
    ['1 -2,5 1/', 3, null],
    ['', 3, null],
    ['1,,5 2 3', 3, null],
    ['\u0661,\u0662 3 4', 3, null],
  ];
  for (const [line, count, meant] of cases) {
    assert.equal(decimalCommaHint(line, count), meant, JSON.stringify(line));
  }
});

test('the equation is written with the terms the program stored', () => {
  assert.equal(polynomialText([1, -2, 5]), '1·x² − 2·x + 5');
  assert.equal(polynomialText([Math.fround(-2.5), 0, 0, 1]), '−2.5·x³ + 1');
  assert.equal(polynomialText([0, 0]), '0');
});

test('a parabola without a root stays visibly off the axis, however large its leading coefficient', () => {
  for (const coefficients of [
    [Math.fround(1e30), 1, 1],
    [1, 0, 1],
    [-3, 1, -1],
  ]) {
    const curve = curveOf(coefficients, []);
    const ys = Array.from({ length: 401 }, (_, i) =>
      curve.valueAt(curve.xLow + ((curve.xHigh - curve.xLow) * i) / 400),
    );
    const nearest = Math.min(...ys.map(Math.abs));
    const farthest = Math.max(...ys.map(Math.abs));
    assert.ok(nearest > farthest / 12, `${coefficients}: ${nearest} of ${farthest}`);
    assert.ok(ys.every((y) => Math.sign(y) === Math.sign(ys[0])));
  }
});

test('a cubic about a triple root is drawn smooth, without rounding noise', () => {
  // (x − 1000)³; the program finds the root 999.9931.
  const curve = curveOf([1, -3000, 3e6, -1e9], [Math.fround(999.9931)]);
  assert.ok(curve.xHigh - curve.xLow >= 10, `${curve.xLow} to ${curve.xHigh}`);
  let last = -Infinity;
  for (let i = 0; i <= 400; ++i) {
    const x = curve.xLow + ((curve.xHigh - curve.xLow) * i) / 400;
    const y = curve.valueAt(x);
    assert.ok(y > last, `not rising at ${x}`);
    assert.ok(Math.abs(y - (x - 1000) ** 3) <= 1e-6 * Math.max(1, Math.abs(y)), `${x}: ${y}`);
    last = y;
  }
});

test('the curve is the polynomial of the coefficients', () => {
  const coefficients = [1, -6, 11, -6];
  const curve = curveOf(coefficients, [1, 3, 2]);
  assert.ok(curve.xLow < 1 && curve.xHigh > 3);
  for (const x of [curve.xLow, 0.5, 1, 1.5, 2.25, 3, curve.xHigh]) {
    const y = ((x - 6) * x + 11) * x - 6;
    assert.ok(Math.abs(curve.valueAt(x) - y) < 1e-12, `${x}`);
  }
});

test('the pitch follows y, and stays where it was where y is beyond doubles', () => {
  const pitches = pitchesOf({ xLow: 0, xHigh: 2, valueAt: (x) => x * x - 1 }, 5);
  assert.deepEqual(Array.from(pitches, Math.round), [220, 261, 385, 591, 880]);
  const beyond = pitchesOf({ xLow: 0, xHigh: 1, valueAt: (x) => (x > 0.5 ? Infinity : x) }, 4);
  assert.deepEqual(Array.from(beyond, Math.round), [220, 880, 880, 880]);
});

test('the walk says each point in the page’s number form, and a y beyond doubles as such', () => {
  const said = { textContent: '' };
  const placed = [];
  const drawn = {
    curve: { xLow: -0.25, xHigh: 1, valueAt: (x) => (x > 0.6 ? Infinity : 3 * x) },
    xStep: 0.5,
    place: (x, y) => placed.push([x, y]),
  };
  const sound = { play() {}, stop() {} };
  const walks = {
    en: new PlotWalk(drawn, [0], ['0.000000'], textsFor('en'), 'en', said, sound),
    tr: new PlotWalk(drawn, [0], ['0.000000'], textsFor('tr'), 'tr', said, sound),
  };
  // (walk, key, what is said)
  const cases = [
    ['en', { key: 'ArrowRight' }, 'x = -0.25, y = -0.75'],
    ['en', { key: 'PageUp' }, 'x = 0.25, y = 0.75'],
    ['en', { key: 'ArrowRight' }, 'x = 0.3, y = 0.9'],
    ['en', { key: 'End' }, 'x = 1, y beyond the plot'],
    ['en', { key: 'ArrowLeft', ctrlKey: true }, 'Root: x = 0.000000'],
    ['en', { key: 'ArrowLeft' }, 'x = -0.05, y = -0.15'],
    ['en', { key: 'Home' }, 'x = -0.25, y = -0.75'],
    ['tr', { key: 'PageDown' }, 'x = -0,25; y = -0,75'],
    ['tr', { key: 'End' }, 'x = 1; y çizimin dışında'],
  ];
  for (const [language, key, text] of cases) {
    assert.equal(walks[language].key(key), true);
    assert.equal(said.textContent.replace('\u00a0', ''), text, JSON.stringify(key));
  }
  assert.equal(walks.en.key({ key: 'a' }), false);
  assert.ok(placed.every(([x]) => x >= -0.25 - 1e-9 && x <= 1 + 1e-9));
});
