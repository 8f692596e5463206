// The page: a heading and a few words in the reader's language, one
// terminal with one run of the program at a time, a live log of the
// dialogue for screen readers, the equation each run read, and a plot of
// its roots. When a run ends, what happened and its exit status show; the
// button for a new run is there all along.
import { Terminal } from './xterm/xterm.mjs';
import { FitAddon } from './xterm/addon-fit.mjs';
import createKokbul from './kokbul_page.js';
import { TerminalConsole } from './host/terminal_console.js';
import { languageOf } from './languages/index.js';
import { SpokenLog } from './spoken_log.js';
import { PlotView } from './plot_view.js';
import { RunNotes } from './run_notes.js';
import { OfflineCopy } from './offline_copy.js';
import { MOST_COLUMNS, ROWS } from './terminal_size.js';
import { exposePageHook } from './page_hook.js';

// index.html chose the language before its first paint; the other
// language's words go.
const language = languageOf(document.documentElement.lang);
const texts = language.texts;
for (const words of document.querySelectorAll('[data-language]')) {
  if (words.getAttribute('data-language') !== language.code) words.remove();
}
const byId = (id) => document.getElementById(id);
const status = byId('status');
const newRun = byId('new-run');
const copyButton = byId('copy');
const downloadButton = byId('download');
const plot = byId('plot');

document.title = texts.title;
byId('terminal-frame').setAttribute('aria-label', texts.terminal);
const offlineCopy = new OfflineCopy();

// A console window's width where the page is wide enough; on a narrower
// screen the program's records wrap as on a console of that width.
const narrow = () => window.innerWidth < 700;
// The terminal's font follows the browser's text size: 15/16 of the root
// font (14/16 on a narrow screen), 15 and 14 pixels at the usual 16.
const terminalFontSize = () =>
  Math.round(
    (parseFloat(getComputedStyle(document.documentElement).fontSize) * (narrow() ? 14 : 15)) / 16,
  );
// The terminal's colours follow the page's theme.
const lightScheme = window.matchMedia('(prefers-color-scheme: light)');
const terminalTheme = () =>
  lightScheme.matches
    ? {
        background: '#ffffff',
        foreground: '#000000',
        cursor: '#000000',
        selectionBackground: '#b3d4fc',
      }
    : { background: '#000000', foreground: '#ffffff' };
Terminal.strings.promptLabel = texts.terminalInput;
const term = new Terminal({
  cols: MOST_COLUMNS,
  rows: ROWS,
  scrollback: 5000,
  fontSize: terminalFontSize(),
  theme: terminalTheme(),
});
lightScheme.addEventListener('change', () => {
  term.options.theme = terminalTheme();
});
const fit = new FitAddon();
term.loadAddon(fit);
term.open(byId('terminal'));

function fittingColumns() {
  const proposed = fit.proposeDimensions();
  return Math.max(20, Math.min(MOST_COLUMNS, proposed?.cols ?? MOST_COLUMNS));
}
term.resize(fittingColumns(), ROWS);

// A tap on the terminal gives the keyboard to the element that takes the
// typed line, so that a phone shows its keyboard.
byId('terminal-frame').addEventListener('click', () => term.focus());

const spokenLog = new SpokenLog(byId('spoken-log'), texts, language.code);
const plotView = new PlotView(byId('plot'), texts, language.code);
const notes = new RunNotes(byId('read-back'), spokenLog, language);
let run = null;

window.addEventListener('resize', () => {
  term.options.fontSize = terminalFontSize();
  run?.console.resize(fittingColumns(), ROWS);
});

// --- copying and keeping the transcript --------------------------------

async function copyText(text) {
  try {
    await navigator.clipboard.writeText(text);
    return true;
  } catch (error) {
    // Without the clipboard interface (an insecure page, a refused
    // permission) the browser's own copy command still works.
    const area = document.createElement('textarea');
    area.value = text;
    area.setAttribute('readonly', '');
    area.className = 'visually-hidden';
    document.body.append(area);
    area.select();
    const copied = document.execCommand('copy');
    area.remove();
    term.focus();
    return copied;
  }
}

// A selection is copied by Ctrl+C, Cmd+C or Ctrl+Shift+C instead of typing
// ^C. Shift+Tab leaves the terminal; Tab is a character of the line while
// the program reads one, and after the run it leaves the terminal too.
term.attachCustomKeyEventHandler((event) => {
  if (event.type !== 'keydown') return true;
  if (event.key === 'Tab' && (event.shiftKey || run?.ended)) return false;
  const copyKey = (event.ctrlKey || event.metaKey) && event.code === 'KeyC';
  if (copyKey && term.hasSelection()) {
    event.preventDefault();
    copyText(term.getSelection());
    return false;
  }
  return true;
});

copyButton.addEventListener('click', async () => {
  const copied = run !== null && (await copyText(run.console.transcript()));
  showStatus(copied ? texts.copied : texts.copyFailed);
  setTimeout(() => {
    status.textContent = run.statusText;
  }, 1500);
});

downloadButton.addEventListener('click', () => {
  if (run === null) return;
  const file = new Blob([run.console.transcript()], { type: 'text/plain;charset=utf-8' });
  const link = document.createElement('a');
  link.href = URL.createObjectURL(file);
  link.download = 'kokbul.txt';
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
});

// --- the plot -------------------------------------------------------------

