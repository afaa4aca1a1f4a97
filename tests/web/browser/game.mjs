// The game in a browser: build-web/ (scripts/web.sh --build-only) served on 127.0.0.1 and played
// in headless Chromium on software WebGL2. Needs /usr/bin/chromium and `npm ci` here.
//   node tests/web/browser/game.mjs                 every test
//   LEVELS=1,4 node tests/web/browser/game.mjs      the autopilot on those levels only
// BUSRIDE_DESKTOP_FRAME names the desktop's offscreen picture of the first-frame run (made by
// scripts/test.sh --web with the native build); without it that comparison is skipped.
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { DESKTOP, cells, centre, controlRect, inScene, open, pictureOf, startSite } from './support.mjs';

const LEVELS = (process.env.LEVELS ?? '1,2,3,4,5,6,7,8,9,10').split(',').map(Number);
// Pages that play at once: each keeps a core busy with the game and the software renderer.
const PARALLEL = Number(process.env.PARALLEL ?? 2);
// The run the first-frame comparison makes on both builds.
export const FIRST_FRAME_QUERY = '?level=1&bus=0&frames=90&ads=nofill';

const status = (page) => page.evaluate(() => ({ ...window.busride }));
const errors = (lines) => lines.filter((l) => l.type === 'error' || l.type === 'pageerror');

async function waitForEnd(page, said, timeout) {
  await page.waitForFunction(() => window.busride.state === 'ended' || window.busride.state === 'failed', null,
    { timeout, polling: 250 }).catch((e) => { throw new Error(`${e.message}\nthe page said:\n${said()}`); });
  return status(page);
}

async function tap(page, path) {
  const rect = await controlRect(page, path);
  await page.mouse.click(centre(rect).x, centre(rect).y);
  return rect;
}

