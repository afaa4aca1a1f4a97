// The WASI calls (wasi_snapshot_preview1) the module's C library makes in the page: stdout and
// stderr as lines, the clocks, random bytes, arguments and environment. The module reads no files
// through WASI, so there are no preopened folders; any other call answers ENOSYS.

const ESUCCESS = 0;
const EBADF = 8;
const EINVAL = 28;
const ENOSYS = 52;
const ESPIPE = 70;

const CLOCK_REALTIME = 0;
const FILETYPE_CHARACTER_DEVICE = 2;
const RIGHT_FD_READ = 1n << 1n;
const RIGHT_FD_WRITE = 1n << 6n;
// getRandomValues fills at most this many bytes a call.
const RANDOM_CHUNK = 65536;

/// What proc_exit throws to leave the module; `code` is the exit code.
export class ExitError extends Error {
  constructor(code) {
    super(`exit ${code}`);
    this.name = 'ExitError';
    this.code = code;
  }
}

/// Splits one output stream's bytes into lines for `emit`, decoding UTF-8 across writes.
class LineStream {
  constructor(emit) {
    this.emit = emit;
    this.decoder = new TextDecoder();
    this.pending = '';
  }

  write(bytes) {
    const lines = (this.pending + this.decoder.decode(bytes, { stream: true })).split('\n');
    this.pending = lines.pop();
    for (const line of lines) this.emit(line);
  }

  flush() {
    this.pending += this.decoder.decode();
    if (this.pending) this.emit(this.pending);
    this.pending = '';
  }
}

/// Null-terminated "word\0" strings and their pointers, as args_get and environ_get write them.
function writeStrings(memory, words, pointersPtr, bufferPtr) {
  const encoder = new TextEncoder();
  const view = new DataView(memory.buffer);
  const bytes = new Uint8Array(memory.buffer);
  let at = bufferPtr;
  words.forEach((word, i) => {
    const encoded = encoder.encode(word);
    view.setUint32(pointersPtr + i * 4, at, true);
    bytes.set(encoded, at);
    bytes[at + encoded.length] = 0;
    at += encoded.length + 1;
  });
  return ESUCCESS;
}

function writeSizes(memory, words, countPtr, sizePtr) {
  const encoder = new TextEncoder();
  const view = new DataView(memory.buffer);
  view.setUint32(countPtr, words.length, true);
  view.setUint32(sizePtr, words.reduce((n, w) => n + encoder.encode(w).length + 1, 0), true);
  return ESUCCESS;
}

/// Makes the "wasi_snapshot_preview1" imports on the module's memory from `getMemory()`. Lines on
/// stdout go to `onStdout(line)`, on stderr to `onStderr(line)`; `args` and `env` (an object)
/// are what the module sees. Returns `imports` (answers every name, so an unexpected import
/// never fails instantiation) and `flush()` for the last unfinished lines.
export function makeWasi(getMemory, { onStdout = console.log, onStderr = console.error, args = [], env = {} } = {}) {
  const streams = { 1: new LineStream(onStdout), 2: new LineStream(onStderr) };
  const environ = Object.entries(env).map(([k, v]) => `${k}=${v}`);
  const isStdio = (fd) => fd >= 0 && fd <= 2;

  const calls = {
    args_get: (argv, buf) => writeStrings(getMemory(), args, argv, buf),
    args_sizes_get: (count, size) => writeSizes(getMemory(), args, count, size),
    environ_get: (ptrs, buf) => writeStrings(getMemory(), environ, ptrs, buf),
    environ_sizes_get: (count, size) => writeSizes(getMemory(), environ, count, size),

    clock_res_get: (id, resultPtr) => {
      if (id < 0 || id > 3) return EINVAL;
      new DataView(getMemory().buffer).setBigUint64(resultPtr, 1000n, true);
      return ESUCCESS;
    },
    clock_time_get: (id, _precision, resultPtr) => {
      if (id < 0 || id > 3) return EINVAL;
      // The process and thread clocks have no better source than the monotonic one.
      const ms = id === CLOCK_REALTIME ? performance.timeOrigin + performance.now() : performance.now();
      new DataView(getMemory().buffer).setBigUint64(resultPtr, BigInt(Math.round(ms * 1e6)), true);
      return ESUCCESS;
    },

    random_get: (ptr, len) => {
      for (let done = 0; done < len; done += RANDOM_CHUNK) {
        const n = Math.min(RANDOM_CHUNK, len - done);
        crypto.getRandomValues(new Uint8Array(getMemory().buffer, ptr + done, n));
      }
      return ESUCCESS;
    },

    fd_write: (fd, iovs, iovsLen, writtenPtr) => {
      const stream = streams[fd];
      if (!stream) return EBADF;
      const view = new DataView(getMemory().buffer);
      let written = 0;
      for (let i = 0; i < iovsLen; i++) {
        const base = view.getUint32(iovs + i * 8, true);
        const len = view.getUint32(iovs + i * 8 + 4, true);
        stream.write(new Uint8Array(getMemory().buffer, base, len));
        written += len;
      }
      view.setUint32(writtenPtr, written, true);
      return ESUCCESS;
    },
    fd_close: (fd) => (isStdio(fd) ? ESUCCESS : EBADF),
    fd_seek: (fd) => (isStdio(fd) ? ESPIPE : EBADF),
    fd_fdstat_get: (fd, statPtr) => {
      if (!isStdio(fd)) return EBADF;
      // A character device that cannot seek: the C library takes it for a terminal and
      // flushes each line.
      const view = new DataView(getMemory().buffer);
      view.setUint8(statPtr, FILETYPE_CHARACTER_DEVICE);
      view.setUint16(statPtr + 2, 0, true);
      view.setBigUint64(statPtr + 8, fd === 0 ? RIGHT_FD_READ : RIGHT_FD_WRITE, true);
      view.setBigUint64(statPtr + 16, 0n, true);
      return ESUCCESS;
    },
    fd_prestat_get: () => EBADF,
    fd_prestat_dir_name: () => EBADF,
    sched_yield: () => ESUCCESS,
    proc_exit: (code) => {
      flush();
      throw new ExitError(code);
    },
  };

  const flush = () => {
    streams[1].flush();
    streams[2].flush();
  };

  const stubs = new Map();
  const stub = (name) => {
    if (!stubs.has(name)) {
      let told = false;
      stubs.set(name, () => {
        if (!told) console.warn(`WASI: ${name} is not available in the page`);
        told = true;
        return ENOSYS;
      });
    }
    return stubs.get(name);
  };

  const imports = new Proxy(calls, {
    get: (target, name) => (typeof name !== 'string' || name in target ? target[name] : stub(name)),
  });
  return { imports, flush };
}
