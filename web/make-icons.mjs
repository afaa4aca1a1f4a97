// The app's icons for the page's manifest, drawn by the game's own art code: instantiates
// busride.wasm in Node with every import a no-op returning 0 (but the one below), asks br_app_icon(size) for each size and writes
// the pixels as PNG files.
//   node web/make-icons.mjs SITE_FOLDER        writes SITE_FOLDER/icon-192.png and icon-512.png
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { deflateSync } from 'node:zlib';

/// The icon sizes the manifest lists.
export const ICON_SIZES = [192, 512];

const PNG_SIGNATURE = Uint8Array.of(0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a);
const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

/// The CRC-32 a PNG chunk ends with.
export function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = CRC_TABLE[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

function chunk(type, data) {
  const out = Buffer.alloc(12 + data.length);
  out.writeUInt32BE(data.length, 0);
  out.write(type, 4, 'latin1');
  Buffer.from(data).copy(out, 8);
  out.writeUInt32BE(crc32(out.subarray(4, 8 + data.length)), 8 + data.length);
  return out;
}

/// A PNG of `width` × `height` RGBA pixels (8 bits a channel, rows top to bottom, unfiltered).
export function encodePng(width, height, rgba) {
  if (rgba.length !== width * height * 4) throw new Error(`${rgba.length} bytes are not ${width}×${height} RGBA pixels`);
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8); // 8 bits, RGBA, deflate, no filtering beyond "none", no interlace
  const stride = width * 4;
  const rows = Buffer.alloc((stride + 1) * height);
  for (let y = 0; y < height; y++) rows.set(rgba.subarray(y * stride, (y + 1) * stride), y * (stride + 1) + 1);
  return Buffer.concat([
    PNG_SIGNATURE,
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level: 9 })),
    chunk('IEND', new Uint8Array(0)),
  ]);
}

// WASI's start-up asks for preopened folders by number until one is not there: "none" (EBADF)
// ends the search, where 0 (success) would go on for ever.
const WASI_EBADF = 8;
const ANSWERS = { wasi_snapshot_preview1: { fd_prestat_get: WASI_EBADF } };

/// A function `size` → the size² RGBA pixels of the app's icon, from the module `wasmBytes`.
export async function iconDrawer(wasmBytes) {
  const module = await WebAssembly.compile(wasmBytes);
  const imports = {};
  for (const { module: from, name, kind } of WebAssembly.Module.imports(module)) {
    if (kind !== 'function') throw new Error(`busride.wasm imports a ${kind} (${from}.${name}); only functions are stubbed`);
    const answer = ANSWERS[from]?.[name] ?? 0;
    (imports[from] ??= {})[name] = () => answer;
  }
  const { exports } = await WebAssembly.instantiate(module, imports);
  exports._initialize?.();
  return (size) => {
    const ptr = exports.br_app_icon(size);
    if (!ptr) throw new Error(`br_app_icon(${size}) drew nothing`);
    return new Uint8Array(exports.memory.buffer, ptr, size * size * 4).slice();
  };
}

async function main([site]) {
  if (!site) throw new Error('usage: node web/make-icons.mjs SITE_FOLDER');
  const draw = await iconDrawer(readFileSync(join(site, 'busride.wasm')));
  for (const size of ICON_SIZES) writeFileSync(join(site, `icon-${size}.png`), encodePng(size, size, draw(size)));
}

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  main(process.argv.slice(2)).catch((e) => {
    console.error(`make-icons: ${e.message}`);
    process.exit(1);
  });
}
