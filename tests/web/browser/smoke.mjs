// The page's own test: web/ served as it ships, with web/smoke/smoke.c built as busride.wasm and
// a small asset bundle, opened in headless Chromium (software WebGL2). Needs clang-19 with the
// wasm32-wasi sysroot, /usr/bin/chromium and `npm ci` here.
//   node tests/web/browser/smoke.mjs
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { copyFile, mkdir, mkdtemp, readdir, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { promisify } from 'node:util';
import { inflateSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { serve } from '../../../web/serve.mjs';

const run = promisify(execFile);
const here = dirname(fileURLToPath(import.meta.url));
const webDir = join(here, '..', '..', '..', 'web');
const CHROMIUM = process.env.CHROMIUM ?? '/usr/bin/chromium';
const CHROMIUM_ARGS = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
// The smoke module's colours: a blue clear and an orange triangle over the middle.
const BLUE = [0, 0, 255];
const ORANGE = [255, 128, 0];
const HELLO = 'hello from the bundle';

/// Builds the page's folder: web/'s files, the smoke module, its icons and a bundle of a few files.
async function makeSite() {
  const site = await mkdtemp(join(tmpdir(), 'busride-page-'));
  for (const name of await readdir(webDir)) {
    if (/\.(js|html|css|webmanifest)$/.test(name)) await copyFile(join(webDir, name), join(site, name));
  }
  await run('clang-19', [
    '--target=wasm32-wasi', '--sysroot=/usr', '-O2', '-mexec-model=reactor', '-Wl,--allow-undefined',
    '-o', join(site, 'busride.wasm'), join(webDir, 'smoke', 'smoke.c'),
  ]);
  await run(process.execPath, [join(webDir, 'make-icons.mjs'), site]);
  const assets = join(site, 'assets-src');
  await mkdir(join(assets, 'smoke'), { recursive: true });
  await writeFile(join(assets, 'smoke', 'hello.txt'), HELLO);
  await writeFile(join(assets, 'top.json'), '{}');
  await writeFile(join(site, 'extra.txt'), 'x');
  await run(process.execPath, [
    join(webDir, 'pack-assets.mjs'), assets, join(site, 'busride.bundle'), `smoke/extra.txt=${join(site, 'extra.txt')}`,
  ]);
  return site;
}

/// The RGB of one screenshot pixel (a 1×1 PNG clip: whatever its row filter, with no left or
/// upper neighbour the bytes are the pixel's own).
async function pixelAt(page, x, y) {
  const png = await page.screenshot({ clip: { x, y, width: 1, height: 1 }, scale: 'css' });
  const idat = [];
  let colourType = 0;
  for (let at = 8; at < png.length; ) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const data = png.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') colourType = data[9];
    if (type === 'IDAT') idat.push(data);
    at += 12 + length;
  }
  assert.ok(colourType === 2 || colourType === 6, `an RGB(A) screenshot, not colour type ${colourType}`);
  const row = inflateSync(Buffer.concat(idat));
  return [row[1], row[2], row[3]];
}

function assertColour(actual, expected, what) {
  assert.ok(actual.every((c, i) => Math.abs(c - expected[i]) <= 2), `${what}: ${actual} is not ${expected}`);
}

/// A page on `url` whose console lines are collected; `waitFor(pattern)` waits for one.
async function open(browser, url, { deviceScaleFactor = 2, init, hasTouch = false } = {}) {
  const context = await browser.newContext({ viewport: { width: 320, height: 240 }, deviceScaleFactor, hasTouch });
  const page = await context.newPage();
  if (init) await page.addInitScript(init);
  const lines = [];
  page.on('console', (m) => lines.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => lines.push({ type: 'pageerror', text: e.message }));
  const waitFor = async (pattern, { count = 1, timeout = 15000 } = {}) => {
    const deadline = Date.now() + timeout;
    for (;;) {
      const found = lines.filter((l) => pattern.test(l.text));
      if (found.length >= count) return found[count - 1];
      if (Date.now() > deadline) {
        throw new Error(`no console line ${pattern} (x${count}); the page said:\n${lines.map((l) => `  ${l.type}: ${l.text}`).join('\n')}`);
      }
      await new Promise((ok) => setTimeout(ok, 50));
    }
  };
  await page.goto(url);
  return { page, context, lines, waitFor, close: () => context.close() };
}

const state = (page) => page.evaluate(() => {
  const { state, exitCode, frames } = window.busride;
  return { state, exitCode, frames };
});

describe('the page in a browser', () => {
  let site;
  let server;
  let base;
  let browser;

  before(async () => {
    site = await makeSite();
    server = await serve(site, 0);
    base = `http://127.0.0.1:${server.address().port}/`;
    browser = await chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS });
  });

  after(async () => {
    await browser?.close();
    server?.close();
    if (site) await rm(site, { recursive: true, force: true });
  });

  test('starts the module with the URL as words and gives it the bundle, storage and GL', async () => {
    const { page, lines, waitFor, close } = await open(browser, `${base}?frames=0&level=3&autoplay&ads=nofill&Bad_Key=1`);
    try {
      assert.equal((await waitFor(/^start:/)).text, 'start: [--frames] [0] [--level] [3] [--autoplay] [--ads] [nofill]');
      await waitFor(/Bad_Key/);
      await waitFor(new RegExp(`^asset smoke/hello.txt: ${HELLO.length} bytes: ${HELLO}$`));
      await waitFor(/^asset absent.txt: missing$/);
      await waitFor(/^list "": top\.json$/);
      await waitFor(/^list "smoke": extra\.txt,hello\.txt$/);
      await waitFor(/^store smoke: none$/);
      await waitFor(/^store write: 0$/);
      await waitFor(/^store smoke: 17 bytes: saved ☃ \u0001 bytes$/);
      await waitFor(/^missing imports: 0 52$/);
      await waitFor(/^can vibrate [01]$/);
      await waitFor(/^the page has no busride\.br_not_in_the_page; it does nothing$/);
      await waitFor(/^WASI: sock_shutdown is not available in the page$/);
      await waitFor(/^resize 640x480 css 320x240 insets 0 0 0 0$/);
      await waitFor(/^GL_VERSION OpenGL ES 3\.0 \(WebGL 2\.0/);
      await waitFor(/^program linked 1 colour at 0$/);
      const centre = await waitFor(/^centre pixel/);
      assert.match(centre.text, /^centre pixel 255 12[78] 0 viewport 640 480$/);
      await page.waitForFunction(() => window.busride.frames > 5);
      assertColour(await pixelAt(page, 160, 140), ORANGE, 'the triangle');
      assertColour(await pixelAt(page, 5, 5), BLUE, 'the clear colour');
      assert.equal((await state(page)).state, 'running');
      // stdout is logged, stderr logged as errors; nothing else went wrong.
      assert.equal((await waitFor(/^a line on stderr$/)).type, 'error');
      assert.equal(centre.type, 'log');
      const errors = lines.filter((l) => (l.type === 'error' || l.type === 'pageerror') && l.text !== 'a line on stderr');
      assert.deepEqual(errors, []);
    } finally {
      await close();
    }
  });

  test('every WebGL method gl.js calls exists on WebGL2', async () => {
    const source = await readFile(join(webDir, 'gl.js'), 'utf8');
    const methods = [...new Set([...source.matchAll(/\b(?:getGl\(\)|g|gl)\.([a-zA-Z0-9]+)\(/g)].map((m) => m[1]))];
    assert.ok(methods.length > 80, `${methods.length} methods found`);
    const page = await browser.newPage();
    try {
      const missing = await page.evaluate(
        (names) => names.filter((n) => typeof WebGL2RenderingContext.prototype[n] !== 'function'),
        methods,
      );
      assert.deepEqual(missing, []);
    } finally {
      await page.close();
    }
  });

  test('keeps the save in local storage across a reload', async () => {
    const { page, waitFor, close } = await open(browser, `${base}?frames=2`);
    try {
      await waitFor(/^store write: 0$/);
      const stored = await page.evaluate(() => localStorage.getItem('busride:smoke'));
      assert.equal(stored, 't:saved ☃ \u0001 bytes');
      await page.reload();
      // Before the reload the module read the value only after writing it; now it finds it first.
      await waitFor(/^store smoke: 17 bytes: saved ☃ \u0001 bytes$/, { count: 2 });
    } finally {
      await close();
    }
  });

  test('a refused storage reads as nothing and fails writes with its reason', async () => {
    const refuse = () => {
      Object.defineProperty(window, 'localStorage', {
        get() {
          throw new DOMException('storage is off', 'SecurityError');
        },
      });
    };
    const { waitFor, close } = await open(browser, `${base}?frames=2`, { init: refuse });
    try {
      await waitFor(/^store smoke: none$/, { count: 2 });
      await waitFor(/^store write: 2 \(storage refused: SecurityError: storage is off\)$/);
    } finally {
      await close();
    }
  });

  test('passes pointers and keys in device pixels, and holds back the keys the game uses', async () => {
    const { page, waitFor, close } = await open(browser, `${base}?frames=0`);
    try {
      await waitFor(/^program linked/);
      await page.mouse.move(100, 50);
      await page.mouse.down();
      await page.mouse.up();
      await waitFor(/^pointer 0 0 200 100$/);
      await waitFor(/^pointer 2 0 200 100$/);
      // Dragged off the canvas and let go there: a cancel, not a click.
      await page.mouse.down();
      await page.mouse.move(400, 300);
      await page.mouse.up();
      await waitFor(/^pointer 3 0 \d+ \d+$/);
      const scrolled = await page.evaluate(() => {
        const e = new KeyboardEvent('keydown', { code: 'Space', key: ' ', cancelable: true });
        window.dispatchEvent(e);
        return e.defaultPrevented;
      });
      assert.equal(scrolled, true);
      // A control the module names, found in CSS pixels and clicked in its middle.
      const play = await page.evaluate(() => window.busride.findControl('Menu/Play'));
      assert.deepEqual(play, { x: 50, y: 25, width: 20, height: 10 });
      assert.equal(await page.evaluate(() => window.busride.findControl('Menu/None')), null);
      assert.equal(await page.evaluate(() => window.busride.sceneName()), 'smoke');
      await page.mouse.click(play.x + play.width / 2, play.y + play.height / 2);
      await waitFor(/^pointer 2 0 120 60$/);
      await page.keyboard.press('ArrowLeft');
      await waitFor(/^key 1 ArrowLeft$/);
      await waitFor(/^key 0 ArrowLeft$/);
    } finally {
      await close();
    }
  });

  test('fingers get their own numbers from 1', async () => {
    const { page, waitFor, close } = await open(browser, `${base}?frames=0`, { hasTouch: true });
    try {
      await waitFor(/^program linked/);
      await page.touchscreen.tap(50, 60);
      await waitFor(/^pointer 0 1 100 120$/);
      await waitFor(/^pointer 2 1 100 120$/);
    } finally {
      await close();
    }
  });

  test('tells the module of resizes, the network, visibility and focus', async () => {
    const { page, context, waitFor, close } = await open(browser, `${base}?frames=0`);
    try {
      await waitFor(/^network 1$/);
      await page.setViewportSize({ width: 200, height: 100 });
      await waitFor(/^resize 400x200 css 200x100 insets 0 0 0 0$/);
      const size = await page.evaluate(() => {
        const canvas = document.getElementById('game');
        return [canvas.width, canvas.height];
      });
      assert.deepEqual(size, [400, 200]);
      await context.setOffline(true);
      await waitFor(/^network 0$/);
      await context.setOffline(false);
      await waitFor(/^network 1$/, { count: 2 });
      await page.evaluate(() => {
        Object.defineProperty(document, 'hidden', { value: true, configurable: true });
        document.dispatchEvent(new Event('visibilitychange'));
        window.dispatchEvent(new Event('blur'));
        window.dispatchEvent(new Event('focus'));
      });
      await waitFor(/^visibility 1$/);
      await waitFor(/^focus 0$/);
      await waitFor(/^focus 1$/);
    } finally {
      await close();
    }
  });

  test('a lost WebGL context comes back and the module draws again', async () => {
    const { page, waitFor, close } = await open(browser, `${base}?frames=0`);
    try {
      await waitFor(/^program linked 1/);
      await page.evaluate(() => {
        window.loseContext = document.getElementById('game').getContext('webgl2').getExtension('WEBGL_lose_context');
        window.loseContext.loseContext();
      });
      await waitFor(/^context lost$/);
      await page.evaluate(() => window.loseContext.restoreContext());
      await waitFor(/^context restored$/);
      await waitFor(/^program linked 1 colour at 0$/, { count: 2 });
      await waitFor(/^centre pixel 255 12[78] 0/, { count: 2 });
      await page.waitForFunction((n) => window.busride.frames > n, (await state(page)).frames + 3);
      assertColour(await pixelAt(page, 160, 140), ORANGE, 'the triangle after the restore');
    } finally {
      await close();
    }
  });

  test('shows how the run ended', async () => {
    const cases = [
      { query: '?frames=3', code: 7 },
      { query: '?fail', code: 3 },
    ];
    for (const { query, code } of cases) {
      const { page, close } = await open(browser, `${base}${query}`);
      try {
        await page.waitForFunction(() => window.busride.state === 'ended');
        assert.equal((await state(page)).exitCode, code, query);
        assert.equal(await page.textContent('#ended'), `the game ended (code ${code})`);
      } finally {
        await close();
      }
    }
  });

  test('says why when a download or the module fails', async () => {
    const cases = [
      { file: 'busride.bundle', reply: { status: 404, body: 'gone' }, message: /busride\.bundle could not be downloaded \(HTTP 404/ },
      { file: 'busride.wasm', reply: { status: 500, body: 'broken' }, message: /busride\.wasm could not be downloaded \(HTTP 500/ },
      { file: 'busride.wasm', reply: { status: 200, body: 'not a module' }, message: /busride\.wasm did not instantiate/ },
      { file: 'busride.bundle', reply: { status: 200, body: 'not a bundle' }, message: /not an asset bundle/ },
    ];
    for (const { file, reply, message } of cases) {
      const context = await browser.newContext();
      const page = await context.newPage();
      const errors = [];
      page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
      await page.route(`**/${file}`, (route) => route.fulfill(reply));
      try {
        await page.goto(base);
        await page.waitForFunction(() => window.busride.state === 'failed');
        assert.match(await page.textContent('#message'), message);
        assert.ok(errors.some((e) => message.test(e)), `logged: ${errors}`);
        assert.equal(await page.isVisible('#message'), true);
      } finally {
        await context.close();
      }
    }
  });

  test('shows the progress while loading', async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    let release;
    const held = new Promise((ok) => (release = ok));
    await page.route('**/busride.bundle', async (route) => {
      await held;
      await route.continue();
    });
    try {
      await page.goto(base);
      await page.waitForFunction(() => document.getElementById('progress').textContent !== '0%');
      const progress = await page.textContent('#progress');
      assert.match(progress, /^\d+%$/);
      assert.ok(Number.parseInt(progress, 10) < 100, progress);
      release();
      await page.waitForFunction(() => window.busride.state === 'running');
      assert.equal(await page.isVisible('#loading'), false);
    } finally {
      release();
      await context.close();
    }
  });

  test('a browser without WebGL 2 gets a message, not a blank page', async () => {
    const bare = await chromium.launch({ executablePath: CHROMIUM, args: ['--disable-webgl', '--disable-3d-apis'] });
    try {
      const page = await bare.newPage();
      await page.goto(base);
      await page.waitForFunction(() => window.busride.state === 'failed');
      assert.equal(await page.textContent('#message'), 'This browser cannot show Busride: it has no WebGL 2');
    } finally {
      await bare.close();
    }
  });
});
