// The figure beside the terminal: the plot of a run's roots, its caption,
// the button that plays it as sound, and the keyboard walk along it. The
// figure has a short name of its own; the picture inside it is one image
// named by the equation and the roots, and the caption shows the same for
// the eye alone. The walk is a slider over the picture, so that a screen
// reader that comes to it by Tab hands it the arrow keys by itself; its
// value is the point, in the spoken form, and a readout beside the plot
// shows the same point to the eye. That no point of interest is left is
// shown there too, and said through a live region of the walk's own, as
// one entry of the kind the spoken log adds.

import { pointsOfInterest } from './plot_curve.js';
import { rootsPlot } from './roots_plot.js';
import { PlotWalk } from './plot_walk.js';
import { CurveSound } from './plot_sound.js';
import { spokenEntry } from './spoken_log.js';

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
    this.slider = document.createElement('div');
    this.slider.id = 'plot-walk';
    this.slider.tabIndex = 0;
    this.slider.setAttribute('role', 'slider');
    this.slider.setAttribute('aria-orientation', 'horizontal');
    this.slider.setAttribute('aria-label', texts.walkName);
    this.slider.setAttribute('aria-describedby', 'plot-keys');
    this.slider.addEventListener('keydown', (event) => {
      if (event.altKey || event.metaKey || this.walk === null) return;
      if (this.walk.key(event)) event.preventDefault();
    });
    this.readout = document.createElement('p');
    this.readout.id = 'plot-readout';
    this.readout.setAttribute('aria-hidden', 'true');
    this.keys = document.createElement('span');
    this.keys.id = 'plot-keys';
    this.keys.className = 'visually-hidden';
    this.keys.textContent = texts.plotKeys;
    this.listen = document.createElement('button');
    this.listen.type = 'button';
    this.listen.id = 'listen';
    this.listen.textContent = texts.listen;
    this.listen.addEventListener('click', () => this.walk?.key({ key: 'h' }));
    // Escape stops the sound where the keyboard is after the button's press.
    this.listen.addEventListener('keydown', (event) => {
      if (event.key === 'Escape') this.sound.stop();
    });
    this.said = document.createElement('div');
    this.said.id = 'plot-said';
    this.said.className = 'visually-hidden';
    this.said.setAttribute('aria-live', 'polite');
    this.caption.before(this.readout);
    figure.append(this.listen, this.keys, this.said);
  }

  // Draws the run's equation and roots; `message` is the program's notice
  // of the roots, with their numbers and the terminal's texts for them.
  // Drawn again at another width, the plot keeps the keyboard and the
  // walk's point. Its texts and marks follow the browser's text size: one
  // unit of the drawing is a sixteenth of the root font.
  show(coefficients, message, room) {
    const scale = parseFloat(getComputedStyle(document.documentElement).fontSize) / 16 || 1;
    const focused = document.activeElement === this.slider;
    const x = this.walk?.x ?? null;
    const drawn = rootsPlot(
      { coefficients, roots: message.numbers, rootTexts: message.texts },
      this.texts,
      this.language,
      'plot',
      room / scale,
    );
    const svg = drawn.svg;
    const { curve } = drawn;
    this.slider.setAttribute('aria-valuemin', String(curve.xLow));
    this.slider.setAttribute('aria-valuemax', String(curve.xHigh));
    this.walk = new PlotWalk({
      drawn,
      points: pointsOfInterest(coefficients, message.numbers, curve),
      rootTexts: message.texts,
      shownRootTexts: drawn.shownRootTexts,
      texts: this.texts,
      language: this.language,
      view: this,
      sound: this.sound,
    });
    this.picture.replaceChildren(svg, this.slider);
    this.picture.style.maxWidth = `${svg.viewBox.baseVal.width * scale}px`;
    this.walk.stayAt(x ?? this.walk.x);
    if (focused) this.slider.focus();
    this.caption.textContent = drawn.caption;
    this.figure.hidden = false;
    return drawn;
  }

  // The walk's point: the slider's value, and the readout.
  moved(x, spoken, shown) {
    this.point = { spoken, shown };
    this.slider.setAttribute('aria-valuenow', String(x));
    this.slider.setAttribute('aria-valuetext', spoken);
    this.readout.textContent = shown;
  }

  // A notice, said as a new entry each time, and shown before the point
  // where the walk stays.
  notice(text) {
    this.said.replaceChildren(spokenEntry([{ text, kind: 'page' }]));
    this.readout.textContent = `${text} ${this.point.shown}`;
  }

  hide() {
    this.sound.close();
    this.walk = null;
    this.figure.hidden = true;
    this.picture.replaceChildren();
    this.said.replaceChildren();
    this.readout.textContent = '';
  }
}
