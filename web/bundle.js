// The asset bundle: every file of the assets folder in one download. Layout (little-endian):
//   8 bytes  magic "BRBUNDLE"
//   u32      format version (1)
//   u32      byte length of the index
//   index    UTF-8 JSON: [{"name": "levels/level1.json", "offset": 0, "size": 1234}, ...]
//   data     the files' bytes; each offset counts from the start of the data
// Names are '/'-separated paths relative to the assets folder.

import { readText, utf8, writeBytes } from './memory.js';

const MAGIC = 'BRBUNDLE';
const VERSION = 1;
const HEADER_BYTES = 16;

/// Whether `name` is a plain relative path: no empty, "." or ".." parts, no backslashes.
export function isBundleName(name) {
  return (
    typeof name === 'string' &&
    name.length > 0 &&
    !name.includes('\\') &&
    name.split('/').every((part) => part !== '' && part !== '.' && part !== '..')
  );
}

/// Packs `files` ([{name, bytes: Uint8Array}]) into one bundle, in name order.
export function packBundle(files) {
  const sorted = [...files].sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
  const index = [];
  let offset = 0;
  for (const { name, bytes } of sorted) {
    if (!isBundleName(name)) throw new Error(`bundle: "${name}" is not a relative path`);
    if (index.length && index[index.length - 1].name === name) throw new Error(`bundle: "${name}" twice`);
    index.push({ name, offset, size: bytes.length });
    offset += bytes.length;
  }
  const indexBytes = utf8(JSON.stringify(index));
  const out = new Uint8Array(HEADER_BYTES + indexBytes.length + offset);
  out.set(utf8(MAGIC), 0);
  const view = new DataView(out.buffer);
  view.setUint32(8, VERSION, true);
  view.setUint32(12, indexBytes.length, true);
  out.set(indexBytes, HEADER_BYTES);
  const dataStart = HEADER_BYTES + indexBytes.length;
  sorted.forEach(({ bytes }, i) => out.set(bytes, dataStart + index[i].offset));
  return out;
}

/// The files of a packed bundle, read from `data` (an ArrayBuffer or Uint8Array).
export class Bundle {
  constructor(data) {
    const bytes = data instanceof Uint8Array ? data : new Uint8Array(data);
    if (bytes.length < HEADER_BYTES || new TextDecoder().decode(bytes.subarray(0, 8)) !== MAGIC) {
      throw new Error('bundle: not an asset bundle (no BRBUNDLE header)');
    }
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const version = view.getUint32(8, true);
    if (version !== VERSION) throw new Error(`bundle: format version ${version}, expected ${VERSION}`);
    const indexLength = view.getUint32(12, true);
    const dataStart = HEADER_BYTES + indexLength;
    if (dataStart > bytes.length) throw new Error('bundle: the index runs past the end');
    let index;
    try {
      index = JSON.parse(new TextDecoder().decode(bytes.subarray(HEADER_BYTES, dataStart)));
    } catch (e) {
      throw new Error(`bundle: the index is not JSON (${e.message})`);
    }
    if (!Array.isArray(index)) throw new Error('bundle: the index is not a list');
    this.files = new Map();
    for (const entry of index) {
      const { name, offset, size } = entry ?? {};
      if (!isBundleName(name)) throw new Error(`bundle: bad file name ${JSON.stringify(name)}`);
      if (!Number.isInteger(offset) || !Number.isInteger(size) || offset < 0 || size < 0 ||
          dataStart + offset + size > bytes.length) {
        throw new Error(`bundle: "${name}" lies outside the bundle`);
      }
      this.files.set(name, bytes.subarray(dataStart + offset, dataStart + offset + size));
    }
  }

  /// The bytes of file `name` (a view, not a copy), or undefined.
  file(name) {
    return this.files.get(name);
  }

  /// The sorted names of the files directly in `folder` ("" for the top), without the folder.
  list(folder) {
    const prefix = folder.replace(/\/+$/, '');
    const start = prefix ? `${prefix}/` : '';
    const names = [];
    for (const name of this.files.keys()) {
      if (!name.startsWith(start)) continue;
      const rest = name.slice(start.length);
      if (!rest.includes('/')) names.push(rest);
    }
    return names.sort();
  }
}

/// The br_asset_* imports on the bundle `getBundle()` returns and the module's memory.
export function makeAssetImports(getBundle, getMemory) {
  const file = (ptr, len) => getBundle()?.file(readText(getMemory(), ptr, len));
  return {
    br_asset_size: (ptr, len) => file(ptr, len)?.length ?? -1,
    br_asset_read: (ptr, len, dst) => {
      const bytes = file(ptr, len);
      return bytes ? writeBytes(getMemory(), bytes, dst) : -1;
    },
    br_asset_list: (ptr, len, dst, cap) => {
      const list = utf8((getBundle()?.list(readText(getMemory(), ptr, len)) ?? []).join('\n'));
      writeBytes(getMemory(), list, dst, cap);
      return list.length;
    },
  };
}
