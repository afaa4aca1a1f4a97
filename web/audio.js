// The game's sound on Web Audio: the module's br_audio_* imports (src/backends/web/WebAbi.h).
//
// Browsers refuse sound until the player first clicks, taps or presses a key. Until then every
// call is kept as state: clips as their samples, voices as what they play and from when. On the
// first gesture the AudioContext is made and resumed, and each voice still sounding starts as far
// into its clip as it would be by then, so the music the game started on its first frame plays
// in step. A voice is one AudioBufferSourceNode through a GainNode; the engine hum's pitch is its
// playbackRate. Sound never throws into the game: a page without Web Audio runs silent.
//
//   const busride = { ...audioImports(() => instance.exports.memory), ...theOtherImports };
//   document.addEventListener('visibilitychange', () => (document.hidden ? suspend() : resume()));

const GESTURES = ['pointerdown', 'keydown', 'touchend'];

// The sound of the last module given imports: the page's suspend() and resume() act on it.
let current = null;

/**
 * The br_audio_* imports of the module whose memory `getMemory()` returns (a WebAssembly.Memory;
 * asked for on each call, as the memory may grow).
 * `options` replace what the page offers: `target` (where the gestures are heard, the window),
 * `AudioContext` (its constructor; none: silent), `now` (milliseconds on a monotonic clock).
 */
export function audioImports(getMemory, options = {}) {
  const sound = new Sound(getMemory, options);
  current = sound;
  return {
    br_audio_clip: sound.guarded((clip, samples, count, rate) => sound.clip(clip, samples, count, rate)),
    br_audio_play: sound.guarded((voice, clip, loop, offset, volume) => sound.play(voice, clip, loop, offset, volume)),
    br_audio_set: sound.guarded((voice, volume, rate) => sound.set(voice, volume, rate)),
    br_audio_stop: sound.guarded((voice) => sound.stop(voice)),
  };
}

/** The page was hidden: sound holds, what was asked for is kept. */
export function suspend() {
  current?.suspend();
}

/** The page is shown again: sound goes on (once the player has allowed it). */
export function resume() {
  current?.resume();
}

class Sound {
  constructor(getMemory, options) {
    this.getMemory = getMemory;
    this.target = 'target' in options ? options.target : globalThis.window;
    this.Context = 'AudioContext' in options
      ? options.AudioContext
      : globalThis.AudioContext ?? globalThis.webkitAudioContext;
    this.now = options.now ?? (() => globalThis.performance.now());
    // Clip id -> { samples (Float32Array, till its buffer is made), rate, duration, buffer }.
    this.clips = new Map();
    // Voice id -> { clip, loop, offset (seconds into the clip at `since`), since (ms), volume,
    // rate, node, gain }.
    this.voices = new Map();
    this.context = null;
    this.allowed = false;
    this.hidden = false;
    this.warned = false;
    this.onGesture = () => this.guarded(() => this.allow())();
    for (const type of GESTURES) this.target?.addEventListener?.(type, this.onGesture, true);
  }

  /** `fn` with every failure caught: the first is logged, the game goes on. */
  guarded(fn) {
    return (...args) => {
      try {
        fn(...args);
      } catch (error) {
        if (!this.warned) console.warn('AUDIO: sound failed, the game goes on:', error);
        this.warned = true;
      }
    };
  }

  clip(id, samples, count, rate) {
    const pcm = new Int16Array(this.getMemory().buffer, samples, count);
    const floats = new Float32Array(count);
    for (let i = 0; i < count; ++i) floats[i] = pcm[i] / 32768;
    this.clips.set(id, { samples: floats, rate, duration: count / rate, buffer: null });
  }

  play(id, clip, loop, offset, volume) {
    this.stop(id);
    const voice = { clip, loop: !!loop, offset, since: this.now(), volume, rate: 1, node: null, gain: null };
    this.voices.set(id, voice);
    if (this.allowed) this.start(id, voice);
  }

  set(id, volume, rate) {
    const voice = this.voices.get(id);
    if (!voice) return;
    // A voice still waiting for the gesture has run at its old rate so far.
    if (!voice.node) this.settle(voice);
    voice.volume = volume;
    voice.rate = rate;
    if (!voice.node) return;
    voice.gain.gain.value = volume;
    voice.node.playbackRate.value = rate;
  }

  stop(id) {
    const voice = this.voices.get(id);
    if (!voice) return;
    this.voices.delete(id);
    this.silence(voice);
  }

  suspend() {
    this.hidden = true;
    this.context?.suspend()?.catch(() => {});
  }

  resume() {
    this.hidden = false;
    if (this.allowed) this.context.resume()?.catch(() => {});
  }

  // The player's first gesture: sound is allowed from now on.
  allow() {
    for (const type of GESTURES) this.target?.removeEventListener?.(type, this.onGesture, true);
    if (this.allowed || !this.Context) return;
    this.context = new this.Context();
    this.allowed = true;
    if (!this.hidden) this.context.resume()?.catch(() => {});
    for (const [id, voice] of this.voices) {
      this.settle(voice);
      this.start(id, voice);
    }
  }

  // Moves the voice's offset to where it is by now.
  settle(voice) {
    const now = this.now();
    voice.offset += ((now - voice.since) / 1000) * voice.rate;
    voice.since = now;
  }

  start(id, voice) {
    const clip = this.clips.get(voice.clip);
    if (!clip) return;
    let at = Math.max(0, voice.offset);
    if (voice.loop) {
      at = clip.duration > 0 ? at % clip.duration : 0;
    } else if (at >= clip.duration) {
      this.voices.delete(id);
      return;
    }
    const ctx = this.context;
    const node = ctx.createBufferSource();
    node.buffer = this.bufferOf(clip);
    node.loop = voice.loop;
    node.playbackRate.value = voice.rate;
    const gain = ctx.createGain();
    gain.gain.value = voice.volume;
    node.connect(gain);
    gain.connect(ctx.destination);
    node.onended = () => {
      if (this.voices.get(id) === voice) this.voices.delete(id);
      this.silence(voice, false);
    };
    node.start(0, at);
    voice.node = node;
    voice.gain = gain;
  }

  // Takes the voice's nodes out of the graph, stopping them unless they are over.
  silence(voice, playing = true) {
    const { node, gain } = voice;
    voice.node = null;
    voice.gain = null;
    if (!node) return;
    node.onended = null;
    if (playing) node.stop();
    node.disconnect();
    gain.disconnect();
  }

  bufferOf(clip) {
    if (!clip.buffer) {
      const buffer = this.context.createBuffer(1, Math.max(1, clip.samples.length), clip.rate);
      buffer.getChannelData(0).set(clip.samples);
      clip.buffer = buffer;
      // The buffer holds the samples from now on.
      clip.samples = null;
    }
    return clip.buffer;
  }
}
