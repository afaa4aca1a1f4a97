// The page as a phone app: build-web/ (scripts/web.sh --build-only) served on 127.0.0.1 and played
// in headless Chromium as a phone (915×412 CSS px at 2.625, touch) and a 4:3 tablet.
// Needs /usr/bin/chromium and `npm ci` here.
//   node tests/web/browser/phone.mjs
//   BUSRIDE_PHONE_SHOTS=docs/screenshots node tests/web/browser/phone.mjs   also the README's pictures
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium } from 'playwright-core';
import {
  CHROMIUM, CHROMIUM_ARGS, DESKTOP, PHONE, TABLET, cells, centre, controlRect, inScene, open, pictureOf, sleep, startSite,
} from './support.mjs';

const SHOTS = process.env.BUSRIDE_PHONE_SHOTS;

// What counts as a fault on the console: the page's own failures and the game's error lines
// (a browser's note of a refused request, offline or before a gesture, does not).
const errors = (lines) => lines.filter((l) => l.type === 'pageerror'
  || (l.type === 'error' && /^(error: |busride: |Busride (stopped|could not))|Uncaught/.test(l.text)));
const probe = (page, name) => page.evaluate((n) => window.busride.probe(n), name);
const scene = (page) => page.evaluate(() => window.busride.sceneName?.());
const saved = (page) => page.evaluate(() => localStorage.getItem('busride:settings.txt'));
const cashIn = (save) => Number(save?.match(/TotalCash=(\d+)/)?.[1]);

/// The first of `paths` on screen, with its name.
async function firstOnScreen(page, paths, timeout = 30000) {
  return page.waitForFunction((ps) => {
    for (const p of ps) {
      const r = window.busride.findControl?.(p);
      if (r) return { path: p, ...r };
    }
    return null;
  }, paths, { timeout, polling: 100 }).then((h) => h.jsonValue());
}

