// The dialogue for screen readers: a live log that gets each line the
// program writes and each line typed, whole. A prompt that waits on its
// line is read out as soon as the program waits for the answer.

const MOST_LINES = 500;  // older lines leave the log; the terminal keeps them

export class SpokenLog {
  constructor(element) {
    this.element = element;
    this.partial = '';
    this.partialSaid = false;
  }

  clear() {
    this.element.replaceChildren();
    this.partial = '';
    this.partialSaid = false;
  }

  output(text) {
    const lines = (this.partial + text).split('\r\n');
    this.partial = lines.pop();
    // The line end of a line already said ends nothing new.
    if (this.partialSaid && lines.length > 0 && lines[0] === '') lines.shift();
    if (text !== '') this.partialSaid = false;
    for (const line of lines) this.add(line);
  }

  // The program waits: what it has written of the current line is said now.
  waiting() {
    if (this.partial !== '') {
      this.add(this.partial);
      this.partialSaid = true;
    }
    this.partial = '';
  }

  typed(line) {
    this.add(line);
  }

  add(line) {
    const entry = document.createElement('div');
    entry.textContent = line === '' ? '\u00a0' : line;
    this.element.append(entry);
    while (this.element.childElementCount > MOST_LINES) this.element.firstElementChild.remove();
  }
}