// The plot takes the width of its place: beside the terminal on a wide
// screen, below it on a narrow one; drawn again whenever that changes.
function drawPlot() {
  const shown = run.plot;
  plot.hidden = false;
  const room = plot.clientWidth;
  if (room === shown.room) return;
  const drawn = plotView.show(
    shown.coefficients,
    { numbers: shown.roots, texts: shown.rootTexts },
    room,
  );
  Object.assign(shown, {
    equation: drawn.equation,
    caption: drawn.caption,
    room,
    range: [drawn.curve.xLow, drawn.curve.xHigh],
  });
}

// The figure's width follows the window, and the scroll bar that comes and
// goes with the page's height. It is drawn again in the next frame, outside
// the observer's call, since drawing changes the figure's height.
new ResizeObserver(() =>
  requestAnimationFrame(() => {
    if (run?.plot) drawPlot();
  }),
).observe(plot);

function showPlot(equation, message) {
  run.plot = {
    coefficients: equation,
    roots: message.numbers,
    rootTexts: message.texts,
    room: null,
  };
  drawPlot();
  document.body.classList.add('plot-drawn');
}

// --- print -----------------------------------------------------------------

// Paper gets the whole dialogue as text, which the terminal's screen holds
// only in part.
window.addEventListener('beforeprint', () => {
  byId('printed-transcript').textContent = run?.console.transcript().replaceAll('\r\n', '\n') ?? '';
});

// --- runs ---------------------------------------------------------------

// The status is said after what the spoken log holds: the status element
// is no live region of its own, since a screen reader would say it out of
// the dialogue's order. That a run is running goes without saying; a run's
// end is said once the keyboard is on "New run".
function showStatus(text) {
  status.textContent = text;
  spokenLog.status(text);
}

function setStatus(text, said = true) {
  run.statusText = text;
  if (said) showStatus(text);
  else status.textContent = text;
}

function start() {
  // A run left before its end stays parked in its read, its keys cut off.
  if (run !== null && !run.ended) run.console.close();
  term.reset();
  spokenLog.clear();
  plotView.hide();
  notes.clear();
  document.body.classList.remove('plot-drawn');
  const terminalConsole = new TerminalConsole(term);
  // What the page's hook reads (page_hook.js): the console, the exit
  // status once the run has ended and its last bytes are on the screen, the
  // time from opening the page to the first prompt on the screen, and what
  // the plot shows.
  run = {
    console: terminalConsole,
    ended: false,
    status: null,
    firstPromptMs: null,
    plot: null,
    statusText: '',
    linesEntered: 0,
  };
  const thisRun = run;
  let equation = null;
  terminalConsole.onReading = () => {
    thisRun.firstPromptMs ??= performance.now();
    // What is still awaited goes into the log with what the program wrote.
    notes.waiting();
    spokenLog.waiting();
  };
  // The dialogue is Turkish, the program's reports English.
  terminalConsole.onOutputText = (text) => spokenLog.output(text, 'tr');
  terminalConsole.onErrorText = (text) => {
    spokenLog.output(text, 'en');
  };
  terminalConsole.onLineEntered = (line, bytes) => {
    thisRun.linesEntered += 1;
    spokenLog.typed(line);
    notes.lineTyped(bytes);
  };
  terminalConsole.onNotice = (message) => {
    notes.notice(message);
    if (message.kind === 'equation') {
      equation = message.numbers;
      notes.equationRead(equation);
    } else if (message.kind === 'roots' && equation !== null) {
      showPlot(equation, message);
      notes.rootsWritten(message.texts);
    }
  };
  setStatus(texts.running, false);

  // The end shows once everything before it is on the screen, whatever
  // the spoken log still holds. The keyboard goes to "New run" once all of
  // that is in the log, since a screen reader cuts its speech when the
  // focus moves, and the end is said after the button.
  const end = (text, exitStatus) => {
    terminalConsole.close();
    terminalConsole
      .shown()
      .then(() => {
        if (run !== thisRun) return null;
        // What happened first, the exit status second, in one text.
        setStatus(exitStatus === null ? text : `${notes.ended()} ${text}`, false);
        spokenLog.waiting();
        return spokenLog.drained();
      })
      .then(() => {
        if (run !== thisRun) return;
        Object.assign(thisRun, { ended: true, status: exitStatus });
        newRun.focus();
        spokenLog.status(thisRun.statusText);
      });
  };
  terminalConsole.onEnd = (exitStatus) => end(texts.exitStatus(exitStatus), exitStatus);
  createKokbul({
    kokbulHost: terminalConsole,
    onAbort: (reason) => end(texts.stopped(reason), null),
    // The program's code under the name index.html preloads it by.
    locateFile: (name) =>
      name.endsWith('.wasm') ? /** @type {HTMLLinkElement} */ (byId('program-code')).href : name,
  });
  term.focus();
}

// Something typed in a run that has not ended would be lost: a new run asks
// first about a half-typed line, and leaving the page asks about the run.
// A newer build of the page, if one waits, takes over between runs.
newRun.addEventListener('click', async () => {
  if (!run.ended && run.console.typed.length > 0 && !window.confirm(texts.dropTypedLine)) return;
  if (!(await offlineCopy.replaceIfNewer())) start();
});
window.addEventListener('beforeunload', (event) => {
  if (run.ended || (run.linesEntered === 0 && run.console.typed.length === 0)) return;
  event.preventDefault();
  event.returnValue = '';
});
start();
exposePageHook(() => run, term);
