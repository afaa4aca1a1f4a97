// web/audio.js under Node: the br_audio_* imports over a fake AudioContext that records what
// the page would hear. Run with `node --test tests/web/js/`.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { audioImports, resume, suspend } from '../../../web/audio.js';

// Records every node made; sources note where they started and whether they were stopped.
class FakeAudioContext {
  static made = [];

  constructor() {
    this.sources = [];
    this.buffers = [];
    this.state = 'suspended';
    this.destination = { name: 'destination' };
    FakeAudioContext.made.push(this);
  }

  resume() {
    this.state = 'running';
    return Promise.resolve();
  }

  suspend() {
    this.state = 'suspended';
    return Promise.resolve();
  }

  createBuffer(channels, length, sampleRate) {
    const data = new Float32Array(length);
    const buffer = { channels, length, sampleRate, getChannelData: () => data };
    this.buffers.push(buffer);
    return buffer;
  }

  createGain() {
    return { gain: { value: 1 }, connected: [], connect(to) { this.connected.push(to); }, disconnect() {} };
  }

  createBufferSource() {
    const source = {
      buffer: null,
      loop: false,
      playbackRate: { value: 1 },
      startedAt: null,
      stopped: false,
      onended: null,
      connect(gain) { this.gain = gain; },
      disconnect() {},
      start(when, offset) { this.startedAt = offset; },
      stop() { this.stopped = true; },
    };
    this.sources.push(source);
    return source;
  }
}

// A module's memory with clips in it, the imports over it, a gesture target and a clock.
function page({ AudioContext = FakeAudioContext } = {}) {
  const memory = new WebAssembly.Memory({ initial: 1 });
  const target = new EventTarget();
  let ms = 1000;
  const audio = audioImports(() => memory, { target, AudioContext, now: () => ms });
  let free = 0;
  return {
    audio,
    // Writes `samples` (numbers -1..1) into memory and defines them as clip `id` at `rate` Hz.
    clip(id, samples, rate) {
      const pcm = new Int16Array(memory.buffer, free, samples.length);
      samples.forEach((s, i) => { pcm[i] = Math.round(s * 32767); });
      audio.br_audio_clip(id, free, samples.length, rate);
      free += samples.length * 2;
    },
    gesture(type = 'pointerdown') { target.dispatchEvent(new Event(type)); },
    wait(seconds) { ms += seconds * 1000; },
    get context() { return FakeAudioContext.made.at(-1); },
  };
}

// One second of a clip at 8 Hz: eight samples.
const second = [0, 0.5, 1, 0.5, 0, -0.5, -1, -0.5];

