// The browser build's save and assets end to end: tests/web/BrowserStorageProbe.cpp, built for
// wasm32-wasi, reads and writes through BrowserStorage's br_store_* and br_asset_* imports into
// web/storage.js and web/bundle.js, on a stand-in local storage and a bundle of the shipped assets.
// ctest runs it with BUSRIDE_BROWSER_STORAGE_PROBE set to the built probe; without it the test skips.
import assert from 'node:assert/strict';
import { closeSync, mkdtempSync, openSync, readFileSync, rmSync } from 'node:fs';
import { readdir, readFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, relative } from 'node:path';
import process from 'node:process';
import { describe, test } from 'node:test';
import { WASI } from 'node:wasi';

import { Bundle, makeAssetImports, packBundle } from '../../../web/bundle.js';
import { makeStorageImports } from '../../../web/storage.js';

process.removeAllListeners('warning');
const probe = process.env.BUSRIDE_BROWSER_STORAGE_PROBE;
const assets = process.env.BUSRIDE_ASSETS;

class FakeStorage {
  constructor() {
    this.items = new Map();
    this.failWith = null;
  }
  getItem(key) { return this.items.has(key) ? this.items.get(key) : null; }
  setItem(key, value) {
    if (this.failWith) throw this.failWith;
    this.items.set(key, String(value));
  }
  removeItem(key) { this.items.delete(key); }
}

async function bundleOf(dir) {
  const files = [];
  for (const e of await readdir(dir, { recursive: true, withFileTypes: true })) {
    if (!e.isFile()) continue;
    const path = join(e.parentPath ?? e.path, e.name);
    files.push({ name: relative(dir, path), bytes: new Uint8Array(await readFile(path)) });
  }
  return new Bundle(packBundle(files));
}

/// Runs the probe with `args` on `storage` and `bundle`; its stdout lines.
async function run(args, storage, bundle) {
  const module = await WebAssembly.compile(await readFile(probe));
  const dir = mkdtempSync(join(tmpdir(), 'busride-probe-'));
  const out = openSync(join(dir, 'stdout'), 'w+');
  let instance = null;
  const getMemory = () => instance.exports.memory;
  const wasi = new WASI({ version: 'preview1', args: ['probe', ...args], env: {}, returnOnExit: true, stdout: out });
  const busride = { ...makeAssetImports(() => bundle, getMemory), ...makeStorageImports(getMemory, () => storage) };
  instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.wasiImport, busride });
  try {
    assert.equal(wasi.start(instance), 0);
  } finally {
    closeSync(out);
  }
  const lines = readFileSync(join(dir, 'stdout'), 'utf8').split('\n').filter(Boolean);
  rmSync(dir, { recursive: true, force: true });
  return lines;
}

describe('the browser build\'s save and assets', { skip: !(probe && assets) && 'BUSRIDE_BROWSER_STORAGE_PROBE not set' }, () => {
  test('a save is written whole, read back, and a damaged one is set aside', async () => {
    const storage = new FakeStorage();
    const bundle = await bundleOf(assets);
    assert.deepEqual(await run(['save'], storage, bundle), ['loaded 0 TotalCash=-1', 'saved 1']);
    assert.match(storage.getItem('busride:settings.txt'), /^t:busride-settings 1\n(.*\n)*TotalCash=700\n/);
    assert.deepEqual(await run(['save'], storage, bundle), ['loaded 2 TotalCash=700', 'saved 1']);
    assert.match(storage.getItem('busride:settings.txt'), /TotalCash=1200\n/);

    storage.setItem('busride:settings.txt', 'garbage');
    assert.deepEqual(await run(['save'], storage, bundle), ['loaded 0 TotalCash=-1', 'saved 1']);
    assert.equal(storage.getItem('busride:settings.txt.damaged-1'), 't:garbage', 'kept for the player');
    assert.match(storage.getItem('busride:settings.txt'), /TotalCash=700\n/, 'a fresh start');
  });

  test('a full storage fails the save with the browser\'s reason and keeps the old value', async () => {
    const storage = new FakeStorage();
    const bundle = await bundleOf(assets);
    await run(['save'], storage, bundle);
    const before = storage.getItem('busride:settings.txt');
    storage.failWith = Object.assign(new Error('the quota has been exceeded'), { name: 'QuotaExceededError' });
    const [, saved] = await run(['save'], storage, bundle);
    assert.match(saved, /^saved 0 .+/);
    assert.equal(storage.getItem('busride:settings.txt'), before);
  });

  test('the assets are the bundle\'s files, and nothing outside them is read', async () => {
    const bundle = await bundleOf(assets);
    const level1 = (await readFile(join(assets, 'levels', 'level01.json'))).length;
    const levels = (await readdir(join(assets, 'levels'))).length;
    assert.deepEqual(await run(['assets'], new FakeStorage(), bundle),
      [`level1 1 ${level1}`, 'missing 1', `levels ${levels}`, 'outside 1']);
  });
});