describe('Busride in a browser', () => {
  let served;
  let base;
  let browser;

  before(async () => {
    served = await startSite();
    ({ base, browser } = served);
  });

  after(async () => {
    await served?.stop();
  });

  test('a plain start shows the splash with no console error', async () => {
    const { page, lines, close } = await open(browser, `${base}?ads=nofill`);
    try {
      await inScene(page, 'Start');
      await page.waitForFunction(() => window.busride.frames > 30, null, { timeout: 60000 });
      assert.deepEqual(errors(lines), []);
      const shot = cells(await pictureOf(page, await page.screenshot()), 4, 4);
      const spread = Math.max(...shot.map((c) => c[0] + c[1] + c[2])) - Math.min(...shot.map((c) => c[0] + c[1] + c[2]));
      assert.ok(spread > 30, 'the splash is not one flat colour');
    } finally {
      await close();
    }
  });

  test('the first frames of level 1 are drawn as the desktop draws them', async () => {
    const { page, lines, said, close } = await open(browser, `${base}${FIRST_FRAME_QUERY}`);
    try {
      const end = await waitForEnd(page, said, 120000);
      assert.equal(end.state, 'ended', said());
      assert.equal(end.exitCode, 0, said());
      assert.deepEqual(errors(lines), []);
      const web = cells(await pictureOf(page, await page.screenshot()), 8, 6);
      // A blue sky along the top, the desert's sand at the bottom right, and the HUD's pause
      // button in the top-left corner.
      const top = web.slice(1, 7), sand = web[8 * 6 - 1];
      const mean = (cs, k) => cs.reduce((s, c) => s + c[k], 0) / cs.length;
      assert.ok(mean(top, 2) > mean(top, 0) + 20, `a sky at the top: ${JSON.stringify(top)}`);
      assert.ok(sand[0] > sand[2] + 40, `sand at the bottom right: ${JSON.stringify(sand)}`);
      const pause = cells(await pictureOf(page, await page.screenshot({ clip: { x: 20, y: 20, width: 60, height: 60 } })), 1, 1)[0];
      assert.ok(pause[2] > pause[0] + 60, `the pause button: ${JSON.stringify(pause)}`);
      const reference = process.env.BUSRIDE_DESKTOP_FRAME;
      if (!reference) return;
      const desktop = cells(await pictureOf(page, readFileSync(reference)), 8, 6);
      const close = web.filter((c, i) => c.every((v, k) => Math.abs(v - desktop[i][k]) <= 48)).length;
      assert.ok(close >= 0.75 * web.length,
        `${close} of ${web.length} cells are near the desktop's\nweb ${JSON.stringify(web)}\ndesktop ${JSON.stringify(desktop)}`);
    } finally {
      await close();
    }
  });

  test('taps take the player from the splash through the menus into level 1', async () => {
    const { page, lines, close } = await open(browser, `${base}?ads=nofill`, { profile: { ...DESKTOP, hasTouch: true } });
    try {
      for (const control of ['TapToContinue', 'play', 'select', 'Level1', 'TapToContinue']) await tap(page, control);
      await inScene(page, 'GamePlay');
      assert.deepEqual(errors(lines), []);
    } finally {
      await close();
    }
  });

  test('a finished level is in the save after a reload', async () => {
    const context = await browser.newContext({ profile: { viewport: { width: 960, height: 540 } } });
    try {
      const first = await open(browser, `${base}?autoplay&level=1&ads=nofill`, { context });
      await first.waitFor(/^autoplay: done after/, 180000);
      await waitForEnd(first.page, first.said, 60000);
      const saved = await first.page.evaluate(() => localStorage.getItem('busride:settings.txt'));
      assert.match(saved, /LevelCompleted=2/);
      await first.close();
      const again = await open(browser, `${base}?ads=nofill`, { context });
      await inScene(again.page, 'Start');
      await again.page.waitForFunction(() => window.busride.frames > 10);
      const kept = await again.page.evaluate(() => localStorage.getItem('busride:settings.txt'));
      assert.match(kept, /LevelCompleted=2/);
      assert.match(kept, /TotalCash=(\d+)/);
      assert.ok(Number(kept.match(/TotalCash=(\d+)/)[1]) > 200, kept);
      await again.close();
    } finally {
      await context.close();
    }
  });

  test('a bundle that fails to load shows its message', async () => {
    const context = await browser.newContext();
    await context.route('**/busride.bundle', (r) => r.fulfill({ status: 404, body: 'gone' }));
    const { page, close } = await open(browser, base, { context });
    try {
      await page.waitForFunction(() => window.busride.state === 'failed', null, { timeout: 30000 });
      const message = await page.textContent('#message');
      assert.match(message, /404/);
      assert.ok(await page.isVisible('#message'));
    } finally {
      await close();
      await context.close();
    }
  });

  test(`the autopilot finishes every level (${LEVELS.join(', ')})`, async () => {
    const started = Date.now();
    const queue = [...LEVELS];
    const results = [];
    const worker = async () => {
      for (let level = queue.shift(); level !== undefined; level = queue.shift()) {
        const t0 = Date.now();
        const run = await open(browser, `${base}?autoplay&level=${level}&ads=nofill`, { profile: { viewport: { width: 960, height: 540 } } });
        try {
          const done = await run.waitFor(/^autoplay: (done|FAILED) after/, 600000);
          const end = await waitForEnd(run.page, run.said, 60000);
          results.push({ level, line: done.text, exitCode: end.exitCode, seconds: (Date.now() - t0) / 1000 });
          assert.match(done.text, /^autoplay: done after/, `level ${level}:\n${run.said()}`);
          assert.equal(end.exitCode, 0, `level ${level}:\n${run.said()}`);
        } finally {
          await run.close();
        }
      }
    };
    await Promise.all(Array.from({ length: Math.min(PARALLEL, LEVELS.length) }, worker));
    results.sort((a, b) => a.level - b.level);
    for (const r of results) console.log(`level ${r.level}: ${r.line} (${r.seconds.toFixed(1)} s in the browser)`);
    console.log(`every level in ${((Date.now() - started) / 1000).toFixed(0)} s`);
  });
});
