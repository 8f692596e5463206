// The dialogue of one run as kept for copying and saving: every byte the
// program wrote to either stream, in order, and the text as a console shows
// it (the output, and each typed line as entered, with CR LF line ends).

export class Transcript {
  constructor() {
    this.written = [];
    this.parts = [];
    this.outputDecoder = new TextDecoder();
  }

  // The program's bytes, and their text: a character split between two
  // writes comes out with the second.
  output(bytes) {
    for (const byte of bytes) this.written.push(byte);
    const text = this.outputDecoder.decode(bytes, { stream: true });
    this.parts.push(text);
    return text;
  }

  typedLine(echo) {
    this.parts.push(echo + '\r\n');
  }

  // The whole dialogue so far, ending with what is typed of the next line.
  text(typing) {
    return this.parts.join('') + typing;
  }
}
