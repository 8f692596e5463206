// window.kokbulPage: the page's one name on `window`, for its tests and
// benchmarks to read what a person sees but a script cannot easily ask of
// the terminal. It only reads: tests act as a person does, with keys,
// clicks and pastes. Frozen, with getters alone, each giving a copy:
//   state.reading        the program waits for a line, everything before shown
//   state.readsShown     how many of the run's reads have waited so
//   state.ended          the run has ended and its last bytes are on the screen
//   state.status         its exit status then (null for a run that was stopped)
//   state.firstPromptMs  the time from the page's start to the first prompt shown
//   state.cols           the terminal's width in columns
//   state.typed          the line being typed: each character's bytes
//   state.written        every byte the program wrote to either stream, in order
//   state.plot           what the plot shows of the run's equation, or null
//   transcript           the dialogue as a console shows it, CR LF line ends
//   screen               {lines, cursorX, cols, cursorRow}: the terminal's lines
//                        from the top to the cursor's, rows it wrapped joined
//                        again, without the blanks rows are padded with; and
//                        the characters of each cell of the cursor's row

/**
 * @param {() => any} currentRun the run the page shows
 * @param {import('./xterm/xterm.mjs').Terminal} terminal
 */
export function exposePageHook(currentRun, terminal) {
  const state = Object.freeze({
    get reading() {
      return currentRun().console.reading;
    },
    get readsShown() {
      return currentRun().console.readsShown;
    },
    get ended() {
      return currentRun().ended;
    },
    get status() {
      return currentRun().status;
    },
    get firstPromptMs() {
      return currentRun().firstPromptMs;
    },
    get cols() {
      return terminal.cols;
    },
    get typed() {
      return currentRun().console.typed.map((entry) => Array.from(entry.bytes));
    },
    get written() {
      return Array.from(currentRun().console.written);
    },
    get plot() {
      const plot = currentRun().plot;
      return plot === null ? null : JSON.parse(JSON.stringify(plot));
    },
  });
  const hook = Object.freeze({
    state,
    get transcript() {
      return currentRun().console.transcript();
    },
    get screen() {
      const buffer = terminal.buffer.active;
      const cursorRow = buffer.baseY + buffer.cursorY;
      const lines = [];
      for (let row = 0; row <= cursorRow; ++row) {
        const line = buffer.getLine(row);
        const text = line.translateToString(true);
        if (line.isWrapped) lines[lines.length - 1] += text;
        else lines.push(text);
      }
      const cursorLine = buffer.getLine(cursorRow);
      const cells = Array.from(
        { length: terminal.cols },
        (_, column) => cursorLine.getCell(column)?.getChars() ?? '',
      );
      return { lines, cursorX: buffer.cursorX, cols: terminal.cols, cursorRow: cells };
    },
  });
  Object.defineProperty(window, 'kokbulPage', { value: hook, enumerable: true });
}
