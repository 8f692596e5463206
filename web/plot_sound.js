// The curve as sound, left to right in SECONDS: one tone whose pitch follows
// y (higher y, higher pitch), a short click where the curve meets each
// root, and the whole panned from the left ear to the right. Both are
// scheduled on Web Audio's own clock, the pitch as a curve of values on the
// tone's frequency.

const SECONDS = 3;
const STEPS = 120;
const LOWEST_HZ = 220;
const HIGHEST_HZ = 880;
const CLICK_SECONDS = 0.02;
const CLICK_HZ = 1800;
const LEAD_SECONDS = 0.05; // time for the graph to start before the first note

// The tone's frequencies, step by step: y mapped from its lowest to its
// highest value onto the pitch range; where y is not a number the tone
// stays where it was.
export function pitchesOf(curve, steps = STEPS) {
  const ys = Array.from({ length: steps }, (_, i) =>
    curve.valueAt(curve.xLow + ((curve.xHigh - curve.xLow) * i) / (steps - 1)),
  );
  const finite = ys.filter(Number.isFinite);
  const low = Math.min(...finite);
  const high = Math.max(...finite);
  const span = high - low;
  let last = (LOWEST_HZ + HIGHEST_HZ) / 2;
  return Float32Array.from(ys, (y) => {
    if (Number.isFinite(y) && span > 0 && Number.isFinite(span)) {
      last = LOWEST_HZ + ((y - low) / span) * (HIGHEST_HZ - LOWEST_HZ);
    }
    return last;
  });
}

export class CurveSound {
  constructor() {
    this.context = null;
  }

  play(curve, roots) {
    this.stop();
    const context = new AudioContext();
    this.context = context;
    const start = context.currentTime + LEAD_SECONDS;
    const panner = context.createStereoPanner();
    panner.pan.setValueAtTime(-1, start);
    panner.pan.linearRampToValueAtTime(1, start + SECONDS);
    const volume = context.createGain();
    volume.gain.value = 0.2;
    volume.connect(panner).connect(context.destination);

    const tone = context.createOscillator();
    tone.frequency.setValueCurveAtTime(pitchesOf(curve), start, SECONDS);
    tone.connect(volume);
    tone.start(start);
    tone.stop(start + SECONDS);
    tone.onended = () => {
      if (this.context === context) this.stop();
    };

    const width = curve.xHigh - curve.xLow;
    for (const root of roots) {
      if (!(root >= curve.xLow && root <= curve.xHigh)) continue;
      const at = start + ((root - curve.xLow) / width) * SECONDS;
      const click = context.createOscillator();
      click.type = 'square';
      click.frequency.value = CLICK_HZ;
      click.connect(volume);
      click.start(at);
      click.stop(at + CLICK_SECONDS);
    }
  }

  stop() {
    if (this.context === null) return;
    const context = this.context;
    this.context = null;
    context.close();
  }
}
