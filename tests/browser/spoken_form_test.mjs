// The spoken form of the numbers the page hands to a screen reader, under
// node, for lines the program writes and words the page writes.
//   node --test spoken_form_test.mjs   (KOKBUL_SOURCE_DIR: the source tree)
import assert from 'node:assert/strict';
import { join } from 'node:path';
import test from 'node:test';

const source = process.env.KOKBUL_SOURCE_DIR;
const { spokenLine, spokenNumber, splitsWord } = await import(join(source, 'web/spoken_form.js'));

// Lines as the program writes them, and what each page's voice is given.
const PROGRAM_LINES = [
  {
    line: 'x1=   5.413814E-01 x2=      -5.541381',
    tr: 'x1=   5,413814 çarpı on üzeri eksi 1 x2=      eksi 5,541381',
    en: 'x1=   5.413814 times ten to the power minus 1 x2=      minus 5.541381',
  },
  {
    line: 'x1=       1.000000 x2=       3.000000 x3=       2.000000',
    tr: 'x1=       1 x2=       3 x3=       2',
    en: 'x1=       1 x2=       3 x3=       2',
  },
  { line: 'x degeri=   0.000000E+00', tr: 'x degeri=   0', en: 'x degeri=   0' },
  {
    line: 'x degeri=   5.000000E-02',
    tr: 'x degeri=   5 çarpı on üzeri eksi 2',
    en: 'x degeri=   5 times ten to the power minus 2',
  },
  // The largest single-precision value and the smallest subnormal one.
  {
    line: 'x degeri=   3.402823E+38',
    tr: 'x degeri=   3,402823 çarpı on üzeri 38',
    en: 'x degeri=   3.402823 times ten to the power 38',
  },
  {
    line: 'x degeri=  -1.401298E-45',
    tr: 'x degeri=  eksi 1,401298 çarpı on üzeri eksi 45',
    en: 'x degeri=  minus 1.401298 times ten to the power minus 45',
  },
  { line: 'x degeri= 1234568.000000', tr: 'x degeri= 1234568', en: 'x degeri= 1234568' },
  {
    line: 'x degeri=  123456.700000',
    tr: 'x degeri=  123456,7',
    en: 'x degeri=  123456.7',
  },
  // Names that hold digits stay as they are: the prompt wrapped at 79
  // columns, a report's number, the range a report names.
  {
    line: 'Ax^3+Bx^2+Cx+D=0 seklindeki denklemdeki A,B,C ve D degerlerini sirasiyle girini',
    tr: 'Ax^3+Bx^2+Cx+D=0 seklindeki denklemdeki A,B,C ve D degerlerini sirasiyle girini',
    en: 'Ax^3+Bx^2+Cx+D=0 seklindeki denklemdeki A,B,C ve D degerlerini sirasiyle girini',
  },
  { line: 'run-time error M6104: MATH', tr: 'run-time error M6104: MATH', en: null },
  {
    line: '- real number beyond the single-precision range: expected a magnitude up to 3.4028234E38',
    tr: null,
    en:
      '- real number beyond the single-precision range: expected a magnitude up to ' +
      '3.4028234 times ten to the power 38',
  },
  // Lines typed to the program: a comma separates values there, in both
  // languages, and a voice must not join them into one number.
  { line: '1 5 -3', tr: '1 5 eksi 3', en: '1 5 minus 3' },
  { line: '1,5,-3', tr: '1, 5, eksi 3', en: '1, 5, minus 3' },
  { line: '1.5*2 1 1', tr: '1,5*2 1 1', en: '1.5*2 1 1' },
  { line: '1.344 .5 -1e-3', tr: '1,344 0,5 eksi 1 çarpı on üzeri eksi 3', en: null },
];

test("the program's lines are given to the voice with every value in words", () => {
  for (const { line, tr, en } of PROGRAM_LINES) {
    if (tr !== null) assert.equal(spokenLine(line, 'tr', 'program'), tr, line);
    if (en !== null) assert.equal(spokenLine(line, 'en', 'program'), en, line);
  }
});

test("the page's own words keep its language's decimal mark as one", () => {
  const cases = [
    // The walk: a Turkish comma is a decimal mark, an English one never is.
    ['x = -1,344; y = 0,6', 'tr', 'x = eksi 1,344; y = 0,6'],
    ['x = -1.344, y = 0.6', 'en', 'x = minus 1.344, y = 0.6'],
    ['x = 1,344', 'en', 'x = 1, 344'],
    // The roots as the program wrote them, in the page's sentences.
    [
      'Kökler: 5.413814E-01, -5.541381.',
      'tr',
      'Kökler: 5,413814 çarpı on üzeri eksi 1, eksi 5,541381.',
    ],
    ['Exit status 0', 'en', 'Exit status 0'],
    // The equation as read: a minus between blanks is a word too.
    ['Okunan denklem: 1·x³ − 7·x + 6 = 0', 'tr', 'Okunan denklem: 1·x³ eksi 7·x + 6 = 0'],
    ['Equation as read: −2·x − 0.5 = 0', 'en', 'Equation as read: minus 2·x minus 0.5 = 0'],
    ['UTF-8 a-1 1-2', 'en', 'UTF-8 a-1 1-2'],
    ['Plot drawn: 2 roots', 'en', 'Plot drawn: 2 roots'],
    ['Kök: x = 2,500000E+00', 'tr', 'Kök: x = 2,5'],
  ];
  for (const [text, language, spoken] of cases) {
    assert.equal(spokenLine(text, language), spoken, `${language}: ${text}`);
  }
});

test('one number is spoken on its own, and a text that is none stays', () => {
  const cases = [
    ['5.413814E-01', 'tr', '5,413814 çarpı on üzeri eksi 1'],
    ['5.413814E-01', 'en', '5.413814 times ten to the power minus 1'],
    ['-5.541381', 'tr', 'eksi 5,541381'],
    ['1.000000', 'en', '1'],
    ['-1.000000E+00', 'en', 'minus 1'],
    ['0,6', 'tr', '0,6'],
    ['0.6', 'tr', '0,6'],
    ['-1.344', 'en', 'minus 1.344'],
    ['1.5E+07', 'tr', '1,5 çarpı on üzeri 7'],
    ['−2', 'tr', 'eksi 2'],
    ['x1', 'en', 'x1'],
    ['5 6', 'en', '5 6'],
  ];
  for (const [text, language, spoken] of cases) {
    assert.equal(spokenNumber(text, language), spoken, `${language}: ${text}`);
  }
});

test('a record cut at 79 columns is joined where the cut splits a word', () => {
  const prompt = 'Ax^3+Bx^2+Cx+D=0 seklindeki denklemdeki A,B,C ve D degerlerini sirasiyle girini';
  assert.equal(prompt.length, 79);
  assert.ok(splitsWord(prompt, 'z:'));
  assert.ok(!splitsWord(prompt.slice(0, 78) + ' ', 'z:'), 'the cut falls on a blank');
  assert.ok(!splitsWord(prompt, ' z:'), 'the next record starts with a blank');
  assert.ok(!splitsWord(prompt.slice(1), 'z:'), 'a shorter line is a record of its own');
  assert.ok(!splitsWord('x'.repeat(79), ''), 'nothing follows');
});
