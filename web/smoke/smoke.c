// A stand-in for the game's module that exercises the page: it takes every export the page
// calls, prints what it is given, draws one triangle through the GL imports, reads a file of the
// asset bundle and writes and reads back the save. Its exports are named in the source
// (export_name), its imports left for the page (--allow-undefined). Build:
//   clang-19 --target=wasm32-wasi --sysroot=/usr -O2 -mexec-model=reactor -Wl,--allow-undefined \
//     -o busride.wasm smoke.c              (tests/web/browser/smoke.mjs does it)
// Options: --frames N (how many frames to draw before the run ends, default 120; 0 runs on).
#include <GLES3/gl3.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// #name turns the macro argument into the import's string name, so the name given here must match
// the page's spelling exactly.
#define BR_IMPORT(name) __attribute__((import_module("busride"), import_name(#name)))
#define BR_EXPORT(name) __attribute__((export_name(#name)))

BR_IMPORT(br_now_ms) double br_now_ms(void);
// Strings cross to the page as an address in the module's memory and a byte count, without relying
// on a terminator.
BR_IMPORT(br_asset_size) int32_t br_asset_size(const char* path, int32_t len);
BR_IMPORT(br_asset_read) int32_t br_asset_read(const char* path, int32_t len, uint8_t* dst);
BR_IMPORT(br_asset_list) int32_t br_asset_list(const char* folder, int32_t len, char* dst, int32_t cap);
BR_IMPORT(br_store_size) int32_t br_store_size(const char* key, int32_t len);
BR_IMPORT(br_store_read) int32_t br_store_read(const char* key, int32_t len, uint8_t* dst);
BR_IMPORT(br_store_write) int32_t br_store_write(const char* key, int32_t len, const uint8_t* bytes, int32_t n);
BR_IMPORT(br_store_error) int32_t br_store_error(char* dst, int32_t cap);
BR_IMPORT(br_exit) void br_exit(int32_t code);
BR_IMPORT(br_can_vibrate) int32_t br_can_vibrate(void);
BR_IMPORT(br_vibrate) void br_vibrate(int32_t milliseconds);
// Calls the page does not offer: the module still loads, and they do nothing.
BR_IMPORT(br_not_in_the_page) int32_t br_not_in_the_page(int32_t x);
__attribute__((import_module("wasi_snapshot_preview1"), import_name("sock_shutdown"))) int32_t
wasiSockShutdown(int32_t fd, int32_t how);

static int g_framesToDraw = 120;
static int g_frames;
static int g_width = 1, g_height = 1;
static GLuint g_program, g_vao, g_buffer;
// GL silently ignores a uniform set at location -1, so this is a harmless value until the program
// is linked.
static GLint g_colourLocation = -1;

// Gives the page access to the module's own heap; a block from br_alloc goes back through br_free.
BR_EXPORT(br_alloc) void* br_alloc(int32_t bytes) { return malloc((size_t)bytes); }
BR_EXPORT(br_free) void br_free(void* ptr) { free(ptr); }

static void printBundleFile(const char* path) {
    int32_t size = br_asset_size(path, (int32_t)strlen(path));
    if (size < 0) {
        printf("asset %s: missing\n", path);
        return;
    }
    // The extra byte is for the terminator, which the page's read does not supply. An empty file
    // thus still gets a valid one-byte block.
    char* bytes = malloc((size_t)size + 1);
    int32_t read = br_asset_read(path, (int32_t)strlen(path), (uint8_t*)bytes);
    // A failed read gives a negative count, which is turned into an empty string instead of an
    // index before the block.
    bytes[read < 0 ? 0 : read] = 0;
    printf("asset %s: %d bytes: %s\n", path, size, bytes);
    free(bytes);
}

static void printBundleList(const char* folder) {
    // Deliberately tiny, so the first call meets a buffer that is too short. The code relies on
    // the return being the full length needed: a 15-byte list must give 15 even though only 4
    // bytes fit.
    char small[4];
    int32_t need = br_asset_list(folder, (int32_t)strlen(folder), small, sizeof small);
    char* list = malloc((size_t)need + 1);
    br_asset_list(folder, (int32_t)strlen(folder), list, need);
    list[need] = 0;
    // Names come separated by newlines; commas keep the whole list on one line of output.
    for (char* c = list; *c; c++)
        if (*c == '\n') *c = ',';
    printf("list \"%s\": %s\n", folder, list);
    free(list);
}

static void printStored(const char* key) {
    int32_t size = br_store_size(key, (int32_t)strlen(key));
    if (size < 0) {
        printf("store %s: none\n", key);
        return;
    }
    char* value = malloc((size_t)size + 1);
    int32_t read = br_store_read(key, (int32_t)strlen(key), (uint8_t*)value);
    value[read < 0 ? 0 : read] = 0;
    printf("store %s: %d bytes: %s\n", key, size, value);
    free(value);
}

