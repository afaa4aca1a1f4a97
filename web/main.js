// The page that runs busride.wasm: it checks the browser, downloads the module and the asset
// bundle with a progress bar, gives the module its imports (GL on WebGL2, WASI, time, assets,
// the save, links, sound), starts it with the URL's parameters and drives it frame by frame,
// passing on the canvas's size, pointers, keys and the page's comings and goings.

import { makeGlImports } from './gl.js';
import { ExitError, makeWasi } from './wasi.js';
import { Bundle, makeAssetImports } from './bundle.js';
import { makeStorageImports } from './storage.js';
import { packWords, pixelRatioCap, urlWords } from './args.js';
import { audioImports, resume as resumeAudio, suspend as suspendAudio } from './audio.js';
import { readText, utf8 } from './memory.js';

const MODULE_URL = 'busride.wasm';
const BUNDLE_URL = 'busride.bundle';
const CONTEXT_ATTRIBUTES = {
  antialias: false,
  alpha: false,
  depth: true,
  stencil: false,
  preserveDrawingBuffer: false,
  powerPreference: 'high-performance',
};
/// Keys the game uses, whose browser meaning (scrolling, activating) the page holds back.
const GAME_KEYS = new Set([
  'ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'Space', 'Enter', 'Escape', 'KeyW', 'KeyA', 'KeyS', 'KeyD',
]);
const POINTER_DOWN = 0;
const POINTER_MOVE = 1;
const POINTER_UP = 2;
const POINTER_CANCEL = 3;

/// What tests read: the run's state, its exit code and how many frames it drew; once the module
/// runs, findControl(path), sceneName() and probe(name) ask it what it shows and memoryBytes() how
/// much memory it holds.
/// firstFrameMs is when the first br_frame was called, in ms from the page's navigation.
const status = { state: 'loading', exitCode: null, frames: 0, firstFrameMs: null };
window.busride = status;

const canvas = document.getElementById('game');
const element = (id) => document.getElementById(id);

/// Shows `text` in place of the game and logs it with the error behind it.
function fail(text, error) {
  status.state = 'failed';
  element('loading').hidden = true;
  const message = element('message');
  message.textContent = text;
  message.hidden = false;
  console.error(text, ...(error ? [error] : []));
}

function showProgress(fraction) {
  const percent = `${Math.floor(Math.min(1, fraction) * 100)}%`;
  element('progress').textContent = percent;
  element('bar').style.width = percent;
}

/// Downloads `url`, telling `onBytes(received, expected)` as bytes arrive. `expected` is the
/// Content-Length (compressed bytes when the response is encoded, so only an estimate) or 0.
async function download(url, onBytes) {
  let response;
  try {
    response = await fetch(url);
  } catch (e) {
    throw new Error(`${url} could not be downloaded (${e.message})`);
  }
  if (!response.ok) throw new Error(`${url} could not be downloaded (HTTP ${response.status} ${response.statusText})`);
  const expected = Number(response.headers.get('Content-Length')) || 0;
  const reader = response.body.getReader();
  const chunks = [];
  let received = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    chunks.push(value);
    received += value.length;
    onBytes(received, Math.max(expected, received));
  }
  const bytes = new Uint8Array(received);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  onBytes(received, received);
  return bytes;
}

/// The downloads of `urls`, with one progress bar over them: by bytes once every size is known,
/// until then each download counting alike; the bar never moves back.
async function downloadAll(urls) {
  const progress = urls.map(() => ({ received: 0, expected: 0 }));
  let shown = 0;
  const update = () => {
    const sum = (key) => progress.reduce((n, p) => n + p[key], 0);
    const fraction = progress.every((p) => p.expected > 0)
      ? sum('received') / sum('expected')
      : progress.reduce((n, p) => n + (p.expected ? p.received / p.expected : 0), 0) / progress.length;
    shown = Math.max(shown, fraction);
    showProgress(shown);
  };
  return Promise.all(
    urls.map((url, i) =>
      download(url, (received, expected) => {
        progress[i] = { received, expected };
        update();
      }),
    ),
  );
}

