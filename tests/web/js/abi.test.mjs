// The page against the module's boundary as the C++ side declares it: every call the module
// imports is offered, every export the page calls is one the boundary names.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { makeGlImports } from '../../../web/gl.js';
import { makeAssetImports } from '../../../web/bundle.js';
import { makeStorageImports } from '../../../web/storage.js';
import { audioImports } from '../../../web/audio.js';

const root = fileURLToPath(new URL('../../../', import.meta.url));
const read = (path) => readFile(join(root, path), 'utf8');
const unique = (items) => [...new Set(items)].sort();

test('every GL function the module may import is an import of gl.js', async () => {
  // The one list of GL calls the module links against: a call missing there fails its link.
  const listed = (await read('src/backends/web/gl-imports.txt')).split('\n').map((l) => l.trim()).filter(Boolean);
  assert.ok(listed.length > 40, `${listed.length} GL calls listed`);
  const { imports } = makeGlImports(() => null, () => null, () => 0);
  assert.deepEqual(listed.filter((name) => typeof imports[name] !== 'function'), []);
});

test('every busride import the boundary declares is offered by the page', async () => {
  const abi = await read('src/backends/web/WebAbi.h');
  const declared = unique([...abi.matchAll(/^BR_IMPORT\((br_[a-z_]+)\)/gm)].map((m) => m[1]));
  assert.ok(declared.length > 10, `${declared.length} imports found`);
  const main = await read('web/main.js');
  const offered = new Set([
    ...Object.keys(makeAssetImports(() => null, () => null)),
    ...Object.keys(makeStorageImports(() => null, () => null)),
    ...Object.keys(audioImports(() => null)),
    ...[...main.matchAll(/^\s+(br_[a-z_]+):/gm)].map((m) => m[1]),
  ]);
  assert.deepEqual(declared.filter((name) => !offered.has(name)), []);
});

test('the page calls only exports the boundary names, and the stand-in module has them all', async () => {
  const abi = await read('src/backends/web/WebAbi.h');
  const exportsPart = abi.slice(abi.indexOf('// Exports'));
  const named = unique([...exportsPart.matchAll(/\b(br_[a-z_]+)\(/g)].map((m) => m[1]));
  assert.ok(named.includes('br_frame') && named.includes('br_context_restored'), named.join(' '));
  const main = await read('web/main.js');
  // The icons are drawn at build time by make-icons.mjs, which calls the module directly.
  const icons = await read('web/make-icons.mjs');
  const called = unique([
    ...[...main.matchAll(/\bcall(?:WithBytes)?\('(br_[a-z_]+)'/g)].map((m) => m[1]),
    ...[...icons.matchAll(/\bexports\.(br_[a-z_]+)\(/g)].map((m) => m[1]),
  ]);
  assert.deepEqual(called.filter((name) => !named.includes(name)), []);
  assert.deepEqual(named.filter((name) => !called.includes(name)), [], 'exports the page never calls');
  const smoke = await read('web/smoke/smoke.c');
  const exported = unique([...smoke.matchAll(/BR_EXPORT\((br_[a-z_]+)\)/g)].map((m) => m[1]));
  assert.deepEqual(exported, named);
});
