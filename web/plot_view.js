// The figure beside the terminal: the plot of a run's roots, its caption,
// the button that plays it as sound, and the keyboard walk along it. The
// figure has a short name of its own; the picture inside it is one image
// named by the equation and the roots, and the caption shows the same for
// the eye alone. The walk's moves are said through a live region of their own.

import { rootsPlot } from './roots_plot.js';
import { PlotWalk } from './plot_walk.js';
import { CurveSound } from './plot_sound.js';

export class PlotView {
  constructor(figure, texts, language) {
    this.figure = figure;
    this.texts = texts;
    this.language = language;
    this.picture = figure.querySelector('#plot-picture');
    this.caption = figure.querySelector('#plot-caption');
    this.sound = new CurveSound();
    this.walk = null;

    figure.setAttribute('aria-label', texts.plotTitle);
    this.caption.setAttribute('aria-hidden', 'true');
    this.keys = document.createElement('span');
    this.keys.id = 'plot-keys';
    this.keys.className = 'visually-hidden';
    this.keys.textContent = texts.plotKeys;
    this.said = document.createElement('div');
    this.said.id = 'plot-said';
    this.said.className = 'visually-hidden';
    this.said.setAttribute('aria-live', 'polite');
    this.listen = document.createElement('button');
    this.listen.type = 'button';
    this.listen.id = 'listen';
    this.listen.textContent = texts.listen;
    this.listen.addEventListener('click', () => this.walk?.key({ key: 'h' }));
    // Escape stops the sound where the keyboard is after the button's press.
    this.listen.addEventListener('keydown', (event) => {
      if (event.key === 'Escape') this.sound.stop();
    });
    figure.append(this.listen, this.keys, this.said);
  }

  // Draws the run's equation and roots; `message` is the program's notice
  // of the roots, with their numbers and the terminal's texts for them.
  // Drawn again at another width, the plot keeps the keyboard and the
  // walk's point.
  show(coefficients, message, room) {
    const focused = this.picture.contains(document.activeElement);
    const x = this.walk?.x ?? null;
    const drawn = rootsPlot(
      { coefficients, roots: message.numbers, rootTexts: message.texts },
      this.texts,
      'plot',
      room,
    );
    const svg = drawn.svg;
    svg.setAttribute('tabindex', '0');
    svg.setAttribute('aria-describedby', 'plot-keys');
    this.walk = new PlotWalk(
      drawn,
      message.numbers,
      message.texts,
      this.texts,
      this.language,
      this.said,
      this.sound,
    );
    svg.addEventListener('keydown', (event) => {
      if (event.altKey || event.metaKey) return;
      if (this.walk.key(event)) event.preventDefault();
    });
    this.picture.replaceChildren(svg);
    svg.style.maxWidth = `${svg.viewBox.baseVal.width}px`;
    if (x !== null) this.walk.stayAt(x);
    if (focused) svg.focus();
    this.caption.textContent = `${drawn.equation}. ${drawn.spoken}`;
    this.figure.hidden = false;
    return drawn;
  }

  hide() {
    this.sound.stop();
    this.walk = null;
    this.figure.hidden = true;
    this.picture.replaceChildren();
    this.said.textContent = '';
  }
}