/// The import object for `module`: every import it names is answered; one the page lacks
/// logs once and returns 0 instead of failing instantiation.
function importsFor(module, provided) {
  const imports = {};
  for (const { module: from, name, kind } of WebAssembly.Module.imports(module)) {
    imports[from] ??= {};
    const given = provided[from]?.[name];
    if (given !== undefined || kind !== 'function') {
      imports[from][name] = given;
      continue;
    }
    let told = false;
    imports[from][name] = () => {
      if (!told) console.warn(`the page has no ${from}.${name}; it does nothing`);
      told = true;
      return 0;
    };
  }
  return imports;
}

/// The game's module running on `gl`: the imports it is given and the calls into it.
class Game {
  constructor(gl, bundle) {
    this.exports = null;
    const getMemory = () => this.exports.memory;
    this.gl = makeGlImports(() => gl, getMemory, (bytes) => this.exports.br_alloc(bytes));
    // The module's log lines go to stdout; its warnings ("warning: ...") and errors to stderr.
    const onStderr = (line) => (line.startsWith('warning: ') ? console.warn(line) : console.error(line));
    this.wasi = makeWasi(getMemory, { onStdout: (line) => console.log(line), onStderr });
    this.busride = {
      br_now_ms: () => performance.now(),
      ...makeAssetImports(() => bundle, getMemory),
      ...makeStorageImports(getMemory),
      ...audioImports(getMemory),
      br_open_url: (ptr, len) => {
        window.open(readText(getMemory(), ptr, len), '_blank', 'noopener');
      },
      br_vibrate: (milliseconds) => {
        // Before the player's first tap the browser refuses, and says so on the console.
        if (navigator.userActivation?.hasBeenActive === false) return;
        navigator.vibrate?.(milliseconds);
      },
      br_can_vibrate: () => (typeof navigator.vibrate === 'function' ? 1 : 0),
      br_exit: (code) => this.end(code),
    };
  }

  async instantiate(bytes) {
    const module = await WebAssembly.compile(bytes);
    const imports = importsFor(module, {
      env: this.gl.imports,
      wasi_snapshot_preview1: this.wasi.imports,
      busride: this.busride,
    });
    const instance = await WebAssembly.instantiate(module, imports);
    this.exports = instance.exports;
  }

  /// Calls export `name`; a run that ends inside it (proc_exit) or breaks ends the page's run.
  call(name, ...args) {
    if (status.state !== 'running' && status.state !== 'loading') return undefined;
    const fn = this.exports[name];
    if (typeof fn !== 'function') return undefined;
    try {
      return fn(...args);
    } catch (e) {
      if (e instanceof ExitError) this.end(e.code);
      else fail(`Busride stopped: ${e.message}`, e);
      return undefined;
    }
  }

  /// Calls export `name` with `args`, then `bytes` as a pointer and length in the module's memory,
  /// then `rest`.
  callWithBytes(name, args, bytes, ...rest) {
    const ptr = this.call('br_alloc', Math.max(1, bytes.length));
    if (!ptr) return undefined;
    new Uint8Array(this.exports.memory.buffer, ptr, bytes.length).set(bytes);
    const result = this.call(name, ...args, ptr, bytes.length, ...rest);
    this.call('br_free', ptr);
    return result;
  }

  /// Where the control `path` ("name" or "Parent/name") is drawn, in the page's CSS pixels
  /// (what a test's click takes), or null when it is not on screen.
  findControl(path) {
    const rectPtr = this.call('br_alloc', 16);
    if (!rectPtr) return null;
    const found = this.callWithBytes('br_find_control', [], utf8(path), rectPtr);
    const [x, y, width, height] = new Float32Array(this.exports.memory.buffer, rectPtr, 4);
    this.call('br_free', rectPtr);
    if (!found) return null;
    const box = canvas.getBoundingClientRect();
    const scale = box.width / canvas.width;
    return { x: box.left + x * scale, y: box.top + y * scale, width: width * scale, height: height * scale };
  }

