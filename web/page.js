// The page: a heading and a few words in the reader's language, one
// terminal with one run of the program at a time, a live log of the
// dialogue for screen readers, the equation each run read, and a plot of
// its roots. When a run ends, what happened and its exit status show with a
// button for the next.
import { Terminal } from './xterm/xterm.mjs';
import { FitAddon } from './xterm/addon-fit.mjs';
import createKokbul from './kokbul_page.js';
import { TerminalConsole } from './terminal_console.js';
import { pageLanguage, textsFor } from './page_texts.js';
import { SpokenLog } from './spoken_log.js';
import { PlotView } from './plot_view.js';
import { RunNotes } from './run_notes.js';

const language = pageLanguage(navigator.languages ?? [navigator.language]);
const texts = textsFor(language);
const byId = (id) => document.getElementById(id);
const status = byId('status');
const newRun = byId('new-run');
const copyButton = byId('copy');
const downloadButton = byId('download');

document.documentElement.lang = language;
document.title = texts.title;
byId('heading').textContent = texts.heading;
byId('intro').textContent = texts.intro;
byId('terminal-frame').setAttribute('aria-label', texts.terminal);
byId('terminal-frame').setAttribute('role', 'region');
newRun.textContent = texts.newRun;
copyButton.textContent = texts.copy;
downloadButton.textContent = texts.download;

// A console window's width where the page is wide enough; the program's
// records are at most 79 columns, and on a narrower screen they wrap as on
// a console of that width. 25 rows as a console window.
const MOST_COLUMNS = 80;
const ROWS = 25;
const narrow = () => window.innerWidth < 700;
Terminal.strings.promptLabel = texts.terminalInput;
const term = new Terminal({
  cols: MOST_COLUMNS, rows: ROWS, scrollback: 5000, fontSize: narrow() ? 14 : 15,
});
const fit = new FitAddon();
term.loadAddon(fit);
term.open(byId('terminal'));
window.term = term;  // for tests, which read term.buffer.active

function fittingColumns() {
  const proposed = fit.proposeDimensions();
  return Math.max(20, Math.min(MOST_COLUMNS, proposed?.cols ?? MOST_COLUMNS));
}
term.resize(fittingColumns(), ROWS);

// A tap on the terminal gives the keyboard to the element that takes the
// typed line, so that a phone shows its keyboard.
byId('terminal-frame').addEventListener('click', () => term.focus());

const spokenLog = new SpokenLog(byId('spoken-log'), texts, language);
const plotView = new PlotView(byId('plot'), texts, language);
const notes = new RunNotes(byId('read-back'), spokenLog, texts, language);
let run = null;

window.addEventListener('resize', () => {
  term.options.fontSize = narrow() ? 14 : 15;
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
// ^C. Shift+Tab leaves the terminal (Tab itself is a character of the line).
term.attachCustomKeyEventHandler((event) => {
  if (event.type !== 'keydown') return true;
  if (event.key === 'Tab' && event.shiftKey) return false;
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
  status.textContent = copied ? texts.copied : texts.copyFailed;
  setTimeout(() => { status.textContent = run.statusText; }, 1500);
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

function showPlot(equation, message) {
  const drawn = plotView.show(equation, message, byId('terminal-frame').clientWidth);
  run.plot = { equation: drawn.equation, spoken: drawn.spoken, coefficients: equation,
               roots: message.numbers, rootTexts: message.texts,
               range: [drawn.curve.xLow, drawn.curve.xHigh] };
}

// --- runs ---------------------------------------------------------------

function setStatus(text) {
  run.statusText = text;
  status.textContent = text;
}

function start() {
  term.reset();
  spokenLog.clear();
  plotView.hide();
  notes.clear();
  const terminalConsole = new TerminalConsole(term);
  // What tests watch: the console, the exit status once the run has ended
  // and its last bytes are on the screen, the time from opening the page to
  // the first prompt on the screen, and what the plot shows.
  run = { console: terminalConsole, ended: false, status: null, firstPromptMs: null, plot: null,
          statusText: '' };
  window.kokbulRun = run;
  const thisRun = run;
  let equation = null;
  terminalConsole.onReading = () => {
    thisRun.firstPromptMs ??= performance.now();
    spokenLog.waiting();
  };
  // The dialogue is Turkish, the program's reports English.
  terminalConsole.onOutputText = (text) => spokenLog.output(text, 'tr');
  terminalConsole.onErrorText = (text) => {
    spokenLog.output(text, 'en');
    notes.programError(text);
  };
  terminalConsole.onLineEntered = (line, bytes) => {
    spokenLog.typed(line);
    notes.lineTyped(bytes);
  };
  terminalConsole.onNotice = (message) => {
    if (message.kind === 'equation') {
      equation = message.numbers;
      notes.equationRead(equation);
    } else if (message.kind === 'roots' && equation !== null) {
      showPlot(equation, message);
      notes.rootsWritten(message.texts);
    }
  };
  setStatus(texts.running);
  newRun.hidden = true;

  // The end is told once everything before it has been shown and said.
  const end = (text, exitStatus) => {
    terminalConsole.close();
    terminalConsole.shown().then(() => {
      spokenLog.waiting();
      return spokenLog.drained();
    }).then(() => {
      if (run !== thisRun) return;
      Object.assign(thisRun, { ended: true, status: exitStatus });
      // What happened first, the exit status second, in one text.
      setStatus(exitStatus === null ? text : `${notes.ended()} ${text}`);
      newRun.hidden = false;
      newRun.focus();
    });
  };
  terminalConsole.onEnd = (exitStatus) => end(texts.exitStatus(exitStatus), exitStatus);
  createKokbul({
    kokbulHost: terminalConsole,
    onAbort: (reason) => end(texts.stopped(reason), null),
  });
  term.focus();
}

newRun.addEventListener('click', start);
start();
