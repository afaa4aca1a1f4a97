// What the browser tests share: where the site and the browser are, pages whose console is
// collected, the game's state read through window.busride, and pictures read back as colours.
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
export const site = process.env.BUSRIDE_SITE ?? join(here, '..', '..', '..', 'build-web');
export const CHROMIUM = process.env.CHROMIUM ?? '/usr/bin/chromium';
export const CHROMIUM_ARGS = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];

/// A desktop window, a phone in landscape and a 4:3 tablet, as browser contexts.
export const DESKTOP = { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 };
export const PHONE = { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true };
export const TABLET = { viewport: { width: 1024, height: 768 }, deviceScaleFactor: 2, hasTouch: true };

export const sleep = (ms) => new Promise((ok) => setTimeout(ok, ms));

/// A page of a new context of `profile` (or of `context`) on `url` whose console lines are
/// collected; `waitFor(pattern)` waits for one, `said()` is them all as text.
export async function open(browser, url, { profile = DESKTOP, context: shared } = {}) {
  const context = shared ?? await browser.newContext(profile);
  const page = await context.newPage();
  const lines = [];
  page.on('console', (m) => lines.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => lines.push({ type: 'pageerror', text: e.message }));
  const said = () => lines.map((l) => `  ${l.type}: ${l.text}`).join('\n');
  const waitFor = async (pattern, timeout = 60000) => {
    const deadline = Date.now() + timeout;
    for (;;) {
      const found = lines.find((l) => pattern.test(l.text));
      if (found) return found;
      if (Date.now() > deadline) throw new Error(`no console line ${pattern}; the page said:\n${said()}`);
      await sleep(100);
    }
  };
  await page.goto(url);
  const close = async () => { await page.close(); if (!shared) await context.close(); };
  return { page, context, lines, said, waitFor, close };
}

export async function inScene(page, name, timeout = 60000) {
  await page.waitForFunction((n) => window.busride.sceneName?.() === n, name, { timeout, polling: 100 });
}

/// Where `path` is drawn (CSS pixels), once it is on screen and has come to rest: where it was a
/// few drawn frames ago (a control sliding in moves between frames, and a slow software renderer
/// may draw none between two looks).
export async function controlRect(page, path, timeout = 60000) {
  return page.waitForFunction((p) => {
    const r = window.busride.findControl?.(p);
    const seen = JSON.stringify(r);
    const frames = window.busride.frames;
    const last = (window.lastRect ??= {})[p];
    if (!r || !last || last.seen !== seen) {
      window.lastRect[p] = { seen, frames };
      return null;
    }
    return frames - last.frames >= 5 ? r : null;
  }, path, { timeout, polling: 100 }).then((h) => h.jsonValue());
}

export const centre = (r) => ({ x: r.x + r.width / 2, y: r.y + r.height / 2 });

/// The picture `png`, as RGBA rows, decoded by the browser itself.
export async function pictureOf(page, png) {
  return page.evaluate(async (b64) => {
    const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${b64}`)).blob());
    const c = new OffscreenCanvas(bitmap.width, bitmap.height);
    const g = c.getContext('2d');
    g.drawImage(bitmap, 0, 0);
    return { width: bitmap.width, height: bitmap.height, data: Array.from(g.getImageData(0, 0, bitmap.width, bitmap.height).data) };
  }, png.toString('base64'));
}

/// Mean colour of each cell of a `cols` × `rows` grid over the picture (every `step`th pixel).
export function cells({ width, height, data }, cols, rows, step = 2) {
  const out = [];
  for (let cy = 0; cy < rows; ++cy) {
    for (let cx = 0; cx < cols; ++cx) {
      const sum = [0, 0, 0];
      let n = 0;
      for (let y = Math.floor(cy * height / rows); y < Math.floor((cy + 1) * height / rows); y += step) {
        for (let x = Math.floor(cx * width / cols); x < Math.floor((cx + 1) * width / cols); x += step) {
          const i = (y * width + x) * 4;
          sum[0] += data[i]; sum[1] += data[i + 1]; sum[2] += data[i + 2];
          ++n;
        }
      }
      out.push(sum.map((s) => s / Math.max(n, 1)));
    }
  }
  return out;
}

/// The built site served on 127.0.0.1 and a headless Chromium on software WebGL2, for a suite's
/// before(); `stop()` for its after().
export async function startSite() {
  const { existsSync } = await import('node:fs');
  const { chromium } = await import('playwright-core');
  const { serve } = await import('../../../web/serve.mjs');
  if (!existsSync(join(site, 'busride.wasm'))) throw new Error(`no ${site}/busride.wasm: run scripts/web.sh --build-only`);
  const server = await serve(site, 0);
  const browser = await chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS });
  return {
    base: `http://127.0.0.1:${server.address().port}/`,
    browser,
    stop: async () => {
      await browser.close();
      server.close();
    },
  };
}
