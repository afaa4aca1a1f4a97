#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/Backend.h"
#include "platform/core/Math.h"
#include "platform/ui/UiAnchor.h"

namespace br {

class WebLoop;

/// The browser backend: the page calls once per animation frame and the runner steps the
/// shared loop (Backend::start, Backend::step), drawing with the GL renderer on WebGL2 and
/// playing sound on Web Audio; the page hands it input, the canvas's size and the page's
/// life-cycle events between frames (app/WebMain.cpp).
class WebRunner final : public Backend {
  public:
    WebRunner();
    ~WebRunner() override;

    /// Exit code of a run whose renderer cannot start (no WebGL2, or it cannot be made again).
    static constexpr int kNoWebGl = 3;

    /// The font of the HUD's text, read from the bundle by the app.
    std::string fontBytes;

    /// The canvas: its size in device pixels and the safe-area insets in device pixels.
    void resize(int pixelWidth, int pixelHeight, const SafeInsets& insetsPx);
    /// A pointer went down (kind 0), moved (1), went up (2) or was taken away (3) at a canvas
    /// point in device pixels; id 0 is the mouse, 1.. the fingers.
    void pointer(int kind, int id, const Vector2& pixel);
    /// A key went down or up (KeyboardEvent.code).
    void key(bool down, const std::string& code);
    /// The page went to the background (hidden) or came back.
    void setHidden(bool hidden);
    /// The page lost or regained the keyboard focus.
    void setFocused(bool focused);
    void setOnline(bool online);
    /// The WebGL context was lost; the renderers forget their objects without GL.
    void contextLost();
    /// The context is back: the renderers rebuild before the next frame.
    void contextRestored();
    /// Whether the coming step draws its frame (false for the steps a fast run skips drawing).
    void drawNextFrame(bool draw) { m_drawNext = draw; }
    /// Seconds each frame steps, 0 for the page's clock (the fast autoplay steps 1/60 s).
    double fixedStep = 0;
    /// The page's clock for the coming frame, milliseconds.
    void setNow(double ms) { m_nowMs = ms; }

    /// Where the control named `path` ("name", or "Parent/name" for a name several panels use)
    /// is drawn on the canvas, device pixels from the top-left, when it is on screen: what a
    /// test or a tool in the page taps. False when there is no such control showing.
    bool findControl(std::string_view path, ScreenRect& pixels) const;
    /// A figure of the running game, for tests and tools in the page: "gameTime" (seconds),
    /// "timeScale", "speedKmh" and "headingDeg" of the first vehicle driving, "fullScreenAd"
    /// (1 while one is up), "background" (1 while in the background), "frames". NaN for a name it
    /// does not know or a figure there is none of.
    double probe(std::string_view name) const;

  protected:
    int open(Engine& engine) override;
    bool pumpEvents(Engine& engine) override;
    bool waitWhilePaused(Engine& engine) override;
    int restoreContext(Engine& engine) override;
    double frameStep(Engine& engine) override;
    int present(Engine& engine) override;
    void close(Engine& engine, int code) override;

  private:
    std::unique_ptr<WebLoop> m_loop;
    int m_width = 1280, m_height = 720;
    SafeInsets m_insets{};
    bool m_online = true;
    bool m_drawNext = true;
    double m_nowMs = 0;
};

}  // namespace br