// The first print shows what an earlier run left in the store, or none; the last shows what this
// run wrote.
static void checkStorage(void) {
    printStored("smoke");
    // Holds a three-byte UTF-8 character and a control byte, 17 bytes in all, so a store that
    // treats values as plain text or counts characters would show up in the size or content read
    // back.
    const char value[] = "saved \xe2\x98\x83 \x01 bytes";
    int32_t code = br_store_write("smoke", 5, (const uint8_t*)value, (int32_t)strlen(value));
    if (code != 0) {
        char error[200];
        int32_t n = br_store_error(error, sizeof error - 1);
        // The error's length may exceed the buffer, so the terminator is clamped: a length of 250
        // puts it at index 199, the last one.
        error[n < (int32_t)sizeof error - 1 ? n : (int32_t)sizeof error - 1] = 0;
        printf("store write: %d (%s)\n", code, error);
    } else {
        printf("store write: 0\n");
    }
    printStored("smoke");
}

BR_EXPORT(br_start) int32_t br_start(const char* args, int32_t len) {
    printf("start:");
    // The arguments are packed one after another, each ending in a zero byte, and len covers them
    // all. A step is the string's length plus that zero.
    for (int32_t at = 0; at < len; at += (int32_t)strlen(args + at) + 1) {
        printf(" [%s]", args + at);
        // "--frames" and its zero take 9 bytes, so the value starts at at + 9; the bound keeps a
        // trailing "--frames" from reading past the end. The value is still printed as an argument
        // of its own on the next pass.
        if (strcmp(args + at, "--frames") == 0 && at + 9 < len) g_framesToDraw = atoi(args + at + 9);
        // Ends the start with a nonzero code before the asset and store checks run.
        if (strcmp(args + at, "--fail") == 0) return 3;
    }
    printf("\n");
    // Prints a verdict instead of the time, which would differ on every run.
    printf("clock %s\n", br_now_ms() >= 0 ? "ok" : "bad");
    printBundleFile("smoke/hello.txt");
    printBundleFile("absent.txt");
    printBundleList("");
    printBundleList("smoke");
    checkStorage();
    printf("missing imports: %d %d\n", br_not_in_the_page(5), wasiSockShutdown(3, 0));
    printf("can vibrate %d\n", br_can_vibrate());
    fprintf(stderr, "a line on stderr\n");
    br_vibrate(20);
    return 0;
}

BR_EXPORT(br_resize) void br_resize(int32_t cssW, int32_t cssH, int32_t w, int32_t h, int32_t l, int32_t t,
                                    int32_t r, int32_t b) {
    // Only w and h are kept, for the viewport and the pixel read; the CSS size and the insets are
    // just printed.
    g_width = w;
    g_height = h;
    printf("resize %dx%d css %dx%d insets %d %d %d %d\n", w, h, cssW, cssH, l, t, r, b);
}

static GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    // Two pieces, the first with its length and the second NUL-terminated, as GL allows.
    const char* pieces[2] = {"#version 300 es\n", source};
    // 16 is the exact length of the version line with its newline; -1 tells GL to look for the
    // terminator.
    GLint lengths[2] = {16, -1};
    glShaderSource(shader, 2, pieces, lengths);
    glCompileShader(shader);
    GLint ok = 0, logLength = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    if (!ok) {
        char log[512];
        glGetShaderInfoLog(shader, sizeof log, NULL, log);
        fprintf(stderr, "shader failed: %s\n", log);
    }
    return shader;
}

