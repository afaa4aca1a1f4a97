#include "backends/web/WebRunner.h"

#include <algorithm>
#include <cmath>

#include "backends/audio/AudioDirector.h"
#include "backends/gl/SceneRenderer.h"
#include "backends/gl/ui/UiRenderer.h"
#include "backends/gl/ui/UiViewport.h"
#include "backends/input/InputRouter.h"
#include "backends/input/WebKeyCodes.h"
#include "backends/web/WebAbi.h"
#include "backends/web/WebSound.h"
#include "platform/ads/AdsSdk.h"
#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiElement.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SceneWalk.h"
#include "platform/vehicle/Vehicle.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

namespace br {

namespace {
/// The longest real time one frame steps: a tab that was throttled or stalled resumes with
/// one ordinary frame, not a jump.
constexpr double kLongestFrame = 0.1;
}  // namespace

/// One run in the page: the renderers, input and the page's state between frames.
class WebLoop {
  public:
    explicit WebLoop(Engine& engine) : m_engine(engine), m_input(engine) {}
    ~WebLoop() {
        m_engine.app().setOpener({});
        m_engine.app().setVibrator({});
    }

    bool open(bool online, std::string fontBytes) {
        m_online = online;
        if (!RenderSettings::of(m_engine)) m_ownSettings = std::make_unique<RenderSettings>(m_engine);
        if (!UiSystem::of(m_engine)) m_ownUi = std::make_unique<UiSystem>(m_engine);
        fitCanvas();
        std::string error;
        if (!m_scene.init(error) || !m_hud.init(std::move(fontBytes), error)) {
            Log::error("VIDEO: the renderer cannot start: " + error);
            return false;
        }
        m_engine.app().setOpener([](const std::string& url) {
            br_open_url(url.data(), static_cast<int32_t>(url.size()));
        });
        m_engine.app().setNetworkReachable(m_online);
        if (br_can_vibrate()) m_engine.app().setVibrator([](int ms) { br_vibrate(ms); });
        return true;
    }

    void resize(int width, int height, const SafeInsets& insets) {
        m_width = std::max(width, 1);
        m_height = std::max(height, 1);
        m_insetsPx = insets;
    }

    /// Gives the UI the canvas and safe area of the canvas's present size and lays it out.
    void fitCanvas() { fitUiToFramebuffer(*UiSystem::of(m_engine), m_width, m_height, m_insetsPx); }

    void pointer(int kind, int id, const Vector2& pixel) {
        const UiSystem* ui = UiSystem::of(m_engine);
        if (!ui) return;
        const Vector2 p = UiViewport(ui->screenSize(), m_width, m_height).toUnits(pixel);
        switch (kind) {
            case 0:
                m_input.pointerDown(id, p);
                break;
            case 1:
                m_input.pointerMove(id, p);
                break;
            case 2:
                m_input.pointerUp(id, p);
                break;
            default:
                m_input.pointerCancel(id);
                break;
        }
    }

    void key(bool down, const std::string& code) {
        if (const int k = keyFromWebCode(code)) down ? m_input.keyDown(k) : m_input.keyUp(k);
    }

    void setHidden(bool hidden) {
        if (hidden == m_hidden) return;
        m_hidden = hidden;
        if (hidden) {
            // Keys and fingers let go while the page is hidden never arrive.
            m_input.releaseAll();
            m_engine.setAppInBackground(true);
            // The loop stands still while hidden: the sound hears of the background now.
            playSound();
            return;
        }
        // A full-screen ad holds the app's focus until it closes; it gives it back.
        const AdsSdk* ads = AdsSdk::find(m_engine);
        if (!ads || !ads->fullScreenAd()) m_engine.setAppInBackground(false);
        m_resumed = true;
    }

    void setFocused(bool focused) {
        if (!focused) m_input.releaseAll();
    }

    void setOnline(bool online) {
        m_online = online;
        m_engine.app().setNetworkReachable(online);
    }

    void contextLost() {
        if (m_contextLost) return;
        m_contextLost = true;
        m_scene.contextLost();
        m_hud.contextLost();
    }
    void contextRestored() { m_restoreDue = m_contextLost; }