/// Hides or shows the page as a phone does when the player leaves for another app and comes back.
async function setPageHidden(page, hidden) {
  await page.evaluate((h) => {
    Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => (h ? 'hidden' : 'visible') });
    Object.defineProperty(document, 'hidden', { configurable: true, get: () => h });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

/// `shot` (a PNG of the page) inside a dark rounded phone bezel, as a PNG.
async function inPhoneFrame(browser, shot, { width, height }) {
  const page = await browser.newPage({ viewport: { width: width + 64, height: height + 40 } });
  try {
    await page.setContent(`<body style="margin:0;background:transparent">
      <div style="margin:4px;padding:16px 24px;border-radius:28px;background:#16181c;box-shadow:inset 0 0 0 2px #3a3e46;
        display:inline-block;line-height:0"><img style="width:${width}px;height:${height}px;border-radius:10px"
        src="data:image/png;base64,${shot.toString('base64')}"></div></body>`);
    await page.waitForFunction(() => document.images[0].complete);
    return await page.locator('div').screenshot({ omitBackground: true });
  } finally {
    await page.close();
  }
}

describe('Busride as a phone app', () => {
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

  test('two fingers drive: one holds the pedal, one steers; a finger that slides off and is cancelled lets go', async () => {
    const { page, context, lines, said, close } = await open(browser, `${base}?level=1&drive&ads=nofill`, { profile: PHONE });
    try {
      await inScene(page, 'GamePlay');
      const pedal = centre(await controlRect(page, 'RaceBtn'));
      const steer = await firstOnScreen(page, ['RightBtn', 'LeftBtn']);
      const cdp = await context.newCDPSession(page);
      const touch = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
      const speed0 = await probe(page, 'speedKmh');
      const heading0 = await probe(page, 'headingDeg');
      const onPedal = { id: 1, ...pedal };
      const onSteer = { id: 2, ...centre(steer) };
      await touch('touchStart', [onPedal]);
      await touch('touchStart', [onPedal, onSteer]);
      for (let i = 0; i < 20; i++) {
        await sleep(100);
        await touch('touchMove', [onPedal, onSteer]);
      }
      const speed1 = await probe(page, 'speedKmh');
      const heading1 = await probe(page, 'headingDeg');
      assert.ok(speed1 > speed0 + 3, `speed ${speed0} → ${speed1} km/h\n${said()}`);
      assert.ok(Math.abs(heading1 - heading0) > 0.5, `heading ${heading0} → ${heading1}° with ${steer.path} held`);

      // The pedal finger slides to the middle of the screen, and the browser cancels both.
      const away = { id: 1, x: 915 / 2, y: 412 / 2 };
      await touch('touchMove', [away, onSteer]);
      await touch('touchCancel', []);
      await sleep(300);
      const let0 = await probe(page, 'speedKmh');
      await sleep(1500);
      const let1 = await probe(page, 'speedKmh');
      assert.ok(let1 <= let0 + 0.5, `the pedal let go: ${let0} → ${let1} km/h after the cancel (was ${speed1})`);
      assert.deepEqual(errors(lines), []);
    } finally {
      await close();
    }
  });

  const walks = [['a phone (915×412)', PHONE, {}], ['a tablet (1024×768)', TABLET, {}]];
  for (const [name, profile, options] of walks) {
    test(`taps walk the menus into level 1 on ${name}, every control on screen and in the safe area`, options, async () => {
      const { page, lines, close } = await open(browser, `${base}?ads=nofill`, { profile });
      try {
        const { width, height } = profile.viewport;
        for (const control of ['TapToContinue', 'play', 'select', 'Level1', 'TapToContinue']) {
          const r = await controlRect(page, control).catch(async (e) => {
            throw new Error(`${control} is not on screen in the scene ${await scene(page)}: ${e.message}`);
          });
          const safe = await page.evaluate(() => {
            const s = getComputedStyle(document.getElementById('safe-area-probe'));
            return ['Left', 'Top', 'Right', 'Bottom'].map((side) => parseFloat(s[`padding${side}`]) || 0);
          });
          const where = `${control} at ${JSON.stringify(r)} in ${width}×${height} less ${safe}`;
          assert.ok(r.width > 0 && r.height > 0, where);
          assert.ok(r.x >= safe[0] && r.y >= safe[1], where);
          assert.ok(r.x + r.width <= width - safe[2] && r.y + r.height <= height - safe[3], where);
          await page.touchscreen.tap(centre(r).x, centre(r).y);
        }
        await inScene(page, 'GamePlay');
        assert.deepEqual(errors(lines), []);
      } finally {
        await close();
      }
    });
  }

  test('the canvas draws at most 2 pixels per CSS pixel, or the cap ?pixelratio asks for', async () => {
    const cases = [['', 2], ['pixelratio=1', 1], ['pixelratio=2.625', 2.625], ['pixelratio=0.2', 0.5], ['pixelratio=9', 2.625]];
    for (const [query, scale] of cases) {
      const { page, lines, close } = await open(browser, `${base}?ads=nofill&${query}`, { profile: PHONE });
      try {
        await page.waitForFunction(() => window.busride.frames > 5 && window.busride.sceneName?.() === 'Start');
        const size = await page.evaluate(() => [document.getElementById('game').width, document.getElementById('game').height]);
        assert.deepEqual(size, [Math.round(915 * scale), Math.round(412 * scale)], query);
        // The page's own parameter never reaches the game as an option.
        assert.deepEqual(lines.filter((l) => /pixelratio/.test(l.text)), [], query);
        const r = await controlRect(page, 'TapToContinue');
        assert.ok(r.x >= 0 && r.x + r.width <= 915 && r.y >= 0 && r.y + r.height <= 412, `${query}: ${JSON.stringify(r)}`);
      } finally {
        await close();
      }
    }
  });

  test('switching vibration on in the settings buzzes the phone', async () => {
    const context = await browser.newContext(PHONE);
    await context.addInitScript(() => {
      window.buzzes = [];
      navigator.vibrate = (pattern) => { window.buzzes.push(pattern); return true; };
    });
    const { page, lines, close } = await open(browser, `${base}?ads=nofill`, { context });
    try {
      for (const control of ['TapToContinue', 'setting']) {
        await page.touchscreen.tap(...Object.values(centre(await controlRect(page, control))));
      }
      // The row is there only where the game was told the device can vibrate.
      for (let i = 0; i < 2; i++) {
        await page.touchscreen.tap(...Object.values(centre(await controlRect(page, 'VibrationToggle'))));
        await sleep(400);
      }
      const buzzes = await page.evaluate(() => window.buzzes);
      assert.equal(buzzes.length, 1, `one buzz for off then on: ${JSON.stringify(buzzes)}`);
      assert.ok(buzzes[0] > 0);
      assert.deepEqual(errors(lines), []);
    } finally {
      await close();
      await context.close();
    }
  });

  test('a touch screen without a mouse plays as a phone: the settings have no key bindings', async () => {
    for (const [profile, phone] of [[PHONE, true], [TABLET, true], [DESKTOP, false]]) {
      const { page, lines, close } = await open(browser, `${base}?ads=nofill`, { profile });
      try {
        for (const control of ['TapToContinue', 'setting']) {
          const c = centre(await controlRect(page, control));
          await page.mouse.click(c.x, c.y);
        }
        await controlRect(page, 'GameTab');
        const keys = await page.evaluate(() => window.busride.findControl('KeysTab'));
        assert.equal(keys === null, phone, `${profile.viewport.width}x${profile.viewport.height}: KEYS ${keys ? 'shown' : 'hidden'}`);
        assert.deepEqual(errors(lines), []);
      } finally {
        await close();
      }
    }
  });

  test('upright, the page asks to turn the phone and the game waits; turned back, it goes on', async () => {
    const { page, lines, close } = await open(browser, `${base}?ads=nofill`, { profile: PHONE });
    try {
      await inScene(page, 'Start');
      await page.waitForFunction(() => window.busride.probe('frames') > 20);
      assert.equal(await page.isVisible('#turn'), false);
      await page.setViewportSize({ width: 412, height: 915 });
      await page.waitForSelector('#turn', { state: 'visible' });
      assert.match(await page.textContent('#turn'), /Turn your phone to landscape to play/);
      await sleep(200);
      const held = await probe(page, 'frames');
      await sleep(1000);
      assert.equal(await probe(page, 'frames'), held, 'no frame while upright');
      await page.setViewportSize(PHONE.viewport);
      await page.waitForSelector('#turn', { state: 'hidden' });
      await page.waitForFunction((n) => window.busride.probe('frames') > n + 10, held);
      assert.equal(await scene(page), 'Start');
      assert.deepEqual(errors(lines), []);
    } finally {
      await close();
    }
  });

  test('in the background the game stands still and saves; back in front an app-open ad shows', async () => {
    const { page, lines, said, close } = await open(browser, `${base}?ads=fill`, { profile: PHONE });
    try {
      // The main menu writes the save; the test asks that it is there once the page is hidden.
      await page.touchscreen.tap(...Object.values(centre(await controlRect(page, 'TapToContinue'))));
      await inScene(page, 'MainMenu');
      await page.waitForFunction(() => window.busride.probe('frames') > 60);
      // A start ad may be up already; the rule is about a return, so wait until none is.
      await page.waitForFunction(() => window.busride.probe('fullScreenAd') === 0, null, { timeout: 30000 });
      await setPageHidden(page, true);
      await page.waitForFunction(() => window.busride.probe('background') === 1, null, { timeout: 10000 })
        .catch(async (e) => {
          const now = await page.evaluate(() => ['background', 'fullScreenAd', 'frames'].map((n) => window.busride.probe(n)));
          throw new Error(`not in the background (background, fullScreenAd, frames: ${now}): ${e.message}\n${said()}`);
        });
      const t0 = await probe(page, 'gameTime');
      await sleep(1000);
      assert.equal(await probe(page, 'gameTime'), t0, 'game time stands still in the background');
      assert.match(await saved(page) ?? '', /^t:busride-settings 1\n[^]*\nend 1\n$/, 'the save is in storage once the page is hidden');
      // Back in front: the app-open ad comes up (and, as full-screen ads do, holds the game).
      await setPageHidden(page, false);
      await page.waitForFunction(() => window.busride.probe('fullScreenAd') === 1, null, { timeout: 10000 })
        .catch((e) => { throw new Error(`no app-open ad on return: ${e.message}\n${said()}`); });
      assert.deepEqual(errors(lines), []);
    } finally {
      await close();
    }
  });

  test('a lost WebGL context in the main menu comes back and the menu is drawn again', async () => {
    const { page, lines, close } = await open(browser, `${base}?ads=nofill`, { profile: PHONE });
    try {
      await page.touchscreen.tap(...Object.values(centre(await controlRect(page, 'TapToContinue'))));
      await controlRect(page, 'play');
      await sleep(1500);
      const before = cells(await pictureOf(page, await page.screenshot()), 6, 4, 3);
      const frames0 = await page.evaluate(() => window.busride.frames);
      await page.evaluate(() => {
        const lose = document.getElementById('game').getContext('webgl2').getExtension('WEBGL_lose_context');
        window.loseContext = lose;
        lose.loseContext();
      });
      await sleep(300);
      await page.evaluate(() => window.loseContext.restoreContext());
      await page.waitForFunction((n) => window.busride.frames > n + 30, frames0);
      await sleep(500);
      const after = cells(await pictureOf(page, await page.screenshot()), 6, 4, 3);
      const near = after.filter((c, i) => c.every((v, k) => Math.abs(v - before[i][k]) <= 24)).length;
      assert.ok(near >= 0.9 * after.length, `${near} of ${after.length} cells as before\n${JSON.stringify(before)}\n${JSON.stringify(after)}`);
      assert.ok(await controlRect(page, 'play', 5000));
      assert.equal((await page.evaluate(() => window.busride.state)), 'running');
      assert.deepEqual(errors(lines), []);
    } finally {
      await close();
    }
  });

  test('saves last a closed browser, and a damaged save is set aside for the defaults', async () => {
    const folder = mkdtempSync(join(tmpdir(), 'busride-profile-'));
    const launch = () => chromium.launchPersistentContext(folder, { executablePath: CHROMIUM, args: CHROMIUM_ARGS, ...PHONE });
    try {
      let context = await launch();
      const first = await open(browser, `${base}?autoplay&level=1&ads=nofill`, { context });
      await first.waitFor(/^autoplay: done after/, 180000);
      await context.close(); // at once: no beforeunload, no pagehide the page could save on

      context = await launch();
      const again = await open(browser, `${base}?ads=nofill`, { context });
      await inScene(again.page, 'Start');
      const kept = await saved(again.page);
      assert.match(kept ?? '', /LevelCompleted=2/);
      assert.ok(cashIn(kept) > 200, kept);

      // "t:" is the page's mark of a text value: the game reads the text "garbage" as its save.
      await again.page.evaluate(() => localStorage.setItem('busride:settings.txt', 't:garbage'));
      await again.page.reload();
      await inScene(again.page, 'Start');
      const aside = await again.page.evaluate(() => Object.keys(localStorage)
        .filter((k) => k.includes('.damaged-')).map((k) => [k, localStorage.getItem(k)]));
      assert.equal(aside.length, 1, JSON.stringify(aside));
      assert.match(aside[0][1], /garbage/);
      await again.page.touchscreen.tap(...Object.values(centre(await controlRect(again.page, 'TapToContinue'))));
      // The main menu writes the new save: the defaults, with nothing of the finished level.
      await again.page.waitForFunction(() => /^t:busride-settings/.test(localStorage.getItem('busride:settings.txt') ?? ''),
        null, { timeout: 10000 });
      const fresh = await saved(again.page);
      assert.doesNotMatch(fresh, /LevelCompleted=[1-9]|garbage/, fresh);
      assert.ok(!/TotalCash=/.test(fresh) || cashIn(fresh) === 200, fresh);
      await context.close();
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  });

  test('installable, kept by its service worker, and playable offline', async () => {
    // Installability is checked only outside incognito: a profile on disk.
    const folder = mkdtempSync(join(tmpdir(), 'busride-install-'));
    const context = await chromium.launchPersistentContext(folder, { executablePath: CHROMIUM, args: CHROMIUM_ARGS, ...PHONE });
    try {
      const { page, lines, close } = await open(browser, `${base}?ads=nofill`, { context });
      await inScene(page, 'Start');
      const state = await page.evaluate(async () => (await navigator.serviceWorker.ready).active?.state);
      assert.equal(state, 'activated');
      const cdp = await context.newCDPSession(page);
      const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);
      const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
      assert.equal(manifest.display, 'fullscreen');
      assert.equal(manifest.orientation, 'landscape');
      for (const icon of manifest.icons) {
        const size = await page.evaluate(async (src) => {
          const b = await createImageBitmap(await (await fetch(src)).blob());
          return `${b.width}x${b.height}`;
        }, icon.src);
        assert.equal(size, icon.sizes, icon.src);
      }
      assert.deepEqual(errors(lines), []);
      await close();

      await context.setOffline(true);
      const offline = await open(browser, `${base}?autoplay&level=1`, { context });
      await offline.waitFor(/^autoplay: done after/, 180000);
      assert.equal(await offline.page.evaluate(() => navigator.onLine), false);
      assert.deepEqual(errors(offline.lines), []);
      await offline.close();
    } finally {
      await context.close();
      rmSync(folder, { recursive: true, force: true });
    }
  });

  test('pictures for the README, in a phone frame', { skip: !SHOTS && 'BUSRIDE_PHONE_SHOTS is not set' }, async () => {
    const profile = { ...PHONE, deviceScaleFactor: 1 };
    const write = async (name, page) => {
      const framed = await inPhoneFrame(browser, await page.screenshot(), profile.viewport);
      await writeFile(join(SHOTS, name), framed);
    };
    const driving = await open(browser, `${base}?level=1&drive&ads=nofill`, { profile });
    try {
      await inScene(driving.page, 'GamePlay');
      const pedal = centre(await controlRect(driving.page, 'RaceBtn'));
      await driving.page.mouse.move(pedal.x, pedal.y);
      await driving.page.mouse.down();
      await sleep(1000);
      await write('phone-driving.png', driving.page);
      await driving.page.mouse.up();
      // The camera button goes round the views; the driver's seat is the one with the look pad.
      for (let i = 0; i < 6 && !(await driving.page.evaluate(() => window.busride.findControl('CockpitLookPad'))); i++) {
        const cam = centre(await controlRect(driving.page, 'CameraBtn'));
        await driving.page.mouse.click(cam.x, cam.y);
        await sleep(600);
      }
      await write('phone-cockpit.png', driving.page);
    } finally {
      await driving.close();
    }
    const menus = await open(browser, `${base}?ads=nofill`, { profile });
    try {
      for (const control of ['TapToContinue', 'play']) {
        const c = centre(await controlRect(menus.page, control));
        await menus.page.mouse.click(c.x, c.y);
      }
      await controlRect(menus.page, 'select');
      await sleep(1000);
      await write('phone-garage.png', menus.page);
    } finally {
      await menus.close();
    }
  });
});