describe('web audio', () => {
  test('a voice started before the gesture starts after it, as far in as it would be by then', () => {
    FakeAudioContext.made = [];
    const p = page();
    p.clip(0, second, 8);
    p.clip(1, second, 8);
    p.audio.br_audio_play(3, 0, 1, 0.25, 0.5); // a loop, a quarter in
    p.audio.br_audio_play(4, 1, 0, 0, 1); // once: over before the player clicks
    p.audio.br_audio_set(3, 0.5, 2); // from now on twice as fast
    p.wait(1.5);
    assert.equal(FakeAudioContext.made.length, 0, 'no context before the gesture');

    p.gesture('keydown');
    const ctx = p.context;
    assert.equal(ctx.state, 'running');
    assert.equal(ctx.sources.length, 1, 'the voice played once is over by now');
    const [music] = ctx.sources;
    assert.equal(music.loop, true);
    assert.equal(music.playbackRate.value, 2);
    assert.equal(music.gain.gain.value, 0.5);
    assert.ok(Math.abs(music.startedAt - 0.25) < 1e-9, `0.25 + 1.5 s at rate 2, round a 1 s loop: ${music.startedAt}`);
    assert.deepEqual(Array.from(ctx.buffers[0].getChannelData(0)).map((s) => Math.round(s * 2) / 2), second);

    p.gesture('pointerdown');
    assert.equal(FakeAudioContext.made.length, 1, 'one context for the page');
  });

  test('stop stops, and a voice stopped or never started ignores what comes after', () => {
    FakeAudioContext.made = [];
    const p = page();
    p.clip(0, second, 8);
    p.gesture();
    p.audio.br_audio_play(1, 0, 1, 0, 1);
    const [voice] = p.context.sources;
    assert.equal(voice.startedAt, 0);
    p.audio.br_audio_stop(1);
    assert.equal(voice.stopped, true);
    p.audio.br_audio_set(1, 0.3, 1.5);
    p.audio.br_audio_stop(1);
    p.audio.br_audio_set(9, 0.3, 1.5);
    assert.equal(voice.playbackRate.value, 1);
    assert.equal(p.context.sources.length, 1);

    // Stopped before the gesture: nothing starts after it.
    const q = page();
    q.clip(0, second, 8);
    q.audio.br_audio_play(1, 0, 1, 0, 1);
    q.audio.br_audio_stop(1);
    q.gesture();
    assert.equal(q.context.sources.length, 0);
  });

  test('a second play on a voice replaces the first', () => {
    FakeAudioContext.made = [];
    const p = page();
    p.clip(0, second, 8);
    p.clip(1, second.slice(0, 4), 8);
    p.gesture();
    p.audio.br_audio_play(2, 0, 1, 0, 1);
    p.audio.br_audio_play(2, 1, 0, 0.25, 0.7);
    const [first, next] = p.context.sources;
    assert.equal(first.stopped, true);
    assert.equal(next.stopped, false);
    assert.equal(next.buffer, p.context.buffers[1]);
    assert.equal(next.startedAt, 0.25);
    p.audio.br_audio_set(2, 0.2, 1);
    assert.equal(next.gain.gain.value, 0.2);
    assert.equal(first.gain.gain.value, 1);
    p.audio.br_audio_stop(2);
    assert.equal(next.stopped, true);
  });

  test('a voice over by itself is forgotten, and replaying its number starts afresh', () => {
    FakeAudioContext.made = [];
    const p = page();
    p.clip(0, second, 8);
    p.gesture();
    p.audio.br_audio_play(5, 0, 0, 0, 1);
    const [once] = p.context.sources;
    once.onended();
    p.audio.br_audio_stop(5);
    assert.equal(once.stopped, false, 'an ended voice is not stopped again');
    p.audio.br_audio_play(5, 0, 0, 0.5, 1);
    assert.equal(p.context.sources.length, 2);
    assert.equal(p.context.sources[1].startedAt, 0.5);
  });

  test('hiding the page suspends the sound and showing it resumes, once allowed', () => {
    FakeAudioContext.made = [];
    const p = page();
    suspend();
    resume();
    assert.equal(FakeAudioContext.made.length, 0, 'no context before the gesture');
    p.gesture();
    suspend();
    assert.equal(p.context.state, 'suspended');
    resume();
    assert.equal(p.context.state, 'running');
  });

  test('without Web Audio, or when it fails, the game runs silent and nothing throws', () => {
    const broken = class {
      constructor() { throw new Error('no audio device'); }
    };
    const warn = console.warn;
    console.warn = () => {};
    try {
      for (const AudioContext of [undefined, broken]) {
        const p = page({ AudioContext });
        p.clip(0, second, 8);
        p.audio.br_audio_play(1, 0, 1, 0, 1);
        p.gesture();
        p.audio.br_audio_set(1, 0.5, 1.2);
        p.audio.br_audio_play(2, 7, 0, 0, 1); // a clip never defined
        p.audio.br_audio_stop(1);
        suspend();
        resume();
      }
      // A clip whose samples lie outside the memory fails inside the import, not in the game.
      const p = page();
      p.audio.br_audio_clip(0, 1 << 20, 8, 8);
    } finally {
      console.warn = warn;
    }
  });
});
