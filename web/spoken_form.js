// The spoken form of the numbers the page hands to a screen reader. The
// terminal shows the program's bytes; a voice reading those bytes says
// "-5.541381" without its minus, "5.413814E-01" as "E zero one", "1.000000"
// with six zeros, and a Turkish voice takes "1.344" for one thousand three
// hundred and forty-four. The spoken form says the same value as a person
// reads it aloud:
//   - the sign as a word, since a hyphen before a digit is silent to the voice;
//   - the power of ten in words, with its sign;
//   - no trailing zeros: the value, not the seven digits of its display;
//   - the decimal mark of the page's language (a Turkish voice reads "0,6"
//     as "sıfır virgül altı", an English one "0.6" as "zero point six");
//   - no mark between digits that a voice could take for thousands.
// Everything else in a text stays as written.

import { languageOf } from './languages/index.js';
import { LIMITS } from './program_facts.js';

// The words of `language` (its code) for a sign and a power of ten, and its
// decimal mark.
const wordsOf = (language) => languageOf(language).spoken;

// A number starts where no word, digit or decimal mark goes before it: the
// 1 of "x1=" and the digits of "F6101" are parts of names. `marks` are the
// characters that stand between a number's whole part and its fraction.
function numberPattern(marks) {
  const mark = `[${marks}]`;
  return new RegExp(
    `(?<![\\p{L}\\p{N}_${marks}])([-−+]?)(\\d+(?:${mark}\\d+)?|${mark}\\d+)` +
      `(?:[eE]([-+−]?)(\\d+))?`,
    'gu',
  );
}
const POINT_ONLY = numberPattern('.');
const POINT_OR_COMMA = numberPattern('.,');
// A minus between blanks before a number, as in "x − 3": the symbol rules
// of a speech server leave it unsaid.
const BLANK_MINUS = /(?<=\s)[-−](?=\s+[.\d])/g;
// A comma between two numbers that is no decimal mark: a voice reads
// "1,344" as one number, so a blank after the comma keeps them two.
const SEPARATING_COMMA = /(\d),(?=[-−+]?[.\d])/g;

function spokenParts(words, sign, mantissa, exponentSign, exponent) {
  const [whole, fraction = ''] = mantissa.split(/[.,]/);
  const digits = fraction.replace(/0+$/, '');
  const value = (whole === '' ? '0' : whole) + (digits === '' ? '' : words.mark + digits);
  const minus = sign === '' || sign === '+' ? sign : `${words.minus} `;
  const power = (exponent ?? '').replace(/^0+/, '');
  if (power === '') return minus + value;
  const powerSign = exponentSign === '' || exponentSign === '+' ? '' : `${words.minus} `;
  return `${minus}${value} ${words.power} ${powerSign}${power}`;
}

// Texts the program reads or writes use the decimal point, and a comma
// separates values in them. The page's own words use its language's
// decimal mark: a comma between digits of a Turkish text is a decimal one.
function patternFor(language, source) {
  return wordsOf(language).mark === ',' && source === 'page' ? POINT_OR_COMMA : POINT_ONLY;
}

// One number as the program or the page writes it ("5.413814E-01",
// "-5.541381", "0,6"), in words a voice of `language` (its code) says
// right; a text that is no number comes back as it is.
export function spokenNumber(text, language, source = 'page') {
  const pattern = patternFor(language, source);
  pattern.lastIndex = 0;
  const found = pattern.exec(text);
  if (found === null || found.index !== 0 || found[0].length !== text.length) return text;
  return spokenParts(wordsOf(language), ...found.slice(1));
}

// A whole line, every number in it in its spoken form. `source` is
// 'program' for what the program writes and what is typed to it, 'page'
// for the page's own words.
export function spokenLine(text, language, source = 'page') {
  const pattern = patternFor(language, source);
  const minus = text.replace(BLANK_MINUS, wordsOf(language).minus);
  const separated = pattern === POINT_ONLY ? minus.replace(SEPARATING_COMMA, '$1, ') : minus;
  return separated.replace(pattern, (number, ...parts) =>
    spokenParts(wordsOf(language), ...parts.slice(0, 4)),
  );
}

// The program cuts its records at their columns (79), so a long prompt
// reaches the page as "…girini" and "z:". Where the cut splits a word, the
// voice gets the word whole; elsewhere the line end stays a pause.
const RECORD_COLUMNS = LIMITS.recordColumns;
const WORD_CHARACTER = /[\p{L}\p{N}]/u;

export function splitsWord(line, next) {
  return (
    [...line].length === RECORD_COLUMNS &&
    WORD_CHARACTER.test(line.at(-1)) &&
    WORD_CHARACTER.test(next.charAt(0))
  );
}
