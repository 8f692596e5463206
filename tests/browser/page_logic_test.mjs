// The page's pure parts under node: its languages and the explanations of
// the program's reports, what it makes of the program's messages, the hint
// at a decimal comma, and the numbers behind the plot and its sound.
//   node --test page_logic_test.mjs   (KOKBUL_SOURCE_DIR: the source tree)
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import test from 'node:test';

const source = process.env.KOKBUL_SOURCE_DIR;
const { LANGUAGES, languageOf } = await import(join(source, 'web/languages/index.js'));
const { equationText, reportExplanation, RunReading } = await import(
  join(source, 'web/run_reading.js')
);
const { filledPage } = await import(join(source, 'web/fill_page_words.mjs'));
const { decimalCommaHint } = await import(join(source, 'web/typed_line_hint.js'));
const { curveOf, pointsOfInterest, polynomialText } = await import(
  join(source, 'web/plot_curve.js')
);
const { pitchesOf, staticOf } = await import(join(source, 'web/plot_sound.js'));
const { PlotWalk } = await import(join(source, 'web/plot_walk.js'));
const textsFor = (code) => languageOf(code).texts;

// The program's reports, generated from its table of reports.
const { REPORTS } = await import(join(source, 'web/program_facts.js'));

function reportCodesOfTheProgram() {
  return new Set(Object.values(REPORTS).map((report) => report.code));
}

// The reports whose meaning depends on the statement they ended: the
// whole-number reports, which the degree and a repeat count in the
// coefficients both raise.
const BY_STATEMENT = ['F6100', 'F6101', 'F6302', 'F6303'];

test('every report the program can write is explained in every language, and no other', () => {
  const codes = reportCodesOfTheProgram();
  assert.ok(codes.size >= 19, `only ${[...codes]} found in the program's source`);
  // Each language's module is named by its code, and every module is listed.
  assert.deepEqual(
    LANGUAGES.map(({ code }) => `${code}.js`).sort(),
    readdirSync(join(source, 'web/languages'))
      .filter((name) => name !== 'index.js')
      .sort(),
  );
  for (const language of LANGUAGES) {
    assert.deepEqual(new Set(Object.keys(language.reports)), codes, language.code);
    for (const code of codes) {
      const entry = language.reports[code];
      const statements = BY_STATEMENT.includes(code) ? ['degree', 'coefficients'] : [''];
      assert.equal(Array.isArray(entry), !BY_STATEMENT.includes(code), code);
      for (const statement of statements) {
        const [what, fix] = Array.isArray(entry) ? entry : entry[statement];
        const name = `${code} ${statement} ${language.code}`;
        assert.match(what, /\S.*[.]$/, name);
        assert.match(fix, /\S.*[.]$/, name);
        assert.equal(reportExplanation(language, code, statement), `${what} ${fix}`, name);
      }
    }
  }
  assert.equal(reportExplanation(languageOf('tr'), 'F9999', 'degree'), null);
});

test('every language has every word the first one has, of the same kind', () => {
  const [first, ...others] = LANGUAGES;
  for (const part of ['page', 'spoken', 'texts']) {
    for (const language of others) {
      assert.deepEqual(Object.keys(language[part]).sort(), Object.keys(first[part]).sort(), part);
      for (const [name, words] of Object.entries(first[part])) {
        assert.equal(typeof language[part][name], typeof words, `${language.code} ${name}`);
      }
    }
  }
});

test('a whole-number report at the coefficients speaks of the repeat count, not the degree', () => {
  for (const language of LANGUAGES) {
    for (const code of BY_STATEMENT) {
      const atDegree = reportExplanation(language, code, 'degree');
      const atCoefficients = reportExplanation(language, code, 'coefficients');
      assert.notEqual(atDegree, atCoefficients, `${code} ${language.code}`);
    }
  }
  const en = languageOf('en');
  assert.match(reportExplanation(en, 'F6101', 'coefficients'), /^The repeat count before \*/);
  assert.match(reportExplanation(en, 'F6101', 'degree'), /^The degree must be a whole number/);
  // The same report in any other statement means the same everywhere.
  assert.equal(
    reportExplanation(en, 'F6103', 'coefficients'),
    reportExplanation(en, 'F6103', 'degree'),
  );
  assert.equal(languageOf('xx'), LANGUAGES[0]);
});

