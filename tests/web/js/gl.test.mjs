import { describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { makeGlImports, NameTable } from '../../../web/gl.js';

const GL_COMPILE_STATUS = 0x8b81;
const GL_LINK_STATUS = 0x8b82;
const GL_INFO_LOG_LENGTH = 0x8b84;
const GL_VERSION = 0x1f02;
const GL_VIEWPORT = 0x0ba2;
const GL_ARRAY_BUFFER = 0x8892;
const GL_ARRAY_BUFFER_BINDING = 0x8894;
const GL_MAX_TEXTURE_SIZE = 0x0d33;
const GL_DEPTH_TEST = 0x0b71;
const GL_TEXTURE_2D = 0x0de1;
const GL_UNSIGNED_BYTE = 0x1401;
const GL_UNSIGNED_SHORT_5_6_5 = 0x8363;
const GL_FLOAT = 0x1406;
const GL_RGBA = 0x1908;

/// A WebGL2 stand-in that records each call as [method, ...args] and makes plain objects.
function fakeGl({ params = {}, compiles = true, log = '' } = {}) {
  const calls = [];
  let made = 0;
  const methods = {
    getParameter: (p) => params[p] ?? null,
    getShaderParameter: (_s, p) => (p === GL_COMPILE_STATUS ? compiles : 0),
    getProgramParameter: (_p, p) => (p === GL_LINK_STATUS ? compiles : 0),
    getShaderInfoLog: () => log,
    getProgramInfoLog: () => log,
    getSupportedExtensions: () => ['EXT_color_buffer_float', 'OES_texture_float_linear'],
    getUniformLocation: (program, name) => (name === 'missing' ? null : { program, name }),
    isEnabled: (cap) => cap === GL_DEPTH_TEST,
    getError: () => 0x0500,
    checkFramebufferStatus: () => 0x8cd5,
  };
  const gl = new Proxy(methods, {
    get(target, name) {
      if (typeof name !== 'string') return undefined;
      return (...args) => {
        calls.push([name, ...args]);
        if (name in target) return target[name](...args);
        if (/^create/.test(name)) return { kind: name.slice(6), id: ++made };
        return undefined;
      };
    },
  });
  return { gl, calls, callsOf: (name) => calls.filter((c) => c[0] === name).map((c) => c.slice(1)) };
}

function setup(options) {
  const fake = fakeGl(options);
  const memory = new WebAssembly.Memory({ initial: 1 });
  let heap = 40000;
  const allocs = [];
  const alloc = (bytes) => {
    allocs.push(bytes);
    const ptr = heap;
    heap += bytes;
    return ptr;
  };
  const api = makeGlImports(() => fake.gl, () => memory, alloc);
  const i32 = () => new Int32Array(memory.buffer);
  const putString = (at, s) => {
    const bytes = new TextEncoder().encode(s);
    new Uint8Array(memory.buffer).set([...bytes, 0], at);
    return at;
  };
  const cString = (at) => {
    const bytes = new Uint8Array(memory.buffer);
    let end = at;
    while (bytes[end]) end++;
    return new TextDecoder().decode(bytes.subarray(at, end));
  };
  return { ...fake, api, gl: api.imports, memory, i32, putString, cString, allocs };
}

describe('GL names', () => {
  test('glGen* write new names, deleting frees them, binding a freed name binds nothing', () => {
    const { gl, i32, callsOf } = setup();
    gl.glGenBuffers(3, 100);
    const names = [...i32().subarray(25, 28)];
    assert.equal(new Set(names).size, 3);
    assert.ok(names.every((n) => n > 0));
    gl.glBindBuffer(GL_ARRAY_BUFFER, names[1]);
    assert.equal(callsOf('bindBuffer')[0][1].kind, 'Buffer');
    i32()[50] = names[1];
    gl.glDeleteBuffers(1, 200);
    assert.equal(callsOf('deleteBuffer').length, 1);
    assert.equal(callsOf('deleteBuffer')[0][0], callsOf('bindBuffer')[0][1]);
    gl.glBindBuffer(GL_ARRAY_BUFFER, names[1]);
    gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
    assert.deepEqual(callsOf('bindBuffer').slice(1), [[GL_ARRAY_BUFFER, null], [GL_ARRAY_BUFFER, null]]);
    gl.glGenBuffers(1, 100);
    assert.ok(!names.includes(i32()[25]), 'a freed name is not handed out again');
  });

  test('each kind maps its own objects', () => {
    const { gl, i32, callsOf } = setup();
    const kinds = [
      ['glGenTextures', 'glBindTexture', 'bindTexture', 'Texture', [GL_TEXTURE_2D]],
      ['glGenFramebuffers', 'glBindFramebuffer', 'bindFramebuffer', 'Framebuffer', [0x8d40]],
      ['glGenRenderbuffers', 'glBindRenderbuffer', 'bindRenderbuffer', 'Renderbuffer', [0x8d41]],
      ['glGenVertexArrays', 'glBindVertexArray', 'bindVertexArray', 'VertexArray', []],
    ];
    for (const [gen, bind, method, kind, target] of kinds) {
      gl[gen](1, 100);
      gl[bind](...target, i32()[25]);
      assert.equal(callsOf(method).at(-1).at(-1).kind, kind, gen);
    }
  });

  test('NameTable answers 0 and null for none', () => {
    const table = new NameTable();
    assert.equal(table.add(null), 0);
    assert.equal(table.get(0), null);
    assert.equal(table.nameOf(null), 0);
    const object = {};
    const name = table.add(object);
    assert.equal(table.nameOf(object), name);
    assert.equal(table.remove(name), object);
    assert.equal(table.remove(name), null);
  });
});

describe('shaders and programs', () => {
  test('glShaderSource joins counted and NUL-terminated pieces', () => {
    const { gl, i32, putString, callsOf } = setup();
    const shader = gl.glCreateShader(0x8b31);
    putString(1000, '#version 300 es\nIGNORED');
    putString(1100, 'void main() {}');
    i32().set([1000, 1100], 500 >> 2);
    i32().set([16, -1], 600 >> 2);
    gl.glShaderSource(shader, 2, 500, 600);
    assert.equal(callsOf('shaderSource')[0][1], '#version 300 es\nvoid main() {}');
    // Without lengths every piece ends at its NUL.
    gl.glShaderSource(shader, 1, 504, 0);
    assert.equal(callsOf('shaderSource')[1][1], 'void main() {}');
  });

  test('status is 1 or 0 and the log length counts UTF-8 bytes and the NUL', () => {
    const cases = [
      { compiles: true, log: '', status: 1, length: 0 },
      { compiles: false, log: 'ERROR: 0:1: ☃', status: 0, length: 16 },
    ];
    for (const { compiles, log, status, length } of cases) {
      const { gl, i32 } = setup({ compiles, log });
      const shader = gl.glCreateShader(0x8b30);
      const program = gl.glCreateProgram();
      gl.glGetShaderiv(shader, GL_COMPILE_STATUS, 100);
      gl.glGetShaderiv(shader, GL_INFO_LOG_LENGTH, 104);
      gl.glGetProgramiv(program, GL_LINK_STATUS, 108);
      gl.glGetProgramiv(program, GL_INFO_LOG_LENGTH, 112);
      assert.deepEqual([...i32().subarray(25, 29)], [status, length, status, length], log);
    }
  });

  test('the info log is cut to the buffer and NUL-terminated', () => {
    const { gl, i32, cString, memory } = setup({ log: 'abcdefghij' });
    const shader = gl.glCreateShader(0x8b30);
    new Uint8Array(memory.buffer).fill(0x55, 200, 220);
    gl.glGetShaderInfoLog(shader, 5, 100, 200);
    assert.equal(cString(200), 'abcd');
    assert.equal(i32()[25], 4);
    assert.equal(new Uint8Array(memory.buffer)[205], 0x55);
    gl.glGetProgramInfoLog(gl.glCreateProgram(), 100, 0, 300);
    assert.equal(cString(300), 'abcdefghij');
  });

  test('uniform locations are per program and resolved against the program in use', () => {
    const { gl, putString, callsOf } = setup();
    const a = gl.glCreateProgram();
    const b = gl.glCreateProgram();
    gl.glLinkProgram(a);
    gl.glLinkProgram(b);
    const colourA = gl.glGetUniformLocation(a, putString(100, 'colour'));
    const mvpA = gl.glGetUniformLocation(a, putString(100, 'mvp'));
    const colourB = gl.glGetUniformLocation(b, putString(100, 'colour'));
    assert.equal(gl.glGetUniformLocation(a, putString(100, 'colour')), colourA);
    assert.notEqual(colourA, mvpA);
    assert.equal(gl.glGetUniformLocation(a, putString(100, 'missing')), -1);
    gl.glUseProgram(b);
    gl.glUniform1f(colourB, 0.5);
    gl.glUseProgram(a);
    gl.glUniform1f(colourA, 0.25);
    gl.glUniform1f(-1, 1);
    const [[inB], [inA], [none]] = callsOf('uniform1f');
    // The fake numbers its objects in the order made: a is 1, b is 2.
    assert.deepEqual([inB.program.id, inB.name], [2, 'colour']);
    assert.deepEqual([inA.program.id, inA.name], [1, 'colour']);
    assert.equal(none, null);
  });

  test('linking again forgets the old locations', () => {
    const { gl, putString, callsOf } = setup();
    const program = gl.glCreateProgram();
    gl.glLinkProgram(program);
    const first = gl.glGetUniformLocation(program, putString(100, 'colour'));
    gl.glLinkProgram(program);
    gl.glUseProgram(program);
    gl.glUniform1i(first, 2);
    assert.equal(callsOf('uniform1i')[0][0], null);
    assert.equal(callsOf('getUniformLocation').length, 1);
  });

  test('uniform arrays pass the memory with an element offset and count', () => {
    const { gl, memory, putString, callsOf } = setup();
    const program = gl.glCreateProgram();
    gl.glLinkProgram(program);
    gl.glUseProgram(program);
    const loc = gl.glGetUniformLocation(program, putString(100, 'mvp'));
    gl.glUniformMatrix4fv(loc, 2, 0, 800);
    gl.glUniform3fv(loc, 4, 1600);
    const [, transpose, view, offset, count] = callsOf('uniformMatrix4fv')[0];
    assert.deepEqual([transpose, view.buffer === memory.buffer, view instanceof Float32Array, offset, count], [false, true, true, 200, 32]);
    assert.deepEqual(callsOf('uniform3fv')[0].slice(2), [400, 12]);
  });
});

describe('memory and queries', () => {
  test('glBufferData uses a view of the memory as it is now, even after it grew', () => {
    const { gl, memory, callsOf } = setup();
    memory.grow(2);
    gl.glBufferData(GL_ARRAY_BUFFER, 24, 70000, 0x88e4);
    gl.glBufferData(GL_ARRAY_BUFFER, 1024, 0, 0x88e8);
    gl.glBufferSubData(GL_ARRAY_BUFFER, 16, 8, 70100);
    const [withData, withSize] = callsOf('bufferData');
    assert.equal(withData[1].buffer, memory.buffer);
    assert.deepEqual([withData[2], withData[3], withData[4]], [0x88e4, 70000, 24]);
    assert.deepEqual(withSize, [GL_ARRAY_BUFFER, 1024, 0x88e8]);
    assert.deepEqual(callsOf('bufferSubData')[0].slice(3), [70100, 8]);
    assert.equal(callsOf('bufferSubData')[0][2].buffer, memory.buffer);
  });

  test('pixels go as the array kind of their type, offset in its elements', () => {
    const { gl, callsOf } = setup();
    const cases = [
      [GL_UNSIGNED_BYTE, Uint8Array, 1001, 1001],
      [GL_UNSIGNED_SHORT_5_6_5, Uint16Array, 1002, 501],
      [GL_FLOAT, Float32Array, 1004, 251],
      [0x1405, Uint32Array, 1008, 252],
    ];
    for (const [type, Kind, ptr, offset] of cases) {
      gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, type, ptr);
      gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 1, 1, GL_RGBA, type, ptr);
      gl.glReadPixels(0, 0, 1, 1, GL_RGBA, type, ptr);
      for (const method of ['texImage2D', 'texSubImage2D', 'readPixels']) {
        const call = callsOf(method).at(-1);
        assert.ok(call.at(-2) instanceof Kind, `${method} of 0x${type.toString(16)}`);
        assert.equal(call.at(-1), offset, `${method} of 0x${type.toString(16)}`);
      }
    }
    gl.glTexImage2D(0x8515, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, 0);
    assert.deepEqual(callsOf('texImage2D').at(-1), [0x8515, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, null]);
  });

  test('glGetIntegerv writes numbers, arrays, booleans and bound objects as names', () => {
    const params = { [GL_VIEWPORT]: Int32Array.of(0, 0, 640, 480), [GL_MAX_TEXTURE_SIZE]: 4096, [0x0b72]: true };
    const { gl, i32, memory, callsOf } = setup({ params });
    gl.glGetIntegerv(GL_VIEWPORT, 100);
    gl.glGetIntegerv(GL_MAX_TEXTURE_SIZE, 200);
    gl.glGetIntegerv(0x0b72, 204);
    // GL_NUM_EXTENSIONS, which WebGL answers with a list instead.
    gl.glGetIntegerv(0x821d, 208);
    assert.deepEqual([...i32().subarray(25, 29)], [0, 0, 640, 480]);
    assert.deepEqual([...i32().subarray(50, 53)], [4096, 1, 2]);

    gl.glGetIntegerv(GL_ARRAY_BUFFER_BINDING, 304);
    assert.equal(i32()[76], 0, 'nothing bound');
    gl.glGenBuffers(2, 300);
    gl.glBindBuffer(GL_ARRAY_BUFFER, i32()[76]);
    params[GL_ARRAY_BUFFER_BINDING] = callsOf('bindBuffer')[0][1];
    gl.glGetIntegerv(GL_ARRAY_BUFFER_BINDING, 400);
    assert.equal(i32()[100], i32()[76], 'the bound buffer by its name');

    params[0x0b70] = Float32Array.of(0.25, 0.75);
    gl.glGetFloatv(0x0b70, 500);
    assert.deepEqual([...new Float32Array(memory.buffer, 500, 2)], [0.25, 0.75]);
    assert.equal(gl.glIsEnabled(GL_DEPTH_TEST), 1);
    assert.equal(gl.glIsEnabled(0x0b44), 0);
  });

  test('glGetString allocates each string once, NUL-terminated, in GL ES form', () => {
    const { gl, cString, allocs } = setup({ params: { [GL_VERSION]: 'WebGL 2.0 (OpenGL ES 3.0 Chromium)', [0x1f00]: 'Vendor' } });
    const version = gl.glGetString(GL_VERSION);
    assert.equal(cString(version), 'OpenGL ES 3.0 (WebGL 2.0 (OpenGL ES 3.0 Chromium))');
    assert.equal(gl.glGetString(GL_VERSION), version);
    assert.equal(cString(gl.glGetString(0x1f00)), 'Vendor');
    assert.equal(cString(gl.glGetString(0x1f03)), 'GL_EXT_color_buffer_float GL_OES_texture_float_linear');
    assert.equal(gl.glGetString(0x1234), 0);
    assert.equal(allocs.length, 3);
    assert.equal(allocs[0], 'OpenGL ES 3.0 (WebGL 2.0 (OpenGL ES 3.0 Chromium))'.length + 1);
  });

  test('glVertexAttribPointer takes its last argument as a buffer offset', () => {
    const { gl, callsOf } = setup();
    gl.glVertexAttribPointer(2, 3, GL_FLOAT, 1, 32, 12);
    assert.deepEqual(callsOf('vertexAttribPointer')[0], [2, 3, GL_FLOAT, true, 32, 12]);
    gl.glDrawElementsInstanced(4, 36, 0x1403, 8, 10);
    assert.deepEqual(callsOf('drawElementsInstanced')[0], [4, 36, 0x1403, 8, 10]);
  });
});