  /// The name of the scene the game shows.
  sceneName() {
    const cap = 256;
    const ptr = this.call('br_alloc', cap);
    if (!ptr) return '';
    const n = this.call('br_scene_name', ptr, cap) ?? 0;
    const name = readText(this.exports.memory, ptr, n);
    this.call('br_free', ptr);
    return name;
  }

  /// The game's figure `name` ("gameTime", "speedKmh", ...), NaN when it has none.
  probe(name) {
    return this.callWithBytes('br_probe', [], utf8(name)) ?? NaN;
  }

  /// Starts the run with the command-line `words` on `device` ({ phone, memoryMB }); false when
  /// it ended at once.
  start(words, device) {
    if (typeof this.exports._initialize === 'function') this.call('_initialize');
    status.state = 'running';
    this.call('br_device', device.phone ? 1 : 0, device.memoryMB);
    const code = this.callWithBytes('br_start', [], packWords(words));
    if (code !== 0 && status.state === 'running') this.end(code ?? 1);
    return status.state === 'running';
  }

  end(code) {
    if (status.state !== 'running' && status.state !== 'loading') return;
    status.state = 'ended';
    status.exitCode = code;
    this.wasi.flush();
    const ended = element('ended');
    ended.textContent = `the game ended (code ${code})`;
    ended.hidden = false;
  }
}

/// The canvas's size in CSS and drawn pixels and the safe-area insets in drawn pixels: the canvas
/// draws CSS size × devicePixelRatio, but never more than `cap` pixels per CSS pixel (a phone's
/// 3× screen costs more than it shows in a moving game).
function measure(cap) {
  const dpr = Math.min(window.devicePixelRatio || 1, cap);
  const rect = canvas.getBoundingClientRect();
  const probe = getComputedStyle(element('safe-area-probe'));
  const inset = (side) => Math.round((parseFloat(probe[`padding${side}`]) || 0) * dpr);
  return {
    cssW: Math.round(rect.width),
    cssH: Math.round(rect.height),
    pixelW: Math.max(1, Math.round(rect.width * dpr)),
    pixelH: Math.max(1, Math.round(rect.height * dpr)),
    insets: [inset('Left'), inset('Top'), inset('Right'), inset('Bottom')],
  };
}

