// Reading and writing the module's memory for the br_* imports. Views are made afresh per call:
// a grown memory detaches the old buffer.

const decoder = new TextDecoder();
const encoder = new TextEncoder();

/// The UTF-8 text of `len` bytes at `ptr`.
export function readText(memory, ptr, len) {
  return decoder.decode(new Uint8Array(memory.buffer, ptr, len));
}

/// A copy of `len` bytes at `ptr`.
export function readBytes(memory, ptr, len) {
  return new Uint8Array(memory.buffer, ptr, len).slice();
}

/// Copies `bytes` to `dst`, at most `cap` of them (all when `cap` is omitted); returns how many.
export function writeBytes(memory, bytes, dst, cap = bytes.length) {
  const n = Math.min(bytes.length, Math.max(0, cap));
  new Uint8Array(memory.buffer, dst, n).set(bytes.subarray(0, n));
  return n;
}

/// `text` as UTF-8 bytes.
export function utf8(text) {
  return encoder.encode(text);
}
