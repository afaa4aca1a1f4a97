// The save on the browser's local storage: one localStorage item per key, written with a single
// setItem, so a closed tab leaves the old value or the new one, never half of one. Values are
// bytes; local storage keeps text, so they are stored as "t:" and the text when they are valid
// UTF-8 (the usual case: the save is JSON), else as "b:" and base64.

import { readBytes, readText, utf8, writeBytes } from './memory.js';

const KEY_PREFIX = 'busride:';
const STORE_OK = 0;
const STORE_QUOTA = 1;
const STORE_REFUSED = 2;

const strictUtf8 = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true });

/// `bytes` as a string local storage keeps exactly.
export function encodeValue(bytes) {
  try {
    return `t:${strictUtf8.decode(bytes)}`;
  } catch {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    }
    return `b:${btoa(binary)}`;
  }
}

/// The bytes of a string made by encodeValue. A value it did not make (written by hand, by an
/// old build, or damaged) is handed over as its text, so the game sees a damaged save and sets it
/// aside rather than writing over it as if there were none.
export function decodeValue(text) {
  if (text.startsWith('t:')) return utf8(text.slice(2));
  if (text.startsWith('b:')) {
    try {
      return Uint8Array.from(atob(text.slice(2)), (c) => c.charCodeAt(0));
    } catch {
      // Not base64 after all: its text, as for any other value.
    }
  }
  return utf8(text);
}

/// Whether `error` says the storage is full (browsers name and number it differently).
function isQuotaError(error) {
  return (
    error?.name === 'QuotaExceededError' ||
    error?.name === 'NS_ERROR_DOM_QUOTA_REACHED' ||
    error?.code === 22 ||
    error?.code === 1014
  );
}

/// The br_store_* imports on the storage `getStorage()` returns (it may throw: a browser that
/// refuses storage does so on access) and the module's memory.
export function makeStorageImports(getMemory, getStorage = () => globalThis.localStorage) {
  let lastError = utf8('');

  const keyOf = (ptr, len) => KEY_PREFIX + readText(getMemory(), ptr, len);
  const storage = () => {
    const s = getStorage();
    if (!s) throw new DOMException('this browser keeps no local storage', 'SecurityError');
    return s;
  };
  const read = (key) => {
    try {
      const text = storage().getItem(key);
      return text === null ? null : decodeValue(text);
    } catch {
      return null;
    }
  };

  return {
    br_store_size: (ptr, len) => read(keyOf(ptr, len))?.length ?? -1,
    br_store_read: (ptr, len, dst) => {
      const bytes = read(keyOf(ptr, len));
      return bytes ? writeBytes(getMemory(), bytes, dst) : -1;
    },
    br_store_write: (ptr, len, bytesPtr, bytesLen) => {
      const key = keyOf(ptr, len);
      const value = encodeValue(readBytes(getMemory(), bytesPtr, bytesLen));
      try {
        storage().setItem(key, value);
        return STORE_OK;
      } catch (e) {
        const quota = isQuotaError(e);
        lastError = utf8(`${quota ? 'storage full' : 'storage refused'}: ${e?.name ?? 'Error'}: ${e?.message ?? e}`);
        return quota ? STORE_QUOTA : STORE_REFUSED;
      }
    },
    br_store_remove: (ptr, len) => {
      try {
        storage().removeItem(keyOf(ptr, len));
      } catch {
        // Nothing is stored where storage is refused.
      }
    },
    br_store_error: (dst, cap) => {
      writeBytes(getMemory(), lastError, dst, cap);
      return lastError.length;
    },
  };
}
