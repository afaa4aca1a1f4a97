// The browser build's figures beside the desktop's, on this machine, in one run:
//   node bench/web/web-bench.mjs [FRAMES]
// Needs build-web/ (scripts/web.sh --build-only), build/src/busride (scripts/test.sh), Debian's
// chromium and `npm ci` in tests/web/browser. Prints:
// - download: busride.wasm and busride.bundle, raw and gzip -9;
// - start: navigation to the first drawn frame in headless Chromium (best of 3);
// - frame: level 9 driven by itself (--cruise) at 1280x720 for FRAMES frames (default 600), the
//   browser's median frame time and processor time per frame (every Chromium process: the page,
//   its GPU process drawing with SwiftShader) next to the desktop build offscreen (llvmpipe).
// The browser paces frames to the display (60 Hz at most); the desktop's --bench does not, so
// processor time per frame is the figure to compare.
import { execFileSync, spawnSync } from 'node:child_process';
import { readFileSync, readdirSync, mkdtempSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';
import { createRequire } from 'node:module';
import { serve } from '../../web/serve.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const require = createRequire(join(root, 'tests', 'web', 'browser', 'package.json'));
const { chromium } = require('playwright-core');
const frames = Number(process.argv[2] ?? 600);
const site = join(root, 'build-web');
const query = `?level=9&cruise&frames=${frames}&ads=nofill`;

function sizes() {
  for (const name of ['busride.wasm', 'busride.bundle']) {
    const bytes = readFileSync(join(site, name));
    const gz = gzipSync(bytes, { level: 9 }).length;
    console.log(`download: ${name} ${(bytes.length / 1e6).toFixed(2)} MB raw, ${(gz / 1e6).toFixed(2)} MB gzip`);
  }
}

// Processor seconds used so far by `pid` and every process below it.
function treeCpuSeconds(pid) {
  const tick = Number(execFileSync('getconf', ['CLK_TCK']).toString());
  const children = new Map();
  const cpu = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'latin1');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      const parent = Number(fields[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
      cpu.set(Number(entry), (Number(fields[11]) + Number(fields[12])) / tick);
    } catch {
      // A process that ended while being read.
    }
  }
  let total = 0;
  const walk = (p) => {
    total += cpu.get(p) ?? 0;
    for (const c of children.get(p) ?? []) walk(c);
  };
  walk(pid);
  return total;
}

async function browserFigures() {
  const server = await serve(site, 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium', args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'],
  });
  // Chromium runs as this process's child: the tree is the browser and this small driver.
  const pid = process.pid;
  try {
    const starts = [];
    for (let i = 0; i < 3; ++i) {
      const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
      await page.goto(`${base}?ads=nofill`);
      await page.waitForFunction(() => window.busride.frames > 0, null, { polling: 'raf', timeout: 60000 });
      starts.push(await page.evaluate(() => performance.now()));
      await page.close();
    }
    console.log(`start: navigation to the first frame ${(Math.min(...starts) / 1000).toFixed(2)} s (best of 3; ${starts.map((s) => (s / 1000).toFixed(2)).join(', ')})`);

    const page = await browser.newPage({ viewport: { width: 1280, height: 720 } });
    await page.addInitScript(() => {
      window.frameTimes = [];
      let last = 0;
      const tick = (t) => {
        if (last) window.frameTimes.push(t - last);
        last = t;
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    await page.goto(`${base}${query}`);
    await page.waitForFunction(() => window.busride.frames > 30, null, { timeout: 60000 });
    const cpu0 = treeCpuSeconds(pid);
    const f0 = await page.evaluate(() => window.busride.frames);
    const skip = await page.evaluate(() => window.frameTimes.length);
    await page.waitForFunction(() => window.busride.state !== 'running', null, { timeout: 600000, polling: 500 });
    const cpu1 = treeCpuSeconds(pid);
    const f1 = await page.evaluate(() => window.busride.frames);
    const times = (await page.evaluate(() => window.frameTimes)).slice(skip).sort((a, b) => a - b);
    const pct = (p) => times[Math.min(times.length - 1, Math.floor((p / 100) * times.length))];
    console.log(`frame (browser, 1280x720, SwiftShader WebGL2): median ${pct(50).toFixed(2)} ms | p99 ${pct(99).toFixed(2)} ms | processor time per frame ${(((cpu1 - cpu0) * 1000) / Math.max(1, f1 - f0)).toFixed(2)} ms over ${f1 - f0} frames`);
  } finally {
    await browser.close();
    server.close();
  }
}

function desktopFigures() {
  const data = mkdtempSync(join(tmpdir(), 'busride-bench-'));
  const run = spawnSync(join(root, 'build', 'src', 'busride'),
    ['--level', '9', '--cruise', '--frames', String(frames), '--bench', '--size', '1280x720', '--ads', 'nofill', '--data-dir', data],
    { env: { ...process.env, SDL_VIDEODRIVER: process.env.SDL_VIDEODRIVER ?? 'offscreen', SDL_AUDIODRIVER: 'dummy' } });
  const out = run.stdout.toString();
  const median = out.match(/median ([\d.]+) ms/)?.[1];
  const p99 = out.match(/p99 ([\d.]+) ms/)?.[1];
  const cpu = out.match(/processor time per frame \(all threads\): ([\d.]+) ms/)?.[1];
  console.log(`frame (desktop, 1280x720, offscreen): median ${median} ms | p99 ${p99} ms | processor time per frame ${cpu} ms (uncapped)`);
}

sizes();
await browserFigures();
desktopFigures();
