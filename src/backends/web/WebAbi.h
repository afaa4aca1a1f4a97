#pragma once

// The boundary between the game's WebAssembly module (busride.wasm) and the page that runs it
// (web/*.js). Everything the module asks of the browser is an import declared here; everything
// the page calls is an export defined in app/WebMain.cpp. Numbers are i32 unless said; strings are a
// pointer into the module's memory and a length in bytes (UTF-8, not NUL-terminated); pixels are
// the canvas's device pixels, origin at the top-left.
//
// Besides these, the module imports:
// - the OpenGL ES 3.0 functions the renderer calls, from module "env" under their GL names
//   (glBindBuffer, ...), with the C signatures of <GLES3/gl3.h>; GL object names are small
//   integers the page maps to WebGL objects, 0 being none (web/gl.js);
// - the WASI calls its C library makes, from "wasi_snapshot_preview1": stdout and stderr lines go
//   to the console (web/wasi.js); the module reads no files through WASI.

#include <cstdint>

#define BR_IMPORT(name) extern "C" __attribute__((import_module("busride"), import_name(#name)))

// --- Time -------------------------------------------------------------------------------------
/// Milliseconds on the page's monotonic clock (performance.now()), as an f64.
BR_IMPORT(br_now_ms) double br_now_ms();

// --- The asset bundle (fetched by the page before br_start) ----------------------------------
/// Size in bytes of the bundle's file at `path` (relative to the assets folder, '/'-separated,
/// e.g. "levels/level1.json"), or -1 when the bundle has no such file.
BR_IMPORT(br_asset_size) int32_t br_asset_size(const char* path, int32_t pathLen);
/// Copies that file's bytes to `dst` (br_asset_size bytes); returns the bytes copied or -1.
BR_IMPORT(br_asset_read) int32_t br_asset_read(const char* path, int32_t pathLen, uint8_t* dst);
/// The names of the files directly in `folder` ("" for the top), newline-separated, into `dst`
/// up to `cap` bytes; returns the length the whole list needs (call again with a larger buffer
/// when it is more than `cap`).
BR_IMPORT(br_asset_list) int32_t br_asset_list(const char* folder, int32_t folderLen, char* dst, int32_t cap);

// --- The save (the browser's local storage; one value per key, written whole) ----------------
/// Size in bytes of the stored value of `key`, or -1 when there is none or storage is refused.
BR_IMPORT(br_store_size) int32_t br_store_size(const char* key, int32_t keyLen);
/// Copies the stored value of `key` to `dst`; returns the bytes copied or -1.
BR_IMPORT(br_store_read) int32_t br_store_read(const char* key, int32_t keyLen, uint8_t* dst);
/// Stores `bytes` as the whole value of `key`, replacing the old one in one step. Returns 0, or
/// a reason the page wrote into its last-error text (1 quota exceeded, 2 storage refused).
BR_IMPORT(br_store_write) int32_t br_store_write(const char* key, int32_t keyLen, const uint8_t* bytes,
                                                 int32_t len);
/// Removes `key` (nothing when absent).
BR_IMPORT(br_store_remove) void br_store_remove(const char* key, int32_t keyLen);
/// The last failed write's reason, as text, into `dst` up to `cap` bytes; returns its length.
BR_IMPORT(br_store_error) int32_t br_store_error(char* dst, int32_t cap);

// --- The page -----------------------------------------------------------------------------------
/// Opens `url` in a new tab.
BR_IMPORT(br_open_url) void br_open_url(const char* url, int32_t len);
/// Vibrates the device for `milliseconds` (navigator.vibrate; nothing where there is none).
BR_IMPORT(br_vibrate) void br_vibrate(int32_t milliseconds);
/// Whether the device can vibrate (1) or not (0).
BR_IMPORT(br_can_vibrate) int32_t br_can_vibrate();
/// The run ended with `code` (the player quit, or the autopilot finished); the page shows it.
BR_IMPORT(br_exit) void br_exit(int32_t code);

// --- Sound (Web Audio; web/audio.js, fed by WebSound.cpp) ------------------------------------
// Clips and voices are numbered by the module; a voice plays one clip at a time, and the module
// never gives a voice number a second meaning. Calls about a voice that is silent (never started,
// stopped, or over) do nothing. Before the page may make sound (browsers wait for the player's
// first click or key) it keeps what these calls asked for and starts it then, voices started
// earlier as far into their clips as they would be by then.
/// Defines clip `clip` from `count` mono 16-bit samples at `rate` Hz, once, before it first
/// plays; the page copies them.
BR_IMPORT(br_audio_clip) void br_audio_clip(int32_t clip, const int16_t* samples, int32_t count, int32_t rate);
/// Starts `clip` on voice `voice` (stopping what the voice played) at `offsetSeconds` into it
/// (a loop wraps it round its length), looping or once, at `volume` 0..1, playback rate 1.
BR_IMPORT(br_audio_play) void br_audio_play(int32_t voice, int32_t clip, int32_t loop, double offsetSeconds,
                                            double volume);
/// Sets a voice's volume 0..1 and its playback rate (1 as made): the engine hum's pitch.
BR_IMPORT(br_audio_set) void br_audio_set(int32_t voice, double volume, double rate);
/// Stops voice `voice` (nothing when silent).
BR_IMPORT(br_audio_stop) void br_audio_stop(int32_t voice);

// Exports (app/WebMain.cpp), called by the page:
//   br_alloc(bytes) -> ptr, br_free(ptr)         memory for strings the page passes in
//   br_start(args, len) -> code                  NUL-separated command-line words made from the
//                                                URL's parameters ("--level\0" "3\0"); 0 when the
//                                                game started, else an exit code (bad options)
//   br_device(phone, memoryMB)                  before br_start: 1 when the page is on a touch screen
//                                                with no mouse (played as a phone), and the device's
//                                                memory in MiB as the browser estimates it (0: unknown)
//   br_resize(cssW, cssH, pixelW, pixelH, left, top, right, bottom)
//                                                the canvas's size, and the safe-area insets in
//                                                device pixels
//   br_frame(nowMs) -> int                       one animation frame: -1 to go on, else the exit
//                                                code the run ended with
//   br_pointer(kind, id, x, y)                   x, y f32; kind 0 down, 1 move, 2 up, 3 cancel (lets go
//                                                without a click); id: 0 the mouse, 1.. fingers
//   br_key(down, code, len)                      KeyboardEvent.code ("ArrowLeft", "Space", ...)
//   br_visibility(hidden)                        the page went to the background (1) or back (0)
//   br_focus(focused)                            the page lost (0) or regained (1) the focus
//   br_network(online)                           navigator.onLine changed
//   br_context_lost(), br_context_restored()     the WebGL context was lost or given back
//   br_find_control(path, len, rect) -> 0|1      for tests and tools: where the control named
//                                                "name" or "Parent/name" is drawn, as 4 f32 at
//                                                rect (x, y, width, height; device pixels from
//                                                the top-left); 0 when it is not on screen
//   br_scene_name(dst, cap) -> len               the running scene's name
//   br_probe(name, len) -> f64                   a figure of the game for tests (WebRunner::probe)
//   br_app_icon(size) -> ptr                     the app's icon, size² RGBA pixels (build time)
