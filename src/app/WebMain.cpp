// The game's entry points in the browser: the page calls these (see WebAbi.h). One run of the
// game lives here between calls, as main() holds it on the desktop.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRun.h"
#include "art/SpriteFactory.h"
#include "backends/web/BrowserStorage.h"
#include "backends/web/WebAbi.h"
#include "backends/web/WebRunner.h"
#include "content/GameContent.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#define BR_EXPORT(name) extern "C" __attribute__((export_name(#name)))

namespace br {
namespace {

/// Real milliseconds a fast run (the autopilot) steps the game for in one animation frame before
/// it draws that frame: the game runs several times faster than real time, and the page still
/// shows where it is.
constexpr double kFastStepBudgetMs = 40;
/// The font of the HUD's text, in the bundle.
constexpr const char* kFontFile = "/assets/fonts/DejaVuSans-Bold.ttf";

struct WebApp {
    BrowserStorage storage;
    std::optional<ContentResult<GameContent>> content;
    std::unique_ptr<GameRun> run;
    WebRunner runner;
    /// The exit code once the run has ended, else -1.
    int exitCode = -1;
    /// The autopilot plays faster than real time.
    bool fast = false;
    /// What the page said of the device before the start (br_device).
    bool phone = false;
    int memoryMB = 0;
};

WebApp& app() {
    static WebApp instance;
    return instance;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "busride: %s\n", message.c_str());
    std::fflush(stderr);
    return 2;
}

// Ends the run with `code`: what the options asked to be told, the save, and the page told.
int end(int code) {
    WebApp& a = app();
    code = a.run->finish(code);
    a.exitCode = code;
    br_exit(code);
    return code;
}

// The page shows stdout as the console's log and stderr as its errors: the game's own lines go to
// stdout, its warnings and errors to stderr, each with the log's prefix.
void logToTheConsole(LogLevel shown) {
    Log::setEcho(false);
    Log::addSink([shown](const LogEntry& entry) {
        if (entry.level < shown) return;
        const bool trouble = entry.level >= LogLevel::Warning;
        const char* prefix = entry.level == LogLevel::Error     ? "error: "
                             : entry.level == LogLevel::Warning ? "warning: "
                             : entry.level == LogLevel::Debug   ? "debug: "
                                                                : "";
        std::fprintf(trouble ? stderr : stdout, "%s%s\n", prefix, entry.text.c_str());
    });
}

int start(const std::vector<std::string>& words) {
    WebApp& a = app();
    std::vector<const char*> argv{"busride"};
    for (const std::string& w : words)
        argv.push_back(w.c_str());
    std::string error;
    auto options = CommandLine::parse(static_cast<int>(argv.size()), argv.data(), error);
    if (!options) return fail(error);
    logToTheConsole(options->verbose ? LogLevel::Debug : LogLevel::Info);
    // The game never starts on half-read content.
    a.content = loadGameContent(BrowserStorage::kAssetsRoot, a.storage);
    if (!a.content->ok()) return fail("the game's data files are damaged:\n" + a.content->errorText());
    const size_t buses = a.content->value().fleet.buses.size();
    if (options->bus && *options->bus >= static_cast<int>(buses))
        return fail("--bus " + std::to_string(*options->bus) + " is not in the garage (buses 0 to " +
                    std::to_string(buses - 1) + ")");

    std::string font, fontError;
    if (a.storage.read(kFontFile, 16u << 20, font, fontError) != Storage::ReadStatus::Ok)
        Log::error("TEXT: the bundle has no font (" + std::string(kFontFile) + "); texts are not drawn");
    a.runner.fontBytes = std::move(font);

    a.run = std::make_unique<GameRun>(*options, a.content->value(), BrowserStorage::kDataRoot, &a.storage);
    // A touch screen with no mouse is played as a phone: no keyboard, so no key hints or bindings.
    a.run->engine().app().setIsPhone(a.phone);
    a.run->engine().app().setSystemMemoryMB(a.memoryMB);
    a.fast = options->autoplayWanted();
    // A run of a set number of frames is reproducible, as on the desktop: each steps 1/60 s
    // whatever the page's clock says, so its last frame is the same picture on any machine.
    if (a.fast || options->frames > 0) a.runner.fixedStep = 1.0 / 60.0;
    a.run->attach(a.runner);
    const int code = a.runner.start(a.run->engine());
    return code == Backend::kRunning ? 0 : end(code);
}

int frame(double nowMs) {
    WebApp& a = app();
    if (a.exitCode >= 0) return a.exitCode;
    if (!a.run) return 2;
    a.runner.setNow(nowMs);
    int code = Backend::kRunning;
    if (a.fast) {
        // Steps without drawing while the frame's budget lasts, then the one that is drawn.
        const double until = br_now_ms() + kFastStepBudgetMs;
        a.runner.drawNextFrame(false);
        while (code == Backend::kRunning && br_now_ms() < until)
            code = a.runner.step(a.run->engine());
        a.runner.drawNextFrame(true);
    }
    if (code == Backend::kRunning) code = a.runner.step(a.run->engine());
    return code == Backend::kRunning ? -1 : end(code);
}

}  // namespace
}  // namespace br

