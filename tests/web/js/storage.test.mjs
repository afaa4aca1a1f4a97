import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { decodeValue, encodeValue, makeStorageImports } from '../../../web/storage.js';

const text = (s) => new TextEncoder().encode(s);

describe('stored value encoding', () => {
  const cases = [
    ['empty', new Uint8Array(0)],
    ['a JSON save', text('{"coins": 120, "name": "Zoë ☃ 🚌"}')],
    ['a byte-order mark kept', Uint8Array.of(0xef, 0xbb, 0xbf, 0x41)],
    ['NUL and control bytes', Uint8Array.of(0, 1, 2, 10, 13, 0)],
    ['invalid UTF-8', Uint8Array.of(0x41, 0xff, 0xfe, 0x42)],
    ['a cut multi-byte character', text('snow ☃').subarray(0, 6)],
    ['an encoded surrogate', Uint8Array.of(0xed, 0xa0, 0x80)],
    ['every byte', Uint8Array.from({ length: 256 }, (_, i) => i)],
    ['large binary', Uint8Array.from({ length: 200_000 }, (_, i) => (i * 7919) & 255)],
  ];
  for (const [what, bytes] of cases) {
    test(`${what} comes back byte for byte`, () => {
      const stored = encodeValue(bytes);
      assert.equal(typeof stored, 'string');
      assert.deepEqual(decodeValue(stored), bytes);
    });
  }

  test('text stays readable; other bytes go as base64', () => {
    assert.equal(encodeValue(text('{"a":1}')), 't:{"a":1}');
    assert.equal(encodeValue(Uint8Array.of(0xff)), 'b:/w==');
  });

  test('a value not made here reads as its text, for the game to set aside as damaged', () => {
    for (const stored of ['', 'plain', 'x:abc', 'b:not base64!']) assert.deepEqual(decodeValue(stored), text(stored), stored);
  });
});

/// A localStorage stand-in; `failWith` makes setItem throw that error.
class FakeStorage {
  constructor() {
    this.items = new Map();
    this.sets = 0;
    this.failWith = null;
  }
  getItem(key) {
    return this.items.has(key) ? this.items.get(key) : null;
  }
  setItem(key, value) {
    this.sets++;
    if (this.failWith) throw this.failWith;
    this.items.set(key, String(value));
  }
  removeItem(key) {
    this.items.delete(key);
  }
}

describe('br_store_* imports', () => {
  const setup = (getStorage) => {
    const memory = new WebAssembly.Memory({ initial: 1 });
    const put = (at, bytes) => {
      new Uint8Array(memory.buffer).set(bytes, at);
      return [at, bytes.length];
    };
    const bytesAt = (at, len) => new Uint8Array(memory.buffer, at, len).slice();
    const store = makeStorageImports(() => memory, getStorage);
    const error = () => {
      const n = store.br_store_error(9000, 500);
      return new TextDecoder().decode(bytesAt(9000, n));
    };
    return { store, put, bytesAt, error };
  };
  const save = Uint8Array.of(0x7b, 0xff, 0x00, 0x7d);

  test('a written value reads back whole under the game prefix, in one setItem', () => {
    const storage = new FakeStorage();
    const { store, put, bytesAt } = setup(() => storage);
    const key = put(0, text('settings'));
    assert.equal(store.br_store_size(...key), -1);
    assert.equal(store.br_store_write(...key, ...put(100, save)), 0);
    assert.equal(storage.sets, 1);
    assert.deepEqual([...storage.items.keys()], ['busride:settings']);
    assert.equal(store.br_store_size(...key), save.length);
    assert.equal(store.br_store_read(...key, 500), save.length);
    assert.deepEqual(bytesAt(500, save.length), save);
    store.br_store_remove(...key);
    assert.equal(store.br_store_size(...key), -1);
    assert.equal(store.br_store_read(...key, 500), -1);
  });

  test('a full storage keeps the old value and says why', () => {
    const storage = new FakeStorage();
    const { store, put, error } = setup(() => storage);
    const key = put(0, text('save'));
    store.br_store_write(...key, ...put(100, text('old')));
    const quotaErrors = [
      new DOMException('the quota has been exceeded', 'QuotaExceededError'),
      Object.assign(new Error('full'), { name: 'NS_ERROR_DOM_QUOTA_REACHED', code: 1014 }),
    ];
    for (const failure of quotaErrors) {
      storage.failWith = failure;
      assert.equal(store.br_store_write(...key, ...put(100, text('new value'))), 1);
      assert.match(error(), new RegExp(`^storage full: ${failure.name}: ${failure.message}$`));
    }
    assert.equal(storage.items.get('busride:save'), 't:old');
  });

  test('refused storage reads as none and fails writes', () => {
    const refusals = [
      () => {
        throw new DOMException('access denied', 'SecurityError');
      },
      () => null,
      () => ({
        getItem() {
          throw new DOMException('denied', 'SecurityError');
        },
        setItem() {
          throw new DOMException('denied', 'SecurityError');
        },
        removeItem() {
          throw new DOMException('denied', 'SecurityError');
        },
      }),
    ];
    for (const getStorage of refusals) {
      const { store, put, error } = setup(getStorage);
      const key = put(0, text('save'));
      assert.equal(store.br_store_size(...key), -1);
      assert.equal(store.br_store_read(...key, 500), -1);
      assert.equal(store.br_store_write(...key, ...put(100, save)), 2);
      assert.match(error(), /^storage refused: SecurityError: /);
      assert.doesNotThrow(() => store.br_store_remove(...key));
    }
  });

  test('the error text is cut to the buffer but its whole length is told', () => {
    const storage = new FakeStorage();
    storage.failWith = new DOMException('x'.repeat(50), 'QuotaExceededError');
    const { store, put, bytesAt } = setup(() => storage);
    store.br_store_write(...put(0, text('k')), ...put(100, save));
    const whole = `storage full: QuotaExceededError: ${'x'.repeat(50)}`;
    assert.equal(store.br_store_error(9000, 10), whole.length);
    assert.equal(new TextDecoder().decode(bytesAt(9000, 10)), whole.slice(0, 10));
  });
});
