// A typed line that a comma between two digits split into other values than
// its writer meant: "1 -2,5 1" is read as 1, -2, 5 (and the last 1 is left
// over), though it was surely meant as 1 -2.5 1. The hint is given only
// when the line read with decimal points instead holds exactly the values
// the equation needs, each a plain number; "1,2,3" (commas between whole
// values, as the program reads them) gets none.

const PLAIN_NUMBER = /^[+-]?(\d+\.?\d*|\.\d+)([eEdD][+-]?\d+)?$/;

// The line as probably meant, or null when there is nothing to say.
export function decimalCommaHint(line, valueCount) {
  if (!/\d,\d/.test(line)) return null;
  const meant = line.replace(/(?<=\d),(?=\d)/g, '.').trim();
  const values = meant.split(/\s*,\s*|\s+/);
  if (values.length !== valueCount || !values.every((value) => PLAIN_NUMBER.test(value))) {
    return null;
  }
  return meant;
}
