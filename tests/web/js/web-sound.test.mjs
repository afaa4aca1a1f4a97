// The web build's sound end to end: tests/web/WebSoundProbe.cpp, built for wasm32-wasi, plays a
// few frames through WebSound's br_audio_* imports into web/audio.js on a fake AudioContext.
// ctest runs it with BUSRIDE_WEB_SOUND_PROBE set to the built probe; without it the test skips.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import process from 'node:process';
import { test } from 'node:test';
import { WASI } from 'node:wasi';

import { audioImports } from '../../../web/audio.js';

process.removeAllListeners('warning');

class FakeAudioContext {
  constructor() {
    this.sources = [];
    this.destination = {};
  }
  resume() { return Promise.resolve(); }
  createBuffer(channels, length, sampleRate) {
    const data = new Float32Array(length);
    return { length, sampleRate, getChannelData: () => data };
  }
  createGain() { return { gain: { value: 1 }, connect() {}, disconnect() {} }; }
  createBufferSource() {
    const source = {
      playbackRate: { value: 1 },
      stops: 0,
      connect(gain) { this.gain = gain; },
      disconnect() {},
      start(when, offset) { this.offset = offset; },
      stop() { ++this.stops; },
    };
    this.sources.push(source);
    return source;
  }
}

const probe = process.env.BUSRIDE_WEB_SOUND_PROBE;

test('the web build plays its sound through the page', { skip: !probe && 'BUSRIDE_WEB_SOUND_PROBE not set' }, async () => {
  const module = await WebAssembly.compile(await readFile(probe));
  const wasi = new WASI({ version: 'preview1', args: ['probe'], env: {}, returnOnExit: true });
  const target = new EventTarget();
  let instance = null;
  let ms = 0;
  const contexts = [];
  const audio = audioImports(() => instance.exports.memory, {
    target,
    AudioContext: class extends FakeAudioContext {
      constructor() { super(); contexts.push(this); }
    },
    now: () => ms,
  });
  instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport, busride: audio });
  // The player has clicked already: every call sounds at once.
  target.dispatchEvent(new Event('pointerdown'));
  assert.equal(wasi.start(instance), 0);

  const [ctx] = contexts;
  const lengths = ctx.sources.map((s) => s.buffer.length);
  // The radio, the horn, the hum, and the radio again after its pause.
  assert.equal(ctx.sources.length, 4, `sources of ${lengths}`);
  const [radio, horn, hum, radioAgain] = ctx.sources;
  assert.equal(radio.loop, true);
  assert.equal(radio.stops, 1, 'the pause stopped the radio');
  assert.equal(radioAgain.buffer, radio.buffer, 'the same clip, sent once');
  assert.ok(radioAgain.offset > 0 && radioAgain.offset < 0.2, `the radio went on where it was: ${radioAgain.offset}`);
  assert.equal(horn.loop, false);
  assert.equal(horn.buffer.length, Math.floor(0.9 * 44100));
  assert.ok(Math.abs(horn.gain.gain.value - 0.5) < 1e-6);
  assert.equal(hum.loop, true);
  // 36 km/h: 28 + 36 x 1.3 = 74.8 Hz over the clip's 38 Hz.
  assert.ok(Math.abs(hum.playbackRate.value - 74.8 / 38) < 0.01, `hum rate ${hum.playbackRate.value}`);
  assert.ok(hum.gain.gain.value > 0.55 && hum.gain.gain.value < 0.9);
  assert.equal(hum.stops, 0);
});