    bool findControl(std::string_view path, ScreenRect& pixels) const {
        // The first of that name on screen: a scene kept alive across loads may hold a hidden
        // control of the same name.
        const size_t slash = path.find('/');
        const std::string_view first = path.substr(0, slash);
        SceneObject* object = m_engine.findFirst([&](const SceneObject& o) {
            return o.name() == first && (slash != std::string_view::npos || o.activeInHierarchy());
        });
        if (object && slash != std::string_view::npos) object = object->findDescendant(path.substr(slash + 1));
        const UiElement* element = object ? object->getComponent<UiElement>() : nullptr;
        const UiSystem* ui = UiSystem::of(m_engine);
        if (!element || !ui || !object->activeInHierarchy()) return false;
        const UiViewport view(ui->screenSize(), m_width, m_height);
        Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (const Vector2& corner : element->screenCorners()) {
            const Vector2 p = view.toPixels(corner);
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        // The framebuffer counts rows from the bottom, the page from the top.
        pixels = {{lo.x, static_cast<float>(m_height) - hi.y}, hi - lo};
        return true;
    }

    bool hidden() const { return m_hidden; }
    const Engine& engine() const { return m_engine; }
    /// A lost context waits for the page to give it back; false (reason logged) when the
    /// renderers cannot rebuild in it.
    bool restore() {
        if (!m_restoreDue) return true;
        m_restoreDue = false;
        m_contextLost = false;
        std::string error;
        if (!m_scene.init(error) || !m_hud.initCanvas(error)) {
            Log::error("VIDEO: the renderer cannot start again in the new WebGL context: " + error);
            return false;
        }
        Log::info("VIDEO: the WebGL context was given back and the renderer rebuilt in it");
        return true;
    }

    double frameStep(double nowMs, double fixedStep) {
        const double dt = m_lastMs < 0 || m_resumed ? 1.0 / 60.0 : (nowMs - m_lastMs) / 1000.0;
        m_lastMs = nowMs;
        m_resumed = false;
        return fixedStep > 0 ? fixedStep : std::clamp(dt, 0.0, kLongestFrame);
    }

    /// Brings the page's sound in line with the game's audio sources.
    void playSound() { m_audio.update(m_engine, m_sound); }

    void draw() {
        if (m_contextLost) return;
        fitCanvas();
        const UiViewport view(UiSystem::of(m_engine)->screenSize(), m_width, m_height);
        m_scene.render(m_engine, m_width, m_height);
        m_hud.render(m_engine, view, m_width, m_height);
    }

  private:
    Engine& m_engine;
    std::unique_ptr<RenderSettings> m_ownSettings;
    std::unique_ptr<UiSystem> m_ownUi;
    SceneRenderer m_scene;
    UiRenderer m_hud;
    InputRouter m_input;
    AudioDirector m_audio;
    WebSound m_sound;
    SafeInsets m_insetsPx{};
    int m_width = 1280, m_height = 720;
    double m_lastMs = -1;
    bool m_hidden = false;
    bool m_resumed = false;
    bool m_online = true;
    bool m_contextLost = false;
    bool m_restoreDue = false;
};

WebRunner::WebRunner() = default;
WebRunner::~WebRunner() = default;

int WebRunner::open(Engine& engine) {
    m_loop = std::make_unique<WebLoop>(engine);
    m_loop->resize(m_width, m_height, m_insets);
    return m_loop->open(m_online, fontBytes) ? 0 : kNoWebGl;
}

void WebRunner::resize(int pixelWidth, int pixelHeight, const SafeInsets& insetsPx) {
    m_width = pixelWidth;
    m_height = pixelHeight;
    m_insets = insetsPx;
    if (m_loop) m_loop->resize(pixelWidth, pixelHeight, insetsPx);
}

void WebRunner::pointer(int kind, int id, const Vector2& pixel) {
    if (m_loop) m_loop->pointer(kind, id, pixel);
}

void WebRunner::key(bool down, const std::string& code) {
    if (m_loop) m_loop->key(down, code);
}

void WebRunner::setHidden(bool hidden) {
    if (m_loop) m_loop->setHidden(hidden);
}

void WebRunner::setFocused(bool focused) {
    if (m_loop) m_loop->setFocused(focused);
}

void WebRunner::setOnline(bool online) {
    m_online = online;
    if (m_loop) m_loop->setOnline(online);
}

double WebRunner::probe(std::string_view name) const {
    const Engine* engine = m_loop ? &m_loop->engine() : nullptr;
    if (!engine) return std::nan("");
    if (name == "gameTime") return engine->time().gameTime;
    if (name == "timeScale") return engine->time().timeScale;
    if (name == "frames") return static_cast<double>(engine->time().frameCount);
    if (name == "background") return engine->appInBackground() ? 1 : 0;
    if (name == "fullScreenAd") {
        const AdsSdk* ads = AdsSdk::find(*engine);
        return ads && ads->fullScreenAd() ? 1 : 0;
    }
    if (name == "speedKmh" || name == "headingDeg") {
        for (const Vehicle* v : activeComponents<Vehicle>(*engine)) {
            if (name == "speedKmh") return v->speedKmh();
            const Vector3 forward = v->transform().forward();
            return std::atan2(forward.x, forward.z) * Mathf::kRad2Deg;
        }
    }
    return std::nan("");
}

bool WebRunner::findControl(std::string_view path, ScreenRect& pixels) const {
    return m_loop && m_loop->findControl(path, pixels);
}

void WebRunner::contextLost() {
    if (m_loop) m_loop->contextLost();
}

void WebRunner::contextRestored() {
    if (m_loop) m_loop->contextRestored();
}

bool WebRunner::pumpEvents(Engine& engine) {
    // The page delivers its events between frames, as they happen; here the UI takes the
    // canvas's present size.
    m_loop->fitCanvas();
    return !engine.app().quitRequested();
}

bool WebRunner::waitWhilePaused(Engine&) {
    // A hidden page gets no animation frames in most browsers; where it still does, the game
    // stands still as a phone app in the background does.
    return m_loop->hidden();
}

int WebRunner::restoreContext(Engine&) {
    return m_loop->restore() ? 0 : kNoWebGl;
}

double WebRunner::frameStep(Engine&) {
    return m_loop->frameStep(m_nowMs, fixedStep);
}

int WebRunner::present(Engine&) {
    if (!m_drawNext) return 0;
    m_loop->draw();
    m_loop->playSound();
    return 0;
}

void WebRunner::close(Engine&, int) {
    m_loop.reset();
}

}  // namespace br
