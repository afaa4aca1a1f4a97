import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdir, mkdtemp, readFile, rm, symlink, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { fileURLToPath } from 'node:url';
import { Bundle, isBundleName, makeAssetImports, packBundle } from '../../../web/bundle.js';

const text = (s) => new TextEncoder().encode(s);
const packer = fileURLToPath(new URL('../../../web/pack-assets.mjs', import.meta.url));

const FILES = [
  { name: 'levels/level1.json', bytes: text('{"stops": 3}') },
  { name: 'levels/level2.json', bytes: text('{}') },
  { name: 'levels/deep/x.bin', bytes: Uint8Array.from({ length: 300 }, (_, i) => i & 255) },
  { name: 'empty.txt', bytes: new Uint8Array(0) },
  { name: 'fonts/Straße ☃.ttf', bytes: text('font') },
  { name: 'buses.json', bytes: text('[1, 2]') },
];

describe('bundle', () => {
  test('every file comes back byte for byte', () => {
    const bundle = new Bundle(packBundle(FILES));
    assert.equal(bundle.files.size, FILES.length);
    for (const { name, bytes } of FILES) assert.deepEqual(bundle.file(name), bytes, name);
    assert.equal(bundle.file('levels'), undefined);
    assert.equal(bundle.file('absent.json'), undefined);
  });

  test('the same files pack to the same bytes in any order', () => {
    assert.deepEqual(packBundle(FILES), packBundle([...FILES].reverse()));
  });

  test('lists the files directly in a folder', () => {
    const bundle = new Bundle(packBundle(FILES));
    const cases = [
      ['', ['buses.json', 'empty.txt']],
      ['levels', ['level1.json', 'level2.json']],
      ['levels/', ['level1.json', 'level2.json']],
      ['levels/deep', ['x.bin']],
      ['fonts', ['Straße ☃.ttf']],
      ['lev', []],
      ['absent', []],
    ];
    for (const [folder, names] of cases) assert.deepEqual(bundle.list(folder), names, `"${folder}"`);
  });

  test('refuses names that are not plain relative paths', () => {
    for (const name of ['', '/abs', 'a//b', '../up', 'a/../b', './a', 'a/', 'back\\slash']) {
      assert.equal(isBundleName(name), false, name);
      assert.throws(() => packBundle([{ name, bytes: text('x') }]), /not a relative path/, name);
    }
    assert.throws(() => packBundle([FILES[0], FILES[0]]), /twice/);
  });

  test('refuses a damaged bundle with a reason', () => {
    const good = packBundle(FILES);
    const indexLength = new DataView(good.buffer).getUint32(12, true);
    const withIndex = (index) => {
      const json = text(JSON.stringify(index));
      const out = new Uint8Array(16 + json.length + 4);
      out.set(good.subarray(0, 12));
      new DataView(out.buffer).setUint32(12, json.length, true);
      out.set(json, 16);
      return out;
    };
    const patched = (at, value) => {
      const copy = good.slice();
      new DataView(copy.buffer).setUint32(at, value, true);
      return copy;
    };
    const cases = [
      [text('not a bundle at all'), /not an asset bundle/],
      [good.subarray(0, 10), /not an asset bundle/],
      [patched(8, 2), /format version 2/],
      [patched(12, good.length), /index runs past the end/],
      [good.subarray(0, 16 + indexLength - 1), /index runs past the end/],
      [patched(12, indexLength - 1), /index is not JSON/],
      [withIndex({ name: 'a' }), /not a list/],
      [withIndex([{ name: 'a', offset: 0, size: 5 }]), /"a" lies outside/],
      [withIndex([{ name: 'a', offset: -1, size: 1 }]), /"a" lies outside/],
      [withIndex([{ name: 'a', offset: 0.5, size: 1 }]), /"a" lies outside/],
      [withIndex([{ name: '../a', offset: 0, size: 1 }]), /bad file name/],
      [withIndex([null]), /bad file name/],
    ];
    for (const [bytes, error] of cases) assert.throws(() => new Bundle(bytes), error);
    assert.doesNotThrow(() => new Bundle(withIndex([{ name: 'a', offset: 0, size: 4 }])));
  });
});