// The messages the program sends for lines typed (page_messages_test.cpp
// checks that it sends these), in the page's shorthand: "kind text text…".
function messages(...lines) {
  return lines.map((line) => {
    const [kind, ...texts] = line.split(' ');
    return { kind, numbers: [], texts };
  });
}

function readingOf(sent) {
  const reading = new RunReading();
  const said = sent.map((message) => reading.notice(message)).filter((note) => note !== null);
  return { reading, said };
}

test('what is still awaited: the letters read and the next, only while values are missing', () => {
  const degree = ['reading degree', 'value degree'];
  // (messages so far, what the page says when the program waits now)
  /** @type {[string[], { read: string[], next: string } | null][]} */
  const cases = [
    [degree, null],
    [[...degree, 'reading coefficients A'], null],
    [[...degree, 'reading coefficients A', 'value A', 'reading coefficients B', 'value B'], null],
    [
      [
        ...degree,
        'reading coefficients A',
        'value A',
        'reading coefficients B',
        'value B',
        'reading coefficients C',
        'value C',
        'reading coefficients D',
      ],
      { read: ['A', 'B', 'C'], next: 'D' },
    ],
    [
      [...degree, 'reading coefficients A', 'value A', 'reading coefficients B'],
      { read: ['A'], next: 'B' },
    ],
    [
      [
        ...degree,
        'reading coefficients A',
        'value A',
        'reading coefficients B',
        'value B',
        'reading pause',
      ],
      null,
    ],
  ];
  for (const [sent, awaited] of cases) {
    assert.deepEqual(readingOf(messages(...sent)).reading.awaited(), awaited, sent.join(', '));
  }
  assert.equal(textsFor('en').awaited(['A', 'B', 'C'], 'D'), 'A, B, C read; D next.');
  assert.equal(textsFor('tr').awaited(['A'], 'B'), 'A okundu; sıradaki B.');
});

test('values left unread are told by statement, and the report keeps the statement it ended', () => {
  const { reading, said } = readingOf(
    messages(
      'reading degree',
      'value degree',
      'unread degree',
      'reading coefficients A',
      'report F6101 coefficients',
    ),
  );
  assert.deepEqual(said, [{ unread: 'degree' }]);
  assert.deepEqual(reading.report, { code: 'F6101', statement: 'coefficients' });
  assert.deepEqual(readingOf(messages('reading degree', 'report F6101 degree')).reading.report, {
    code: 'F6101',
    statement: 'degree',
  });
  const afterEquation = readingOf(
    messages(
      'reading coefficients A',
      'value A',
      'reading coefficients B',
      'value B',
      'unread coefficients',
    ),
  );
  assert.deepEqual(afterEquation.said, [{ unread: 'coefficients' }]);
  for (const language of LANGUAGES) {
    const [degree, coefficients] = ['degree', 'coefficients'].map(language.texts.unread);
    assert.notEqual(degree, coefficients, language.code);
  }
});

test('the equation as read shows every coefficient, zeros too', () => {
  assert.equal(equationText([0, 1, -3, 2]), '0·x³ + 1·x² − 3·x + 2');
  assert.equal(equationText([1, 0, 1]), '1·x² + 0·x + 1');
  assert.equal(equationText([Math.fround(-2.5), -0, 0, 0]), '−2.5·x³ + 0·x² + 0·x + 0');
  assert.equal(equationText([0, 0]), '0·x + 0');
});