function watchSize(game, cap) {
  const resize = () => {
    const { cssW, cssH, pixelW, pixelH, insets } = measure(cap);
    if (canvas.width !== pixelW) canvas.width = pixelW;
    if (canvas.height !== pixelH) canvas.height = pixelH;
    game.call('br_resize', cssW, cssH, pixelW, pixelH, ...insets);
  };
  resize();
  new ResizeObserver(resize).observe(canvas);
  window.addEventListener('resize', resize);
  // A window moved to a screen of another density changes devicePixelRatio without resizing.
  const watchDensity = () => {
    matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`).addEventListener(
      'change',
      () => {
        resize();
        watchDensity();
      },
      { once: true },
    );
  };
  watchDensity();
}

/// Pointers on the canvas: the mouse is 0, each finger or pen the lowest free number from 1.
function watchPointers(game) {
  const ids = new Map();
  const idOf = (e) => {
    if (e.pointerType === 'mouse') return 0;
    if (!ids.has(e.pointerId)) {
      const taken = new Set(ids.values());
      let id = 1;
      while (taken.has(id)) id++;
      ids.set(e.pointerId, id);
    }
    return ids.get(e.pointerId);
  };
  const send = (kind, e) => {
    const rect = canvas.getBoundingClientRect();
    const x = ((e.clientX - rect.left) * canvas.width) / (rect.width || 1);
    const y = ((e.clientY - rect.top) * canvas.height) / (rect.height || 1);
    game.call('br_pointer', kind, idOf(e), x, y);
  };
  const down = new Set();
  canvas.addEventListener('pointerdown', (e) => {
    try {
      canvas.setPointerCapture(e.pointerId);
    } catch {
      // A pointer that is already gone cannot be captured; its up or cancel still arrives.
    }
    canvas.focus();
    down.add(e.pointerId);
    send(POINTER_DOWN, e);
    e.preventDefault();
  });
  canvas.addEventListener('pointermove', (e) => {
    if (down.has(e.pointerId) || e.pointerType === 'mouse') send(POINTER_MOVE, e);
  });
  const release = (e, kind) => {
    if (!down.delete(e.pointerId)) return;
    send(kind, e);
    ids.delete(e.pointerId);
  };
  canvas.addEventListener('pointerup', (e) => {
    const rect = canvas.getBoundingClientRect();
    const inside = e.clientX >= rect.left && e.clientX < rect.right && e.clientY >= rect.top && e.clientY < rect.bottom;
    release(e, inside ? POINTER_UP : POINTER_CANCEL);
  });
  canvas.addEventListener('pointercancel', (e) => release(e, POINTER_CANCEL));
  canvas.addEventListener('lostpointercapture', (e) => release(e, POINTER_CANCEL));
  canvas.addEventListener('contextmenu', (e) => e.preventDefault());
}

function watchKeys(game) {
  const key = (down) => (e) => {
    if (GAME_KEYS.has(e.code)) e.preventDefault();
    if (e.repeat || !e.code) return;
    game.callWithBytes('br_key', [down ? 1 : 0], utf8(e.code));
  };
  window.addEventListener('keydown', key(true));
  window.addEventListener('keyup', key(false));
}

function watchPage(game, gl) {
  const setHidden = (hidden) => {
    if (hidden) suspendAudio();
    else resumeAudio();
    game.call('br_visibility', hidden ? 1 : 0);
  };
  document.addEventListener('visibilitychange', () => setHidden(document.hidden));
  window.addEventListener('pagehide', () => setHidden(true));
  window.addEventListener('focus', () => game.call('br_focus', 1));
  window.addEventListener('blur', () => game.call('br_focus', 0));
  window.addEventListener('online', () => game.call('br_network', 1));
  window.addEventListener('offline', () => game.call('br_network', 0));
  canvas.addEventListener('webglcontextlost', (e) => {
    // Without preventDefault the browser never gives the context back.
    e.preventDefault();
    gl.setContextLost(true);
    game.call('br_context_lost');
  });
  canvas.addEventListener('webglcontextrestored', () => {
    gl.resetObjects();
    gl.setContextLost(false);
    game.call('br_context_restored');
  });
}

/// Drives br_frame on animation frames; `frames.hold(true)` stops calling it (the game stays
/// where it was) until `frames.hold(false)`.
function runFrames(game) {
  let held = false;
  let pending = false;
  const frame = (now) => {
    pending = false;
    if (status.state !== 'running' || held) return;
    status.firstFrameMs ??= now;
    const result = game.call('br_frame', now);
    status.frames++;
    if (typeof result === 'number' && result >= 0) game.end(result);
    else if (status.state === 'running') schedule();
  };
  const schedule = () => {
    if (pending) return;
    pending = true;
    requestAnimationFrame(frame);
  };
  schedule();
  return {
    hold(on) {
      held = on;
      if (!on) schedule();
    },
  };
}

/// Whether the page is on a touch screen held upright, where the game (made for landscape) waits
/// behind the "turn your phone" screen.
function uprightTouchScreen() {
  if (matchMedia('(orientation: portrait) and (pointer: coarse)').matches) return true;
  return window.innerWidth < window.innerHeight && navigator.maxTouchPoints > 0;
}

/// Shows #turn instead of the game while the phone is upright, and holds the frames meanwhile.
function watchOrientation(frames) {
  const turn = element('turn');
  const update = () => {
    const upright = uprightTouchScreen();
    if (turn.hidden === !upright) return;
    turn.hidden = !upright;
    canvas.style.visibility = upright ? 'hidden' : '';
    frames.hold(upright);
  };
  update();
  window.addEventListener('resize', update);
  matchMedia('(orientation: portrait)').addEventListener('change', update);
}

/// On the first touch, the page asks for the full screen and then to stay in landscape; a browser
/// that allows neither (most desktops, iOS in a tab) plays on as it is.
function goFullScreenOnFirstTouch() {
  const first = (e) => {
    if (e.pointerType !== 'touch') return;
    document.removeEventListener('pointerdown', first, true);
    const quiet = (what) => (error) => console.debug(`${what}: ${error?.message ?? error}`);
    const root = document.documentElement;
    if (document.fullscreenElement || typeof root.requestFullscreen !== 'function') return;
    root
      .requestFullscreen({ navigationUI: 'hide' })
      .then(() => screen.orientation?.lock?.('landscape'))
      .catch(quiet('full screen or landscape refused'));
  };
  document.addEventListener('pointerdown', first, true);
}

/// The service worker that keeps the site for playing offline (a browser without one, or a page
/// not served over https or from this machine, plays online only), and the ask that the browser
/// keeps the save and the cache when it runs short of space.
function keepOffline() {
  navigator.storage
    ?.persist?.()
    .then((kept) => console.info(`storage ${kept ? 'is kept' : 'may be cleared by the browser'}`))
    .catch(() => {});
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('sw.js').catch((e) => console.warn(`Busride will not play offline: ${e.message}`));
}

async function main() {
  if (typeof WebAssembly !== 'object') {
    fail('This browser cannot show Busride: it has no WebAssembly');
    return;
  }
  const gl = canvas.getContext('webgl2', CONTEXT_ATTRIBUTES);
  if (!gl) {
    fail('This browser cannot show Busride: it has no WebGL 2');
    return;
  }
  document.addEventListener('contextmenu', (e) => e.preventDefault());
  keepOffline();

  let moduleBytes;
  let bundle;
  try {
    const [wasm, bundleBytes] = await downloadAll([MODULE_URL, BUNDLE_URL]);
    moduleBytes = wasm;
    bundle = new Bundle(bundleBytes);
  } catch (e) {
    fail(`Busride could not load: ${e.message}`, e);
    return;
  }

  const game = new Game(gl, bundle);
  try {
    await game.instantiate(moduleBytes);
  } catch (e) {
    fail(`Busride could not start: ${MODULE_URL} did not instantiate (${e.message})`, e);
    return;
  }
  element('loading').hidden = true;

  const words = urlWords(location.search, (key) => console.warn(`the URL parameter "${key}" is not a game option`));
  if (!game.start(words, deviceOf(window))) return;
  status.findControl = (path) => game.findControl(path);
  status.sceneName = () => game.sceneName();
  status.probe = (name) => game.probe(name);
  status.memoryBytes = () => game.exports.memory.buffer.byteLength;
  watchSize(game, pixelRatioCap(location.search));
  watchPointers(game);
  watchKeys(game);
  watchPage(game, game.gl);
  game.call('br_network', navigator.onLine ? 1 : 0);
  goFullScreenOnFirstTouch();
  watchOrientation(runFrames(game));
}

/// What the game is told of the device: a touch screen without a mouse is a phone (or a tablet,
/// played the same way), and navigator.deviceMemory (GiB, where the browser gives it) its memory.
function deviceOf(win) {
  const phone = win.matchMedia('(hover: none) and (pointer: coarse)').matches;
  const gib = Number(win.navigator.deviceMemory);
  return { phone, memoryMB: Number.isFinite(gib) && gib > 0 ? Math.round(gib * 1024) : 0 };
}

main();