describe('br_asset_* imports', () => {
  const memory = new WebAssembly.Memory({ initial: 1 });
  const bundle = new Bundle(packBundle(FILES));
  const assets = makeAssetImports(() => bundle, () => memory);
  const put = (at, s) => {
    const bytes = text(s);
    new Uint8Array(memory.buffer).set(bytes, at);
    return [at, bytes.length];
  };
  const read = (at, len) => new TextDecoder().decode(new Uint8Array(memory.buffer, at, len));

  test('size and read a file by its path, -1 when absent', () => {
    assert.equal(assets.br_asset_size(...put(0, 'levels/level1.json')), 12);
    assert.equal(assets.br_asset_read(...put(0, 'levels/level1.json'), 1000), 12);
    assert.equal(read(1000, 12), '{"stops": 3}');
    assert.equal(assets.br_asset_size(...put(0, 'levels/none.json')), -1);
    assert.equal(assets.br_asset_read(...put(0, 'levels/none.json'), 1000), -1);
    assert.equal(assets.br_asset_size(...put(0, 'empty.txt')), 0);
  });

  test('a list longer than the buffer fills it and tells the length it needs', () => {
    new Uint8Array(memory.buffer).fill(0xee, 2000, 2100);
    const whole = 'level1.json\nlevel2.json';
    assert.equal(assets.br_asset_list(...put(0, 'levels'), 2000, 5), whole.length);
    assert.equal(read(2000, 5), 'level');
    assert.equal(new Uint8Array(memory.buffer)[2005], 0xee, 'nothing past the buffer');
    assert.equal(assets.br_asset_list(...put(0, 'levels'), 2000, 100), whole.length);
    assert.equal(read(2000, whole.length), whole);
    assert.equal(assets.br_asset_list(...put(0, 'absent'), 2000, 100), 0);
  });

  test('reads after the memory grew', () => {
    memory.grow(1);
    assert.equal(assets.br_asset_read(...put(70000, 'buses.json'), 70100), 6);
    assert.equal(read(70100, 6), '[1, 2]');
  });
});

describe('pack-assets.mjs', () => {
  test('packs a folder and the extra files under their names', async () => {
    const dir = await mkdtemp(join(tmpdir(), 'busride-pack-'));
    try {
      await mkdir(join(dir, 'assets', 'levels'), { recursive: true });
      await writeFile(join(dir, 'assets', 'levels', 'level1.json'), '{"a": 1}');
      await writeFile(join(dir, 'assets', 'top.txt'), 'top');
      await writeFile(join(dir, 'font.ttf'), 'glyphs');
      await symlink(join(dir, 'font.ttf'), join(dir, 'assets', 'linked.ttf'));
      const out = join(dir, 'out.bundle');
      await promisify(execFile)(process.execPath, [packer, join(dir, 'assets'), out, `fonts/Bold.ttf=${join(dir, 'font.ttf')}`]);
      const bundle = new Bundle(await readFile(out));
      assert.deepEqual([...bundle.files.keys()], ['fonts/Bold.ttf', 'levels/level1.json', 'linked.ttf', 'top.txt']);
      assert.equal(new TextDecoder().decode(bundle.file('levels/level1.json')), '{"a": 1}');
      assert.equal(new TextDecoder().decode(bundle.file('fonts/Bold.ttf')), 'glyphs');
      assert.equal(new TextDecoder().decode(bundle.file('linked.ttf')), 'glyphs');
    } finally {
      await rm(dir, { recursive: true, force: true });
    }
  });

  test('fails with a message on a bad extra', async () => {
    const result = await promisify(execFile)(process.execPath, [packer, '.', '/dev/null', 'no-equals']).catch((e) => e);
    assert.equal(result.code, 2);
    assert.match(result.stderr, /"no-equals" is not NAME=PATH/);
  });
});
