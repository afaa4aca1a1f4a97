// Frame times of the game in the browser as a phone shows it (915×412 CSS px at 2.625, touch,
// the page's default pixel cap of 2): level 9 at the wheel with the pedal held for ~10 s.
// Prints the median and p99 frame time, the first frame's time from the navigation, the page's
// JS heap and the module's memory. Needs build-web/ (scripts/web.sh --build-only), /usr/bin/chromium
// and `npm ci` in tests/web/browser/.
//   node bench/web/phone-bench.mjs [SECONDS] [QUERY]
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';
import { serve } from '../../web/serve.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const { chromium } = createRequire(join(root, 'tests', 'web', 'browser', 'package.json'))('playwright-core');
const seconds = Number(process.argv[2] ?? 10);
const query = process.argv[3] ?? '?level=9&drive&ads=nofill';
const PHONE = { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true };

const quantile = (sorted, q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
const mib = (bytes) => `${(bytes / 1048576).toFixed(1)} MiB`;

const server = await serve(process.env.BUSRIDE_SITE ?? join(root, 'build-web'), 0);
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
  args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
});
try {
  const context = await browser.newContext(PHONE);
  const page = await context.newPage();
  await page.goto(`http://127.0.0.1:${server.address().port}/${query}`);
  await page.waitForFunction(() => window.busride.sceneName?.() === 'GamePlay', null, { timeout: 120000, polling: 100 });
  const cdp = await context.newCDPSession(page);
  const pedal = await page.waitForFunction(() => window.busride.findControl('RaceBtn'), null, { timeout: 60000 })
    .then((h) => h.jsonValue());
  const finger = { id: 1, x: pedal.x + pedal.width / 2, y: pedal.y + pedal.height / 2 };
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [finger] });
  // The gaps between animation frames: the game's frame and the browser's drawing of it.
  const gaps = await page.evaluate((ms) => new Promise((done) => {
    const out = [];
    let last = null;
    const start = performance.now();
    const tick = (now) => {
      if (last !== null) out.push(now - last);
      last = now;
      if (now - start < ms) requestAnimationFrame(tick);
      else done(out);
    };
    requestAnimationFrame(tick);
  }), seconds * 1000);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await cdp.send('Performance.enable');
  const { metrics } = await cdp.send('Performance.getMetrics');
  const heap = metrics.find((m) => m.name === 'JSHeapUsedSize')?.value ?? NaN;
  const { firstFrameMs, wasm, speed, canvas } = await page.evaluate(() => ({
    firstFrameMs: window.busride.firstFrameMs,
    wasm: window.busride.memoryBytes(),
    speed: window.busride.probe('speedKmh'),
    canvas: `${document.getElementById('game').width}×${document.getElementById('game').height}`,
  }));
  const sorted = [...gaps].sort((a, b) => a - b);
  console.log(`phone-bench: ${query} for ${seconds} s, canvas ${canvas} px, ${gaps.length} frames, ${speed.toFixed(0)} km/h at the end`);
  console.log(`frame time: median ${quantile(sorted, 0.5).toFixed(1)} ms, p99 ${quantile(sorted, 0.99).toFixed(1)} ms`);
  console.log(`first frame: ${firstFrameMs.toFixed(0)} ms after the navigation`);
  console.log(`memory: JS heap ${mib(heap)}, the module's ${mib(wasm)}`);
} finally {
  await browser.close();
  server.close();
}
