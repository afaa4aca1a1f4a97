import { test } from 'node:test';
import assert from 'node:assert/strict';
import { inflateSync } from 'node:zlib';
import { crc32, encodePng } from '../../../web/make-icons.mjs';

/// The chunks of a PNG file, each checked against its CRC.
function chunks(png) {
  assert.deepEqual([...png.subarray(0, 8)], [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  const out = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    const type = png.toString('latin1', at + 4, at + 8);
    const data = png.subarray(at + 8, at + 8 + length);
    assert.equal(png.readUInt32BE(at + 8 + length), crc32(png.subarray(at + 4, at + 8 + length)), `${type}'s CRC`);
    out.push({ type, data });
    at += 12 + length;
  }
  return out;
}

test('CRC-32 as PNG and zip files use it', () => {
  assert.equal(crc32(new Uint8Array(0)), 0);
  assert.equal(crc32(new TextEncoder().encode('123456789')), 0xcbf43926);
  assert.equal(crc32(new TextEncoder().encode('IEND')), 0xae426082);
});

test('an RGBA picture comes back whole from its PNG', () => {
  for (const [width, height] of [[1, 1], [3, 2], [17, 5], [192, 192]]) {
    const rgba = Uint8Array.from({ length: width * height * 4 }, (_, i) => (i * 37 + (i >> 7)) & 0xff);
    const parts = chunks(encodePng(width, height, rgba));
    assert.deepEqual(parts.map((c) => c.type), ['IHDR', 'IDAT', 'IEND']);
    const header = parts[0].data;
    assert.deepEqual([header.readUInt32BE(0), header.readUInt32BE(4), ...header.subarray(8)], [width, height, 8, 6, 0, 0, 0]);
    const rows = inflateSync(parts[1].data);
    assert.equal(rows.length, (width * 4 + 1) * height);
    const back = new Uint8Array(width * height * 4);
    for (let y = 0; y < height; y++) {
      assert.equal(rows[y * (width * 4 + 1)], 0, `row ${y} is unfiltered`);
      back.set(rows.subarray(y * (width * 4 + 1) + 1, (y + 1) * (width * 4 + 1)), y * width * 4);
    }
    assert.deepEqual(back, rgba, `${width}×${height}`);
  }
});

test('pixels that do not fill the picture are refused', () => {
  assert.throws(() => encodePng(2, 2, new Uint8Array(15)), /15 bytes are not 2×2/);
});