BR_EXPORT(br_alloc) void* br_alloc(int32_t bytes) {
    return std::malloc(static_cast<size_t>(bytes > 0 ? bytes : 1));
}

BR_EXPORT(br_free) void br_free(void* p) {
    std::free(p);
}

BR_EXPORT(br_device) void br_device(int32_t phone, int32_t memoryMB) {
    br::app().phone = phone != 0;
    br::app().memoryMB = memoryMB;
}

BR_EXPORT(br_start) int32_t br_start(const char* args, int32_t len) {
    std::vector<std::string> words;
    std::string word;
    for (int32_t i = 0; i < len; ++i) {
        if (args[i] != '\0') {
            word += args[i];
            continue;
        }
        words.push_back(word);
        word.clear();
    }
    if (!word.empty()) words.push_back(word);
    return br::start(words);
}

BR_EXPORT(br_frame) int32_t br_frame(double nowMs) {
    return br::frame(nowMs);
}

BR_EXPORT(br_resize)
void br_resize(int32_t, int32_t, int32_t pixelW, int32_t pixelH, int32_t left, int32_t top, int32_t right,
               int32_t bottom) {
    br::app().runner.resize(pixelW, pixelH,
                            {static_cast<float>(left), static_cast<float>(top), static_cast<float>(right),
                             static_cast<float>(bottom)});
}

BR_EXPORT(br_pointer) void br_pointer(int32_t kind, int32_t id, float x, float y) {
    br::app().runner.pointer(kind, id, {x, y});
}

BR_EXPORT(br_key) void br_key(int32_t down, const char* code, int32_t len) {
    br::app().runner.key(down != 0, std::string(code, static_cast<size_t>(len > 0 ? len : 0)));
}

BR_EXPORT(br_visibility) void br_visibility(int32_t hidden) {
    br::app().runner.setHidden(hidden != 0);
}

BR_EXPORT(br_focus) void br_focus(int32_t focused) {
    br::app().runner.setFocused(focused != 0);
}

BR_EXPORT(br_network) void br_network(int32_t online) {
    br::app().runner.setOnline(online != 0);
}

// For tests and tools in the page: where a named control is, and which scene runs.
BR_EXPORT(br_find_control) int32_t br_find_control(const char* path, int32_t len, float* rect) {
    br::ScreenRect r;
    if (!br::app().runner.findControl(std::string_view(path, static_cast<size_t>(len > 0 ? len : 0)), r))
        return 0;
    rect[0] = r.min.x;
    rect[1] = r.min.y;
    rect[2] = r.size.x;
    rect[3] = r.size.y;
    return 1;
}

BR_EXPORT(br_probe) double br_probe(const char* name, int32_t len) {
    return br::app().runner.probe(std::string_view(name, static_cast<size_t>(len > 0 ? len : 0)));
}

// The app's icon, `size` pixels square, RGBA rows from the top: the page's build makes its
// icons from it (web/make-icons.mjs). The pixels stay valid until the next call.
BR_EXPORT(br_app_icon) const uint8_t* br_app_icon(int32_t size) {
    static br::Pixmap icon;
    icon = br::SpriteFactory::appIcon(std::clamp(size, 16, 1024));
    return icon.rgba.data();
}

BR_EXPORT(br_scene_name) int32_t br_scene_name(char* dst, int32_t cap) {
    const auto& a = br::app();
    if (!a.run) return 0;
    const std::string& name = a.run->engine().activeScene().name();
    const int32_t n = std::min(static_cast<int32_t>(name.size()), cap);
    std::memcpy(dst, name.data(), static_cast<size_t>(n > 0 ? n : 0));
    return n;
}

BR_EXPORT(br_context_lost) void br_context_lost() {
    br::app().runner.contextLost();
}

BR_EXPORT(br_context_restored) void br_context_restored() {
    br::app().runner.contextRestored();
}
