import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile, execFileSync } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { ExitError, makeWasi } from '../../../web/wasi.js';

const ENOSYS = 52;
const EBADF = 8;

/// A memory with WASI at it, and the lines it printed.
function setup(options = {}) {
  const memory = new WebAssembly.Memory({ initial: 1 });
  const out = [];
  const err = [];
  const wasi = makeWasi(() => memory, { onStdout: (l) => out.push(l), onStderr: (l) => err.push(l), ...options });
  const view = () => new DataView(memory.buffer);
  /// Writes the pieces as one fd_write of several iovecs (at 1000 on), returns its result.
  const write = (fd, ...pieces) => {
    let at = 2000;
    pieces.forEach((piece, i) => {
      new Uint8Array(memory.buffer).set(piece, at);
      view().setUint32(1000 + i * 8, at, true);
      view().setUint32(1004 + i * 8, piece.length, true);
      at += piece.length;
    });
    return wasi.imports.fd_write(fd, 1000, pieces.length, 900);
  };
  return { memory, wasi, out, err, view, write };
}
const text = (s) => new TextEncoder().encode(s);

describe('WASI output', () => {
  test('stdout and stderr arrive as whole lines, however they are written', () => {
    const { wasi, out, err, view, write } = setup();
    const snowman = text('☃');
    assert.equal(write(1, text('one\ntw'), text('o'), snowman.subarray(0, 1)), 0);
    assert.equal(view().getUint32(900, true), 8);
    assert.deepEqual(out, ['one']);
    write(1, snowman.subarray(1), text('\n\nlast'));
    write(2, text('bad\n'));
    assert.deepEqual(out, ['one', 'two☃', '']);
    assert.deepEqual(err, ['bad']);
    wasi.flush();
    assert.deepEqual(out, ['one', 'two☃', '', 'last']);
  });

  test('other descriptors are refused', () => {
    const { write, wasi } = setup();
    assert.equal(write(0, text('x')), EBADF);
    assert.equal(write(3, text('x')), EBADF);
    assert.equal(wasi.imports.fd_close(5), EBADF);
    assert.equal(wasi.imports.fd_close(1), 0);
    assert.equal(wasi.imports.fd_prestat_get(3, 100), EBADF);
  });
});

describe('WASI calls', () => {
  test('clocks in nanoseconds: the wall clock near now, the monotonic one never back', () => {
    const { wasi, view } = setup();
    assert.equal(wasi.imports.clock_time_get(0, 1000n, 100), 0);
    const wall = Number(view().getBigUint64(100, true)) / 1e6;
    assert.ok(Math.abs(wall - Date.now()) < 1000, `${wall} vs ${Date.now()}`);
    wasi.imports.clock_time_get(1, 1000n, 100);
    const first = view().getBigUint64(100, true);
    wasi.imports.clock_time_get(1, 1000n, 100);
    assert.ok(view().getBigUint64(100, true) >= first);
    assert.equal(wasi.imports.clock_time_get(9, 0n, 100), 28);
  });

  test('random bytes fill more than one chunk of getRandomValues', () => {
    const { wasi, memory } = setup();
    const size = 3 * 65536 + 17;
    memory.grow(4);
    assert.equal(wasi.imports.random_get(1000, size), 0);
    const bytes = new Uint8Array(memory.buffer, 1000, size);
    for (const at of [0, 65536, 2 * 65536, 3 * 65536]) {
      assert.ok(bytes.subarray(at, at + 16).some((b) => b !== 0), `bytes at ${at}`);
    }
    assert.equal(new Uint8Array(memory.buffer)[1000 + size], 0, 'nothing past the end');
  });

  test('an unknown call answers ENOSYS and says so once', (t) => {
    const warn = t.mock.method(console, 'warn', () => {});
    const { wasi } = setup();
    assert.equal(wasi.imports.path_open(1, 2, 3), ENOSYS);
    assert.equal(wasi.imports.path_open(1, 2, 3), ENOSYS);
    assert.equal(wasi.imports.sock_accept(), ENOSYS);
    assert.deepEqual(warn.mock.calls.map((c) => c.arguments[0]), [
      'WASI: path_open is not available in the page',
      'WASI: sock_accept is not available in the page',
    ]);
  });

  test('proc_exit flushes the output and throws the code', () => {
    const { wasi, out, write } = setup();
    write(1, text('unfinished'));
    assert.throws(() => wasi.imports.proc_exit(4), (e) => e instanceof ExitError && e.code === 4);
    assert.deepEqual(out, ['unfinished']);
  });
});

function hasWasmClang() {
  try {
    execFileSync('clang-19', ['--version'], { stdio: 'ignore' });
    return true;
  } catch {
    return false;
  }
}

const PROGRAM = `
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

__attribute__((export_name("run"))) int run(void) {
    printf("argv-free run, env %s\\n", getenv("LEVEL") ? getenv("LEVEL") : "none");
    printf("partial ");
    printf("line\\n");
    fprintf(stderr, "warned %d\\n", 42);
    struct timespec mono, wall;
    clock_gettime(CLOCK_MONOTONIC, &mono);
    clock_gettime(CLOCK_REALTIME, &wall);
    printf("year %d\\n", (int)(1970 + wall.tv_sec / 31556952));
    static unsigned char random[300000];
    memset(random, 0, sizeof random);
    arc4random_buf(random, sizeof random);
    int nonzero = 0;
    for (size_t i = 0; i < sizeof random; i++) nonzero += random[i] != 0;
    printf("random %s\\n", nonzero > 290000 ? "ok" : "bad");
    FILE* f = fopen("/anything.txt", "r");
    printf("fopen %s\\n", f ? "opened" : "refused");
    printf("tail without newline");
    exit(3);
}
`;

describe('a C program built for wasm32-wasi', { skip: !hasWasmClang() && 'no clang-19 for wasm32-wasi' }, () => {
  test('prints, reads the clocks and randomness, and exits through the page', async (t) => {
    t.mock.method(console, 'warn', () => {});
    const dir = await mkdtemp(join(tmpdir(), 'busride-wasi-'));
    try {
      await writeFile(join(dir, 'p.c'), PROGRAM);
      await promisify(execFile)('clang-19', [
        '--target=wasm32-wasi', '--sysroot=/usr', '-O2', '-mexec-model=reactor', '-o', join(dir, 'p.wasm'), join(dir, 'p.c'),
      ]);
      const module = await WebAssembly.compile(await readFile(join(dir, 'p.wasm')));
      let memory;
      const out = [];
      const err = [];
      const wasi = makeWasi(() => memory, { onStdout: (l) => out.push(l), onStderr: (l) => err.push(l), env: { LEVEL: '3' } });
      const instance = await WebAssembly.instantiate(module, { wasi_snapshot_preview1: wasi.imports });
      memory = instance.exports.memory;
      instance.exports._initialize();
      assert.throws(() => instance.exports.run(), (e) => e instanceof ExitError && e.code === 3);
      const year = new Date().getUTCFullYear();
      assert.deepEqual(out, ['argv-free run, env 3', 'partial line', `year ${year}`, 'random ok', 'fopen refused', 'tail without newline']);
      assert.deepEqual(err, ['warned 42']);
    } finally {
      await rm(dir, { recursive: true, force: true });
    }
  });
});