describe('a lost context', () => {
  test('while lost every import returns 0 and reaches no WebGL call', () => {
    const { gl, api, calls, i32 } = setup();
    api.setContextLost(true);
    i32()[25] = 77;
    for (const [name, fn] of Object.entries(gl)) {
      const before = calls.length;
      assert.equal(fn(1, 2, 3, 4, 5, 6, 7, 8, 100), 0, name);
      assert.equal(calls.length, before, name);
    }
    assert.equal(i32()[25], 77, 'glGen* wrote nothing');
    api.setContextLost(false);
    assert.notEqual(gl.glCreateProgram(), 0);
  });

  test('resetObjects forgets every name of the old context', () => {
    const { gl, api, i32, callsOf } = setup();
    gl.glGenTextures(1, 100);
    const texture = i32()[25];
    const program = gl.glCreateProgram();
    gl.glLinkProgram(program);
    gl.glUseProgram(program);
    api.resetObjects();
    gl.glBindTexture(GL_TEXTURE_2D, texture);
    gl.glUniform1f(0, 1);
    gl.glGetUniformLocation(program, 100);
    assert.equal(callsOf('bindTexture')[0][1], null);
    assert.equal(callsOf('uniform1f')[0][0], null);
    assert.equal(callsOf('getUniformLocation').length, 0);
  });
});
