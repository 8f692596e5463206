// The page in English: its words in index.html (filled in by the
// build), the words that change as it runs, and what each report the
// program can write means and what to do about it. The dialogue in the
// terminal is the program's and stays as it writes it.

import { LIMITS } from '../program_facts.js';

// The page's Enter adds carriage return and line feed to the typed line.
const LINE_BYTES = LIMITS.lineBytesBeforeCrLf;

export default {
  code: 'en',
  // index.html's words by the name of their place there; text but for the
  // markup of a command to type.
  page: {
    heading: 'kokbul: the real roots of an equation',
    intro:
      'This program finds the real roots of an equation of degree 1, 2 or 3. In the terminal, type the degree and press Enter; when the program asks (in Turkish), type the coefficients separated by blanks and press Enter again. For example 2, then 1 -3 2. The program writes the roots and waits for one more Enter to finish. Shift+Tab leaves the terminal for the buttons.',
    fileMessage:
      'This page was opened as a file, and browsers do not run the program in a page opened from a file. Open it from a server instead: in the source folder run <code>python3 web/serve.py build-browser/page</code> and go to http://127.0.0.1:8000/. Once opened from a server, the page can be installed as an app from the browser’s menu, and then it opens without a network too.',
    copy: 'Copy',
    download: 'Download',
    newRun: 'New run',
    toPlot: 'The plot is below: go to the plot of the roots',
    loading: 'Loading',
  },
  // How a voice of this language says a number's sign and power of ten,
  // and the decimal mark of the page's own words.
  spoken: { minus: 'minus', power: 'times ten to the power', mark: '.' },
  texts: {
    title: 'kokbul: real roots of equations of degree 1, 2 and 3',
    terminal: 'The program’s terminal',
    running: 'Running',
    exitStatus: (status) => `Exit status ${status}`,
    stopped: (reason) => `The program stopped: ${reason}`,
    copied: 'Copied',
    dropTypedLine: 'Drop the half-typed line and start a new run?',
    copyFailed: 'Could not copy',
    plotTitle: 'Plot of the roots',
    roots: (list) => `Roots: ${list}.`,
    noRoot: 'No real root.',
    terminalInput: 'The line typed to the program',
    banner: (credit) => (credit ? `KOKBUL banner, ${credit}` : 'KOKBUL banner'),
    equationRead: (equation) => `Equation as read: ${equation} = 0`,
    commaHint: (meant) =>
      'A comma separates values and a point marks decimals: ' + `you probably meant ${meant}.`,
    plotDrawn: (count) =>
      count === 0
        ? 'Plot drawn: no real root'
        : `Plot drawn: ${count} ${count === 1 ? 'root' : 'roots'}`,
    foundRoots: (list) => `The equation’s roots were found: ${list}.`,
    foundNoRoot: 'The equation has no real root.',
    solvedNothing:
      'The program ended without solving an equation: the degree must be 1, 2 or 3, and 0 leaves the program.',
    nextRun: 'For another equation, press “New run”.',
    listen: 'Listen',
    plotKeys:
      'Left and Right move along the curve, Page Up and Page Down by a tick, ' +
      'Home and End to the ends; Ctrl with Left or Right jumps to the next root, turning ' +
      'point or y-intercept. H or Listen plays the curve as sound, Escape stops it; ' +
      'static sounds where the curve is below the axis.',
    walkName: 'Point on the curve',
    listSeparator: ', ',
    point: (x, y) => `x = ${x}, y = ${y}`,
    pointOutside: (x) => `x = ${x}, y beyond the plot`,
    pointKinds: (kinds) => {
      const names = {
        root: 'root',
        maximum: 'local maximum',
        minimum: 'local minimum',
        yIntercept: 'y-intercept',
      };
      const text = kinds.map((kind) => names[kind]).join(' and ');
      return text.charAt(0).toUpperCase() + text.slice(1);
    },
    noMorePoints: (direction) =>
      direction > 0
        ? 'No more roots, turning points or intercepts to the right.'
        : 'No more roots, turning points or intercepts to the left.',
    longLine: (length, beginning) => `A line of ${length} characters, beginning: ${beginning}`,
    linesLeftOut: (count) => `and ${count} more lines, in the terminal`,
    awaited: (read, next) => `${read.join(', ')} read; ${next} next.`,
    unread: (statement) =>
      statement === 'degree'
        ? 'The values typed after the degree were left unread.'
        : 'The values typed beyond the coefficients needed were left unread.',
  },
  // One sentence on what went wrong and one on the fix, by the report's
  // code as the program writes it; where a report means another thing in
  // another statement, by the statement too.
  reports: {
    F6100: {
      degree: ['The degree is too large a whole number.', 'Type 1, 2 or 3 as the degree.'],
      coefficients: [
        'The repeat count before * is too large a whole number.',
        'Give a small repeat count, as in 2*1.5, or type each value on its own.',
      ],
    },
    F6101: {
      degree: [
        'The degree must be a whole number such as 2.',
        'Type the degree in digits alone, with no point, comma or letter.',
      ],
      coefficients: [
        'The repeat count before * must be a whole number, as in 2*1.5.',
        'Type the repeat count in digits alone, or type each value on its own.',
      ],
    },
    F6102: [
      'One of the coefficients is far too large or too small a number.',
      'A coefficient may be at most 3.4e38 in size; type smaller numbers.',
    ],
    F6103: [
      'One of the coefficients could not be read as a number.',
      'Type the coefficients in digits; use a point for decimals (2.5), since a comma separates values.',
    ],
    F6104: [
      'One of the coefficients is beyond the range of single-precision numbers.',
      'A coefficient may be at most 3.4e38 in size; type smaller numbers.',
    ],
    F6302: {
      degree: [
        'The degree, written as radix#digits, has a second #.',
        'Type the degree in digits alone, such as 2.',
      ],
      coefficients: [
        'The repeat count before * has a second #.',
        'Type the repeat count in digits alone, as in 2*1.5.',
      ],
    },
    F6303: {
      degree: [
        'The radix before # is not from 2 to 36.',
        'Type the degree in digits alone, such as 2.',
      ],
      coefficients: [
        'The repeat count before * has a radix before # that is not from 2 to 36.',
        'Type the repeat count in digits alone, as in 2*1.5.',
      ],
    },
    F6407: [
      `The typed line is too long: a line holds at most ${LINE_BYTES} bytes (a letter beyond ASCII takes two).`,
      'Spread the values over shorter lines.',
    ],
    F6421: ['The program’s output was refused.', 'Start a new run.'],
    F6422: [
      'The program’s output could not be stored: there was no room left.',
      'Start a new run.',
    ],
    F6500: ['The typed input could not be read.', 'Start a new run.'],
    F6501: [
      'The input ended (Ctrl+Z and Enter) while the program waited for a value.',
      'In a new run, type the value asked for instead of Ctrl+Z.',
    ],
    F6502: [
      'The repeat count before * is below 1.',
      'Make the repeat count at least 1, as in 2*1.5, or type each value on its own.',
    ],
    F6503: ['One value has a second repeat count.', 'Give a value one repeat count, as in 2*1.5.'],
    F6504: [
      'A value in quotes or parentheses cannot be read as a number.',
      'Type the numbers without quotes or parentheses.',
    ],
    F6700: ['There was not enough memory for the program.', 'Reload the page.'],
    M6101: [
      'The computation reached an undefined result (zero divided by zero), which mostly comes of a leading coefficient (A) of zero.',
      'Give a leading coefficient other than zero, or choose the degree the equation really has.',
    ],
    M6103: [
      'The computation divided by zero, which mostly comes of a leading coefficient (A) of zero.',
      'Give a leading coefficient other than zero, or choose the degree the equation really has.',
    ],
    M6104: [
      'An intermediate result went beyond the range of single-precision numbers.',
      'Try smaller coefficients, for instance all divided by the same number.',
    ],
  },
};
