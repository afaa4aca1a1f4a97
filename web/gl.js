// The OpenGL ES 3.0 functions the game's module imports from "env", carried out on a WebGL2
// context. GL names the module holds are small integers; the tables here map them to WebGL
// objects (0 is none). Pointers are byte offsets into the module's memory; every call makes its
// views afresh from memory.buffer, since a grown memory detaches the old buffer.

const GL_INFO_LOG_LENGTH = 0x8b84;
const GL_SHADER_SOURCE_LENGTH = 0x8b88;
const GL_ACTIVE_UNIFORM_MAX_LENGTH = 0x8b87;
const GL_ACTIVE_ATTRIBUTE_MAX_LENGTH = 0x8b8a;

const GL_VENDOR = 0x1f00;
const GL_RENDERER = 0x1f01;
const GL_VERSION = 0x1f02;
const GL_EXTENSIONS = 0x1f03;
const GL_SHADING_LANGUAGE_VERSION = 0x8b8c;
const GL_NUM_EXTENSIONS = 0x821d;

const GL_UNSIGNED_BYTE = 0x1401;
const GL_UNSIGNED_SHORT = 0x1403;
const GL_UNSIGNED_INT = 0x1405;
const GL_FLOAT = 0x1406;
const GL_HALF_FLOAT = 0x140b;
const GL_ACTIVE_UNIFORMS = 0x8b86;
const GL_ACTIVE_ATTRIBUTES = 0x8b89;

/// The typed-array kind WebGL wants for pixel data of `type`.
const PIXEL_ARRAYS = new Map([
  [GL_UNSIGNED_BYTE, Uint8Array],
  [0x1400, Int8Array], // GL_BYTE
  [GL_UNSIGNED_SHORT, Uint16Array],
  [0x1402, Int16Array], // GL_SHORT
  [GL_HALF_FLOAT, Uint16Array],
  [0x8363, Uint16Array], // GL_UNSIGNED_SHORT_5_6_5
  [0x8033, Uint16Array], // GL_UNSIGNED_SHORT_4_4_4_4
  [0x8034, Uint16Array], // GL_UNSIGNED_SHORT_5_5_5_1
  [GL_UNSIGNED_INT, Uint32Array],
  [0x1404, Int32Array], // GL_INT
  [0x8368, Uint32Array], // GL_UNSIGNED_INT_2_10_10_10_REV
  [0x8c3b, Uint32Array], // GL_UNSIGNED_INT_10F_11F_11F_REV
  [0x8c3e, Uint32Array], // GL_UNSIGNED_INT_5_9_9_9_REV
  [0x84fa, Uint32Array], // GL_UNSIGNED_INT_24_8
  [GL_FLOAT, Float32Array],
]);

/// Integer names for one kind of WebGL object. Names are handed out once and not reused, so a
/// stale name in the module never reaches a newer object.
export class NameTable {
  constructor() {
    this.clear();
  }

  /// Forgets every object (the context that made them is gone).
  clear() {
    this.objects = new Map();
    this.names = new Map();
    this.next = 1;
  }

  /// A new name for `object`, or 0 when there is none (a lost context makes null objects).
  add(object) {
    if (!object) return 0;
    const name = this.next++;
    this.objects.set(name, object);
    this.names.set(object, name);
    return name;
  }

  /// The object of `name`, or null for 0 and unknown names.
  get(name) {
    return this.objects.get(name) ?? null;
  }

  /// The name of `object`, 0 for none.
  nameOf(object) {
    return object ? (this.names.get(object) ?? 0) : 0;
  }

  /// Drops `name`; returns its object (null when unknown).
  remove(name) {
    const object = this.get(name);
    if (object) {
      this.objects.delete(name);
      this.names.delete(object);
    }
    return object;
  }
}