test('index.html gets every language’s words in each marked place, the title and the list', () => {
  const filled = filledPage(
    '<title></title><meta name="kokbul-languages" content="" />' +
      '<h1 class="big"><span data-words="heading"></span></h1>',
  );
  const heading = LANGUAGES.map(
    (language) => `<span data-language="${language.code}">${language.page.heading}</span>`,
  ).join('');
  assert.equal(
    filled,
    `<title>${LANGUAGES[0].texts.title}</title>` +
      `<meta name="kokbul-languages" content="${LANGUAGES.map(({ code }) => code).join(' ')}" />` +
      `<h1 class="big">${heading}</h1>`,
  );
  assert.throws(() => filledPage('<title></title><p data-words="nothing"></p>'));
  const page = filledPage(readFileSync(join(source, 'web/index.html'), 'utf8'));
  for (const language of LANGUAGES) {
    for (const [name, words] of Object.entries(language.page)) {
      assert.ok(page.includes(`data-language="${language.code}">${words}<`), name);
    }
  }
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

test('below the axis the static is on, on and above it off', () => {
  const curve = { xLow: -1, xHigh: 3, valueAt: (x) => x * x - 2 * x };
  // y at x = −1, 0, 1, 2, 3: 3, 0, −1, 0, 3.
  assert.deepEqual(
    Array.from(staticOf(curve, 5), (gain) => gain > 0),
    [false, false, true, false, false],
  );
});

test('the points of interest are the roots, the turning points and the y-intercept', () => {
  // (coefficients, roots, range, the points as [x, kinds, root index])
  /** @type {[number[], number[], [number, number], [number, string[], number?][]][]} */
  const cases = [
    // x³ − 3x: roots −√3, 0, √3 (0 is also the y-intercept), turns at ±1.
    [
      [1, 0, -3, 0],
      [0, Math.sqrt(3), -Math.sqrt(3)],
      [-3, 3],
      [
        [-Math.sqrt(3), ['root'], 2],
        [-1, ['maximum']],
        [0, ['root', 'yIntercept'], 0],
        [1, ['minimum']],
        [Math.sqrt(3), ['root'], 1],
      ],
    ],
    // (x − 1)²: a double root the program writes twice, where the curve turns.
    [[1, -2, 1], [1, 1], [0.5, 1.5], [[1, ['root', 'minimum'], 0]]],
    // x² + 1 over a range without x = 0: the turning point alone.
    [[1, 0, 1], [], [0.5, 1.5], []],
    [[1, 0, 1], [], [-1, 1], [[0, ['minimum', 'yIntercept']]]],
    // x³: flat at 0, but it does not turn there.
    [[1, 0, 0, 0], [0], [-1, 1], [[0, ['root', 'yIntercept'], 0]]],
    // A line: its root and where it meets the y axis.
    [
      [2, -4],
      [2],
      [-1, 3],
      [
        [0, ['yIntercept']],
        [2, ['root'], 0],
      ],
    ],
  ];
  for (const [coefficients, roots, [xLow, xHigh], expected] of cases) {
    const points = pointsOfInterest(coefficients, roots, { xLow, xHigh });
    assert.deepEqual(
      points.map(({ x, kinds, root }) => [Number(x.toFixed(12)), kinds, root]),
      expected.map(([x, kinds, root]) => [Number(x.toFixed(12)), kinds, root]),
      JSON.stringify(coefficients),
    );
  }
});

// A walk along y = 3x − 1 over [−0.25, 1] (ticks 0.5 apart, steps of 0.05),
// whose y is beyond doubles right of 0.6, with its root at 1/3 as the
// program wrote it; what it shows and says, and the tones it plays.
function walkOn(language) {
  const view = {
    told: [],
    notices: [],
    moved(x, spoken, shown) {
      this.told.push({ x, spoken, shown });
    },
    notice(text) {
      this.notices.push(text);
    },
  };
  const sound = {
    steps: [],
    played: 0,
    span: () => ({ low: -1.75, high: 0.8 }),
    step(y) {
      this.steps.push(y);
    },
    play() {
      this.played += 1;
    },
    stop() {},
  };
  const coefficients = [3, -1];
  const drawn = {
    curve: { xLow: -0.25, xHigh: 1, valueAt: (x) => (x > 0.6 ? Infinity : 3 * x - 1) },
    xStep: 0.5,
    place() {},
  };
  const walk = new PlotWalk({
    drawn,
    points: pointsOfInterest(coefficients, [Math.fround(1 / 3)], drawn.curve),
    rootTexts: ['3.333333E-01'],
    shownRootTexts: [language === 'tr' ? '3,333333E-01' : '3.333333E-01'],
    texts: textsFor(language),
    language,
    view,
    sound,
  });
  walk.stayAt(walk.x);
  return { walk, view, sound };
}

test('the walk shows each point in the page’s number form and says it in its spoken form', () => {
  // (key, what is said, what is shown)
  const english = [
    [{ key: 'ArrowRight' }, 'x = minus 0.2, y = minus 1.6', 'x = -0.2, y = -1.6'],
    [{ key: 'ArrowUp' }, 'x = minus 0.15, y = minus 1.45', 'x = -0.15, y = -1.45'],
    [{ key: 'PageUp' }, 'x = 0.35, y = 0.05', 'x = 0.35, y = 0.05'],
    [{ key: 'ArrowDown' }, 'x = 0.3, y = minus 0.1', 'x = 0.3, y = -0.1'],
    [{ key: 'End' }, 'x = 1, y beyond the plot', 'x = 1, y beyond the plot'],
    [
      { key: 'ArrowLeft', ctrlKey: true },
      'Root: x = 3.333333 times ten to the power minus 1, y = 0',
      'Root: x = 3.333333E-01, y = 0',
    ],
    [
      { key: 'ArrowLeft', ctrlKey: true },
      'Y-intercept: x = 0, y = minus 1',
      'Y-intercept: x = 0, y = -1',
    ],
    [{ key: 'ArrowLeft' }, 'x = minus 0.05, y = minus 1.15', 'x = -0.05, y = -1.15'],
    [{ key: 'Home' }, 'x = minus 0.25, y = minus 1.75', 'x = -0.25, y = -1.75'],
    [{ key: 'PageDown' }, 'x = minus 0.25, y = minus 1.75', 'x = -0.25, y = -1.75'],
  ];
  const { walk, view, sound } = walkOn('en');
  assert.deepEqual(view.told.at(-1).spoken, 'x = minus 0.25, y = minus 1.75');
  assert.equal(sound.steps.length, 0, 'the walk starts without a sound');
  for (const [key, spoken, shown] of english) {
    assert.equal(walk.key(key), true);
    assert.deepEqual(
      [view.told.at(-1).spoken, view.told.at(-1).shown],
      [spoken, shown],
      JSON.stringify(key),
    );
  }
  assert.equal(sound.steps.length, english.length, 'each step plays its y');
  assert.equal(sound.steps[0], 3 * -0.2 - 1);
  assert.ok(view.told.every(({ x }) => x >= -0.25 - 1e-9 && x <= 1 + 1e-9));
  assert.equal(walk.key({ key: 'a' }), false);
  assert.equal(walk.key({ key: 'h' }), true);
  assert.equal(sound.played, 1);

  const turkish = walkOn('tr');
  turkish.walk.key({ key: 'PageUp' });
  assert.deepEqual(turkish.view.told.at(-1), {
    x: 0.25,
    spoken: 'x = 0,25; y = eksi 0,25',
    shown: 'x = 0,25; y = -0,25',
  });
  turkish.walk.key({ key: 'ArrowRight', ctrlKey: true });
  assert.equal(turkish.view.told.at(-1).spoken, 'Kök: x = 3,333333 çarpı on üzeri eksi 1; y = 0');
  assert.equal(turkish.view.told.at(-1).shown, 'Kök: x = 3,333333E-01; y = 0');
});

test('past the last point of interest either way the walk says so and stays', () => {
  const { walk, view, sound } = walkOn('en');
  walk.key({ key: 'ArrowRight', ctrlKey: true });
  walk.key({ key: 'ArrowRight', ctrlKey: true });
  assert.equal(view.told.at(-1).shown, 'Root: x = 3.333333E-01, y = 0');
  const steps = sound.steps.length;
  walk.key({ key: 'ArrowRight', ctrlKey: true });
  assert.deepEqual(view.notices, ['No more roots, turning points or intercepts to the right.']);
  assert.equal(view.told.at(-1).shown, 'Root: x = 3.333333E-01, y = 0');
  assert.equal(sound.steps.length, steps);
  walk.key({ key: 'Home' });
  walk.key({ key: 'ArrowLeft', ctrlKey: true });
  assert.equal(view.notices.at(-1), 'No more roots, turning points or intercepts to the left.');
  const turkish = walkOn('tr');
  turkish.walk.key({ key: 'ArrowLeft', ctrlKey: true });
  assert.equal(
    turkish.view.notices.at(-1),
    'Solda başka kök, dönüm noktası ya da kesim noktası yok.',
  );
});