static void makeObjects(void) {
    GLuint vs = compile(GL_VERTEX_SHADER,
                        "in vec2 position;\n"
                        "void main() { gl_Position = vec4(position, 0.0, 1.0); }\n");
    GLuint fs = compile(GL_FRAGMENT_SHADER,
                        "precision mediump float;\n"
                        "uniform vec3 colour;\n"
                        "out vec4 fragment;\n"
                        "void main() { fragment = vec4(colour, 1.0); }\n");
    g_program = glCreateProgram();
    glAttachShader(g_program, vs);
    glAttachShader(g_program, fs);
    // Takes effect only at the next link, so it must come before glLinkProgram. Index 0 is the one
    // the vertex array set-up below uses.
    glBindAttribLocation(g_program, 0, "position");
    glLinkProgram(g_program);
    GLint linked = 0;
    glGetProgramiv(g_program, GL_LINK_STATUS, &linked);
    // The shaders are still attached, so GL only marks them and frees them when the program goes.
    glDeleteShader(vs);
    glDeleteShader(fs);
    g_colourLocation = glGetUniformLocation(g_program, "colour");
    printf("program linked %d colour at %d\n", linked, g_colourLocation);

    static const float triangle[] = {-0.8f, -0.8f, 0.8f, -0.8f, 0.0f, 0.8f};
    glGenVertexArrays(1, &g_vao);
    glBindVertexArray(g_vao);
    glGenBuffers(1, &g_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, g_buffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // With a buffer bound, the last argument is an offset into it, not an address. The vertex
    // array records this set-up, so draw() need only bind g_vao.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, (const void*)0);
    glBindVertexArray(0);
}

static void draw(void) {
    glViewport(0, 0, g_width, g_height);
    // Blue behind an orange triangle lets one pixel tell whether the triangle was drawn: roughly
    // 255 128 0 if it was, 0 0 255 if only the clear worked.
    glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(g_program);
    glUniform3f(g_colourLocation, 1.0f, 0.5f, 0.0f);
    glBindVertexArray(g_vao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

BR_EXPORT(br_frame) int32_t br_frame(double nowMs) {
    (void)nowMs;
    // GL objects are made on the first frame, not in br_start, and again whenever the counter has
    // been set back to 0.
    if (g_frames == 0) {
        printf("GL_VERSION %s\n", (const char*)glGetString(GL_VERSION));
        makeObjects();
    }
    draw();
    if (g_frames == 0) {
        uint8_t centre[4] = {0};
        // Read in the same call as the draw, since a browser may clear the drawing buffer once the
        // frame is shown. The centre lies well inside the triangle, which at that height spans
        // -0.4 to 0.4 in clip space.
        glReadPixels(g_width / 2, g_height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
        GLint viewport[4] = {0};
        glGetIntegerv(GL_VIEWPORT, viewport);
        printf("centre pixel %d %d %d viewport %d %d\n", centre[0], centre[1], centre[2], viewport[2], viewport[3]);
    }
    g_frames++;
    // A limit of 0 or less never ends the run. The same code, 7, goes out both through br_exit and
    // as the return value, while -1 means keep going.
    if (g_framesToDraw > 0 && g_frames >= g_framesToDraw) {
        printf("frames done %d\n", g_frames);
        br_exit(7);
        return 7;
    }
    return -1;
}

BR_EXPORT(br_pointer) void br_pointer(int32_t kind, int32_t id, float x, float y) {
    printf("pointer %d %d %g %g\n", kind, id, (double)x, (double)y);
}

// One control, "Menu/Play", at a fixed place in device pixels.
BR_EXPORT(br_find_control) int32_t br_find_control(const char* path, int32_t len, float* rect) {
    // The path has no promised terminator, so its length is checked before the bytes. On a
    // mismatch rect is left untouched.
    if (len != 9 || memcmp(path, "Menu/Play", 9) != 0) return 0;
    rect[0] = 100;
    rect[1] = 50;
    rect[2] = 40;
    rect[3] = 20;
    return 1;
}

BR_EXPORT(br_scene_name) int32_t br_scene_name(char* dst, int32_t cap) {
    const char name[] = "smoke";
    // Writes no terminator; the caller goes by the count. A cap of 3 yields "smo" and 3.
    int32_t n = cap < 5 ? cap : 5;
    memcpy(dst, name, (size_t)n);
    return n;
}

// One figure, "frames": the frames drawn since the start or the last lost context.
BR_EXPORT(br_probe) double br_probe(const char* name, int32_t len) {
    // An unknown name gives NaN, because 0 is a real count of frames.
    if (len == 6 && memcmp(name, "frames", 6) == 0) return g_frames;
    return __builtin_nan("");
}

// A flat blue icon, up to 1024 pixels square.
BR_EXPORT(br_app_icon) const uint8_t* br_app_icon(int32_t size) {
    // One static buffer serves all calls: the caller must not free it, and the next call
    // overwrites it. It fits the largest icon at four bytes a pixel, and smaller ones are packed
    // with no gap between rows.
    static uint8_t icon[1024 * 1024 * 4];
    if (size < 1 || size > 1024) return 0;
    for (int32_t i = 0; i < size * size; i++) {
        icon[i * 4] = 26;
        icon[i * 4 + 1] = 82;
        icon[i * 4 + 2] = 158;
        icon[i * 4 + 3] = 255;
    }
    return icon;
}

BR_EXPORT(br_key) void br_key(int32_t down, const char* code, int32_t len) {
    // The precision stops printf after len bytes, as code need not end in a zero.
    printf("key %d %.*s\n", down, (int)len, code);
}

BR_EXPORT(br_visibility) void br_visibility(int32_t hidden) { printf("visibility %d\n", hidden); }
BR_EXPORT(br_focus) void br_focus(int32_t focused) { printf("focus %d\n", focused); }
BR_EXPORT(br_network) void br_network(int32_t online) { printf("network %d\n", online); }
BR_EXPORT(br_device) void br_device(int32_t phone, int32_t memoryMB) { printf("device %d %d\n", phone, memoryMB); }

BR_EXPORT(br_context_lost) void br_context_lost(void) {
    printf("context lost\n");
    // The GL names are not deleted, since they went with the context; a zero count makes br_frame
    // build new ones.
    g_frames = 0;
}

BR_EXPORT(br_context_restored) void br_context_restored(void) {
    // The old names mean nothing now; the next frame makes everything again.
    printf("context restored\n");
    // Reset here as well, because a frame run between the loss and the return would have raised
    // the count and the objects would not be rebuilt.
    g_frames = 0;
}