/// Makes the "env" GL imports on the context `getGl()` returns, with the module's memory from
/// `getMemory()`; `alloc(bytes)` (the module's br_alloc) gives the memory glGetString's strings
/// live in. Returns `imports`, `setContextLost(lost)` (while lost every import does nothing and
/// returns 0) and `resetObjects()` (forgets every object, for a restored context).
export function makeGlImports(getGl, getMemory, alloc) {
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  const buffers = new NameTable();
  const textures = new NameTable();
  const framebuffers = new NameTable();
  const renderbuffers = new NameTable();
  const vertexArrays = new NameTable();
  // Shaders and programs share one name space, as in GL.
  const shaderObjects = new NameTable();
  // Per program: its uniform locations, indexed by the integers the module holds.
  const programUniforms = new Map();
  const strings = new Map();
  let currentProgram = 0;
  let lost = false;

  const u8 = () => new Uint8Array(getMemory().buffer);
  const i32 = () => new Int32Array(getMemory().buffer);
  const f32 = () => new Float32Array(getMemory().buffer);

  const readString = (ptr, len) => decoder.decode(u8().subarray(ptr, ptr + len));
  const readCString = (ptr) => {
    const bytes = u8();
    let end = ptr;
    while (bytes[end] !== 0) end++;
    return decoder.decode(bytes.subarray(ptr, end));
  };

  /// Writes `text` NUL-terminated into `dst` (at most `cap` bytes with the NUL) and its length
  /// without the NUL into `lengthPtr`, as glGet*InfoLog do.
  const writeLimited = (text, cap, lengthPtr, dst) => {
    const bytes = encoder.encode(text);
    const n = cap > 0 ? Math.min(bytes.length, cap - 1) : 0;
    if (cap > 0) {
      const mem = u8();
      mem.set(bytes.subarray(0, n), dst);
      mem[dst + n] = 0;
    }
    if (lengthPtr) i32()[lengthPtr >> 2] = n;
  };

  const byteLength = (text) => encoder.encode(text).length;

  /// A view of the module's memory from `ptr` of the array kind `type`'s pixels want.
  const pixelView = (type, ptr) => {
    const Kind = PIXEL_ARRAYS.get(type) ?? Uint8Array;
    return [new Kind(getMemory().buffer), ptr / Kind.BYTES_PER_ELEMENT];
  };

  const genNames = (table, make) => (n, ptr) => {
    const gl = getGl();
    const out = i32();
    for (let i = 0; i < n; i++) out[(ptr >> 2) + i] = table.add(make(gl));
  };

  const deleteNames = (table, destroy) => (n, ptr) => {
    const gl = getGl();
    const names = i32().slice(ptr >> 2, (ptr >> 2) + n);
    for (const name of names) {
      const object = table.remove(name);
      if (object) destroy(gl, object);
    }
  };

  const uniform = (loc) => programUniforms.get(currentProgram)?.locations[loc] ?? null;

  /// Writes the value of a GL query as integers (booleans as 1/0, objects as their names).
  const writeQueryValue = (value, ptr, view) => {
    const out = view();
    const index = ptr >> 2;
    const asNumber = (v) => {
      if (typeof v === 'boolean') return v ? 1 : 0;
      if (typeof v === 'number') return view === i32 ? Math.round(v) : v;
      if (v === null || v === undefined) return 0;
      return objectName(v);
    };
    if (ArrayBuffer.isView(value) || Array.isArray(value)) {
      for (let i = 0; i < value.length; i++) out[index + i] = asNumber(value[i]);
    } else {
      out[index] = asNumber(value);
    }
  };

  const objectName = (object) => {
    for (const table of [buffers, textures, framebuffers, renderbuffers, vertexArrays, shaderObjects]) {
      const name = table.nameOf(object);
      if (name) return name;
    }
    return 0;
  };

  const query = (pname) => {
    const gl = getGl();
    // WebGL lists extensions instead of counting them.
    if (pname === GL_NUM_EXTENSIONS) return (gl.getSupportedExtensions() ?? []).length;
    return gl.getParameter(pname);
  };

  const stringOf = (gl, name) => {
    switch (name) {
      // GL ES callers read the version after "OpenGL ES "; WebGL's own text follows it.
      case GL_VERSION:
        return `OpenGL ES 3.0 (${gl.getParameter(GL_VERSION)})`;
      case GL_SHADING_LANGUAGE_VERSION:
        return `OpenGL ES GLSL ES 3.00 (${gl.getParameter(GL_SHADING_LANGUAGE_VERSION)})`;
      case GL_EXTENSIONS:
        return (gl.getSupportedExtensions() ?? []).map((e) => `GL_${e}`).join(' ');
      case GL_VENDOR:
      case GL_RENDERER:
        return gl.getParameter(name);
      default:
        return null;
    }
  };

  const gl = {
    glActiveTexture: (unit) => getGl().activeTexture(unit),
    glAttachShader: (program, shader) => getGl().attachShader(shaderObjects.get(program), shaderObjects.get(shader)),
    glDetachShader: (program, shader) => getGl().detachShader(shaderObjects.get(program), shaderObjects.get(shader)),
    glBindAttribLocation: (program, index, namePtr) =>
      getGl().bindAttribLocation(shaderObjects.get(program), index, readCString(namePtr)),
    glBindBuffer: (target, name) => getGl().bindBuffer(target, buffers.get(name)),
    glBindFramebuffer: (target, name) => getGl().bindFramebuffer(target, framebuffers.get(name)),
    glBindRenderbuffer: (target, name) => getGl().bindRenderbuffer(target, renderbuffers.get(name)),
    glBindTexture: (target, name) => getGl().bindTexture(target, textures.get(name)),
    glBindVertexArray: (name) => getGl().bindVertexArray(vertexArrays.get(name)),
    glBlendColor: (r, g, b, a) => getGl().blendColor(r, g, b, a),
    glBlendEquation: (mode) => getGl().blendEquation(mode),
    glBlendEquationSeparate: (rgb, alpha) => getGl().blendEquationSeparate(rgb, alpha),
    glBlendFunc: (src, dst) => getGl().blendFunc(src, dst),
    glBlendFuncSeparate: (srcRgb, dstRgb, srcAlpha, dstAlpha) =>
      getGl().blendFuncSeparate(srcRgb, dstRgb, srcAlpha, dstAlpha),
    glBlitFramebuffer: (x0, y0, x1, y1, dx0, dy0, dx1, dy1, mask, filter) =>
      getGl().blitFramebuffer(x0, y0, x1, y1, dx0, dy0, dx1, dy1, mask, filter),
    glBufferData: (target, size, ptr, usage) => {
      if (ptr) getGl().bufferData(target, u8(), usage, ptr, size);
      else getGl().bufferData(target, size, usage);
    },
    glBufferSubData: (target, offset, size, ptr) => getGl().bufferSubData(target, offset, u8(), ptr, size),
    glCheckFramebufferStatus: (target) => getGl().checkFramebufferStatus(target),
    glClear: (mask) => getGl().clear(mask),
    glClearColor: (r, g, b, a) => getGl().clearColor(r, g, b, a),
    glClearDepthf: (depth) => getGl().clearDepth(depth),
    glClearStencil: (s) => getGl().clearStencil(s),
    glColorMask: (r, g, b, a) => getGl().colorMask(!!r, !!g, !!b, !!a),
    glCompileShader: (shader) => getGl().compileShader(shaderObjects.get(shader)),
    glCreateProgram: () => shaderObjects.add(getGl().createProgram()),
    glCreateShader: (type) => shaderObjects.add(getGl().createShader(type)),
    glCullFace: (mode) => getGl().cullFace(mode),
    glDeleteBuffers: deleteNames(buffers, (g, o) => g.deleteBuffer(o)),
    glDeleteFramebuffers: deleteNames(framebuffers, (g, o) => g.deleteFramebuffer(o)),
    glDeleteRenderbuffers: deleteNames(renderbuffers, (g, o) => g.deleteRenderbuffer(o)),
    glDeleteTextures: deleteNames(textures, (g, o) => g.deleteTexture(o)),
    glDeleteVertexArrays: deleteNames(vertexArrays, (g, o) => g.deleteVertexArray(o)),
    glDeleteProgram: (name) => {
      const program = shaderObjects.remove(name);
      programUniforms.delete(name);
      if (program) getGl().deleteProgram(program);
    },
    glDeleteShader: (name) => {
      const shader = shaderObjects.remove(name);
      if (shader) getGl().deleteShader(shader);
    },
    glDepthFunc: (func) => getGl().depthFunc(func),
    glDepthMask: (flag) => getGl().depthMask(!!flag),
    glDepthRangef: (near, far) => getGl().depthRange(near, far),
    glDisable: (cap) => getGl().disable(cap),
    glDisableVertexAttribArray: (index) => getGl().disableVertexAttribArray(index),
    glDrawArrays: (mode, first, count) => getGl().drawArrays(mode, first, count),
    glDrawArraysInstanced: (mode, first, count, instances) =>
      getGl().drawArraysInstanced(mode, first, count, instances),
    glDrawBuffers: (n, ptr) => getGl().drawBuffers(Array.from(i32().subarray(ptr >> 2, (ptr >> 2) + n))),
    glDrawElements: (mode, count, type, offset) => getGl().drawElements(mode, count, type, offset),
    glDrawElementsInstanced: (mode, count, type, offset, instances) =>
      getGl().drawElementsInstanced(mode, count, type, offset, instances),
    glEnable: (cap) => getGl().enable(cap),
    glEnableVertexAttribArray: (index) => getGl().enableVertexAttribArray(index),
    glFinish: () => getGl().finish(),
    glFlush: () => getGl().flush(),
    glFramebufferRenderbuffer: (target, attachment, rbTarget, name) =>
      getGl().framebufferRenderbuffer(target, attachment, rbTarget, renderbuffers.get(name)),
    glFramebufferTexture2D: (target, attachment, texTarget, name, level) =>
      getGl().framebufferTexture2D(target, attachment, texTarget, textures.get(name), level),
    glFrontFace: (mode) => getGl().frontFace(mode),
    glGenBuffers: genNames(buffers, (g) => g.createBuffer()),
    glGenFramebuffers: genNames(framebuffers, (g) => g.createFramebuffer()),
    glGenRenderbuffers: genNames(renderbuffers, (g) => g.createRenderbuffer()),
    glGenTextures: genNames(textures, (g) => g.createTexture()),
    glGenVertexArrays: genNames(vertexArrays, (g) => g.createVertexArray()),
    glGenerateMipmap: (target) => getGl().generateMipmap(target),
    glGetAttribLocation: (program, namePtr) =>
      getGl().getAttribLocation(shaderObjects.get(program), readCString(namePtr)),
    glGetError: () => getGl().getError(),
    glGetFloatv: (pname, ptr) => writeQueryValue(query(pname), ptr, f32),
    glGetIntegerv: (pname, ptr) => writeQueryValue(query(pname), ptr, i32),
    glGetBooleanv: (pname, ptr) => {
      const value = query(pname);
      const out = u8();
      const values = ArrayBuffer.isView(value) || Array.isArray(value) ? value : [value];
      for (let i = 0; i < values.length; i++) out[ptr + i] = values[i] ? 1 : 0;
    },
    glGetProgramInfoLog: (program, cap, lengthPtr, dst) =>
      writeLimited(getGl().getProgramInfoLog(shaderObjects.get(program)) ?? '', cap, lengthPtr, dst),
    glGetProgramiv: (name, pname, ptr) => {
      const g = getGl();
      const program = shaderObjects.get(name);
      const out = i32();
      if (pname === GL_INFO_LOG_LENGTH) {
        const log = g.getProgramInfoLog(program) ?? '';
        out[ptr >> 2] = log.length ? byteLength(log) + 1 : 0;
      } else if (pname === GL_ACTIVE_UNIFORM_MAX_LENGTH || pname === GL_ACTIVE_ATTRIBUTE_MAX_LENGTH) {
        const uniforms = pname === GL_ACTIVE_UNIFORM_MAX_LENGTH;
        const count = g.getProgramParameter(program, uniforms ? GL_ACTIVE_UNIFORMS : GL_ACTIVE_ATTRIBUTES) ?? 0;
        let longest = 0;
        for (let i = 0; i < count; i++) {
          const info = uniforms ? g.getActiveUniform(program, i) : g.getActiveAttrib(program, i);
          if (info) longest = Math.max(longest, byteLength(info.name) + 1);
        }
        out[ptr >> 2] = longest;
      } else {
        writeQueryValue(g.getProgramParameter(program, pname), ptr, i32);
      }
    },
    glGetShaderInfoLog: (shader, cap, lengthPtr, dst) =>
      writeLimited(getGl().getShaderInfoLog(shaderObjects.get(shader)) ?? '', cap, lengthPtr, dst),
    glGetShaderiv: (name, pname, ptr) => {
      const g = getGl();
      const shader = shaderObjects.get(name);
      const out = i32();
      if (pname === GL_INFO_LOG_LENGTH) {
        const log = g.getShaderInfoLog(shader) ?? '';
        out[ptr >> 2] = log.length ? byteLength(log) + 1 : 0;
      } else if (pname === GL_SHADER_SOURCE_LENGTH) {
        const source = g.getShaderSource(shader) ?? '';
        out[ptr >> 2] = source.length ? byteLength(source) + 1 : 0;
      } else {
        writeQueryValue(g.getShaderParameter(shader, pname), ptr, i32);
      }
    },
    glGetString: (name) => {
      if (strings.has(name)) return strings.get(name);
      const text = stringOf(getGl(), name);
      if (text === null || text === undefined) return 0;
      const bytes = encoder.encode(text);
      const ptr = alloc(bytes.length + 1);
      if (!ptr) return 0;
      const mem = u8();
      mem.set(bytes, ptr);
      mem[ptr + bytes.length] = 0;
      strings.set(name, ptr);
      return ptr;
    },
    glGetUniformLocation: (name, namePtr) => {
      const program = shaderObjects.get(name);
      const uniforms = programUniforms.get(name);
      if (!program || !uniforms) return -1;
      const uniformName = readCString(namePtr);
      if (uniforms.byName.has(uniformName)) return uniforms.byName.get(uniformName);
      const location = getGl().getUniformLocation(program, uniformName);
      const id = location ? uniforms.locations.push(location) - 1 : -1;
      uniforms.byName.set(uniformName, id);
      return id;
    },
    glHint: (target, mode) => getGl().hint(target, mode),
    glInvalidateFramebuffer: (target, n, ptr) =>
      getGl().invalidateFramebuffer(target, Array.from(i32().subarray(ptr >> 2, (ptr >> 2) + n))),
    glIsEnabled: (cap) => (getGl().isEnabled(cap) ? 1 : 0),
    glLineWidth: (width) => getGl().lineWidth(width),
    glLinkProgram: (name) => {
      getGl().linkProgram(shaderObjects.get(name));
      // Linking again makes every location of the program new.
      programUniforms.set(name, { locations: [], byName: new Map() });
    },
    glPixelStorei: (pname, param) => getGl().pixelStorei(pname, param),
    glPolygonOffset: (factor, units) => getGl().polygonOffset(factor, units),
    glReadBuffer: (mode) => getGl().readBuffer(mode),
    glReadPixels: (x, y, w, h, format, type, ptr) => {
      const [view, offset] = pixelView(type, ptr);
      getGl().readPixels(x, y, w, h, format, type, view, offset);
    },
    glRenderbufferStorage: (target, format, w, h) => getGl().renderbufferStorage(target, format, w, h),
    glRenderbufferStorageMultisample: (target, samples, format, w, h) =>
      getGl().renderbufferStorageMultisample(target, samples, format, w, h),
    glScissor: (x, y, w, h) => getGl().scissor(x, y, w, h),
    glShaderSource: (shader, count, stringsPtr, lengthsPtr) => {
      const mem = i32();
      let source = '';
      for (let i = 0; i < count; i++) {
        const ptr = mem[(stringsPtr >> 2) + i];
        const len = lengthsPtr ? mem[(lengthsPtr >> 2) + i] : -1;
        source += len < 0 ? readCString(ptr) : readString(ptr, len);
      }
      getGl().shaderSource(shaderObjects.get(shader), source);
    },
    glStencilFunc: (func, ref, mask) => getGl().stencilFunc(func, ref, mask),
    glStencilFuncSeparate: (face, func, ref, mask) => getGl().stencilFuncSeparate(face, func, ref, mask),
    glStencilMask: (mask) => getGl().stencilMask(mask),
    glStencilMaskSeparate: (face, mask) => getGl().stencilMaskSeparate(face, mask),
    glStencilOp: (fail, zfail, zpass) => getGl().stencilOp(fail, zfail, zpass),
    glStencilOpSeparate: (face, fail, zfail, zpass) => getGl().stencilOpSeparate(face, fail, zfail, zpass),
    glTexImage2D: (target, level, internalFormat, w, h, border, format, type, ptr) => {
      if (!ptr) {
        getGl().texImage2D(target, level, internalFormat, w, h, border, format, type, null);
        return;
      }
      const [view, offset] = pixelView(type, ptr);
      getGl().texImage2D(target, level, internalFormat, w, h, border, format, type, view, offset);
    },
    glTexParameterf: (target, pname, param) => getGl().texParameterf(target, pname, param),
    glTexParameteri: (target, pname, param) => getGl().texParameteri(target, pname, param),
    glTexStorage2D: (target, levels, format, w, h) => getGl().texStorage2D(target, levels, format, w, h),
    glTexSubImage2D: (target, level, x, y, w, h, format, type, ptr) => {
      const [view, offset] = pixelView(type, ptr);
      getGl().texSubImage2D(target, level, x, y, w, h, format, type, view, offset);
    },
    glUniform1f: (loc, x) => getGl().uniform1f(uniform(loc), x),
    glUniform2f: (loc, x, y) => getGl().uniform2f(uniform(loc), x, y),
    glUniform3f: (loc, x, y, z) => getGl().uniform3f(uniform(loc), x, y, z),
    glUniform4f: (loc, x, y, z, w) => getGl().uniform4f(uniform(loc), x, y, z, w),
    glUniform1i: (loc, x) => getGl().uniform1i(uniform(loc), x),
    glUniform2i: (loc, x, y) => getGl().uniform2i(uniform(loc), x, y),
    glUniform1fv: (loc, n, ptr) => getGl().uniform1fv(uniform(loc), f32(), ptr >> 2, n),
    glUniform2fv: (loc, n, ptr) => getGl().uniform2fv(uniform(loc), f32(), ptr >> 2, n * 2),
    glUniform3fv: (loc, n, ptr) => getGl().uniform3fv(uniform(loc), f32(), ptr >> 2, n * 3),
    glUniform4fv: (loc, n, ptr) => getGl().uniform4fv(uniform(loc), f32(), ptr >> 2, n * 4),
    glUniform1iv: (loc, n, ptr) => getGl().uniform1iv(uniform(loc), i32(), ptr >> 2, n),
    glUniformMatrix3fv: (loc, n, transpose, ptr) =>
      getGl().uniformMatrix3fv(uniform(loc), !!transpose, f32(), ptr >> 2, n * 9),
    glUniformMatrix4fv: (loc, n, transpose, ptr) =>
      getGl().uniformMatrix4fv(uniform(loc), !!transpose, f32(), ptr >> 2, n * 16),
    glUseProgram: (name) => {
      currentProgram = name;
      getGl().useProgram(shaderObjects.get(name));
    },
    glVertexAttrib4f: (index, x, y, z, w) => getGl().vertexAttrib4f(index, x, y, z, w),
    glVertexAttribDivisor: (index, divisor) => getGl().vertexAttribDivisor(index, divisor),
    glVertexAttribIPointer: (index, size, type, stride, offset) =>
      getGl().vertexAttribIPointer(index, size, type, stride, offset),
    glVertexAttribPointer: (index, size, type, normalized, stride, offset) =>
      getGl().vertexAttribPointer(index, size, type, !!normalized, stride, offset),
    glViewport: (x, y, w, h) => getGl().viewport(x, y, w, h),
  };

  // While the context is lost every call is a no-op returning 0: the page tells the module,
  // which drops its objects and makes them again once the context is back.
  const imports = {};
  for (const [name, fn] of Object.entries(gl)) {
    imports[name] = (...args) => (lost ? 0 : fn(...args));
  }

  return {
    imports,
    setContextLost(value) {
      lost = value;
    },
    resetObjects() {
      for (const table of [buffers, textures, framebuffers, renderbuffers, vertexArrays, shaderObjects]) {
        table.clear();
      }
      programUniforms.clear();
      currentProgram = 0;
    },
  };
}
