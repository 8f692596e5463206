// The page: one terminal, one run of the program at a time. When a run ends
// its exit status shows below the terminal with a button for the next run.
import { Terminal } from './xterm/xterm.mjs';
import createKokbul from './kokbul_page.js';
import { TerminalConsole } from './terminal_console.js';

const status = document.getElementById('status');
const newRun = document.getElementById('new-run');

// A console window's width; the program's records are at most 79 columns.
const term = new Terminal({ cols: 80, rows: 25, scrollback: 5000, fontSize: 15 });
term.open(document.getElementById('terminal'));
window.term = term;  // for tests, which read term.buffer.active

function start() {
  term.reset();
  const terminalConsole = new TerminalConsole(term);
  // What tests watch: the console, the exit status once the run has ended
  // and its last bytes are on the screen, and the time from opening the page
  // to the first prompt on the screen.
  const run = { console: terminalConsole, ended: false, status: null, firstPromptMs: null };
  window.kokbulRun = run;
  terminalConsole.onReading = () => { run.firstPromptMs ??= performance.now(); };
  status.textContent = 'Running';
  newRun.hidden = true;

  const end = (text, exitStatus) => {
    terminalConsole.close();
    terminalConsole.shown().then(() => {
      Object.assign(run, { ended: true, status: exitStatus });
      status.textContent = text;
      newRun.hidden = false;
      newRun.focus();
    });
  };
  createKokbul({
    kokbulHost: terminalConsole,
    onExit: (exitStatus) => end(`Exit status ${exitStatus}`, exitStatus),
    onAbort: (reason) => end(`The program stopped: ${reason}`, null),
  });
  term.focus();
}

newRun.addEventListener('click', start);
start();
