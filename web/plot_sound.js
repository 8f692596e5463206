// The curve as sound, left to right in SECONDS: one tone whose pitch follows
// y (higher y, higher pitch), a short click where the curve meets each
// root, static under the tone wherever the curve is below the axis, and the
// whole panned from the left ear to the right. All of it is scheduled on
// Web Audio's own clock, the pitch and the static's loudness as curves of
// values. A step of the keyboard walk is a short tone of its own y, with
// the same static when that y is below the axis.

const SECONDS = 3;
const STEPS = 120;
const LOWEST_HZ = 220;
const HIGHEST_HZ = 880;
const CLICK_SECONDS = 0.02;
const CLICK_HZ = 1800;
const LEAD_SECONDS = 0.05; // time for the graph to start before the first note
const STATIC_GAIN = 0.35; // the static's loudness against the tone's
const STATIC_SECONDS = 1; // the length of the looped noise
const STEP_SECONDS = 0.12;

// The lowest and highest value of the curve over its range, from `steps`
// samples, and the samples themselves.
function samplesOf(curve, steps) {
  const ys = Array.from({ length: steps }, (_, i) =>
    curve.valueAt(curve.xLow + ((curve.xHigh - curve.xLow) * i) / (steps - 1)),
  );
  const finite = ys.filter(Number.isFinite);
  return { ys, low: Math.min(...finite), high: Math.max(...finite) };
}

// The pitch of y between the curve's lowest and highest value, or null
// where y or that span is not a number.
export function pitchOf(y, low, high) {
  const span = high - low;
  if (!Number.isFinite(y) || !(span > 0) || !Number.isFinite(span)) return null;
  const share = Math.min(1, Math.max(0, (y - low) / span));
  return LOWEST_HZ + share * (HIGHEST_HZ - LOWEST_HZ);
}

// The tone's frequencies, step by step: y mapped from its lowest to its
// highest value onto the pitch range; where y is not a number the tone
// stays where it was.
export function pitchesOf(curve, steps = STEPS) {
  const { ys, low, high } = samplesOf(curve, steps);
  let last = (LOWEST_HZ + HIGHEST_HZ) / 2;
  return Float32Array.from(ys, (y) => {
    last = pitchOf(y, low, high) ?? last;
    return last;
  });
}

// The static's loudness, step by step: on where the curve is below the
// axis, off elsewhere.
export function staticOf(curve, steps = STEPS) {
  return Float32Array.from(samplesOf(curve, steps).ys, (y) => (y < 0 ? STATIC_GAIN : 0));
}

export class CurveSound {
  constructor() {
    this.context = null; // the whole curve's, while it plays
    this.steps = null; // the walk's, kept for its next step
  }

  // The curve's lowest and highest value, for the walk's steps.
  span(curve) {
    const { low, high } = samplesOf(curve, STEPS);
    return { low, high };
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

    const below = context.createGain();
    below.gain.value = 0;
    below.gain.setValueCurveAtTime(staticOf(curve), start, SECONDS);
    below.connect(volume);
    const noise = noiseOf(context);
    noise.connect(below);
    noise.start(start);
    noise.stop(start + SECONDS);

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

  // One step of the walk: a short tone of y, static with it below the axis.
  step(y, { low, high }) {
    const hz = pitchOf(y, low, high);
    if (hz === null) return;
    this.steps ??= new AudioContext();
    const context = this.steps;
    const start = context.currentTime + 0.01;
    const volume = context.createGain();
    volume.gain.setValueAtTime(0.2, start);
    volume.gain.linearRampToValueAtTime(0, start + STEP_SECONDS);
    volume.connect(context.destination);
    const tone = context.createOscillator();
    tone.frequency.value = hz;
    tone.connect(volume);
    tone.start(start);
    tone.stop(start + STEP_SECONDS);
    if (y < 0) {
      const below = context.createGain();
      below.gain.value = STATIC_GAIN;
      below.connect(volume);
      const noise = noiseOf(context);
      noise.connect(below);
      noise.start(start);
      noise.stop(start + STEP_SECONDS);
    }
  }

  stop() {
    if (this.context === null) return;
    const context = this.context;
    this.context = null;
    context.close();
  }

  // The walk is over: its context goes too.
  close() {
    this.stop();
    this.steps?.close();
    this.steps = null;
  }
}

// White noise, looped.
function noiseOf(context) {
  const length = Math.round(context.sampleRate * STATIC_SECONDS);
  const buffer = context.createBuffer(1, length, context.sampleRate);
  const samples = buffer.getChannelData(0);
  for (let i = 0; i < length; ++i) samples[i] = Math.random() * 2 - 1;
  const source = context.createBufferSource();
  source.buffer = buffer;
  source.loop = true;
  return source;
}
