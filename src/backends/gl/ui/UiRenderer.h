#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "art/SpriteFactory.h"
#include "backends/gl/GlTexture.h"
#include "backends/gl/ui/Canvas2D.h"
#include "backends/gl/ui/TextCache.h"

namespace br {

class Engine;
class UiViewport;

/// Draws the UI over the 3D view from the widgets' state: panels and images (with their
/// pictures), buttons with their pressed look, texts, sliders, toggles, filled gauges, the
/// on-screen joystick, the toast and the ads' house panels. Elements draw in hierarchy order,
/// a higher draw order on top, as the UI system picks them for pointers.
class UiRenderer {
  public:
    /// Makes the canvas's GPU objects and takes the font from the bytes of its .ttf file; without
    /// a font (empty bytes) the UI draws everything but its texts. False, with `error`, when the
    /// canvas cannot be made.
    bool init(std::string fontBytes, std::string& error);
    /// Makes the canvas's GPU objects again after contextLost(); the font stays open.
    bool initCanvas(std::string& error);
    void render(const Engine& engine, const UiViewport& viewport, int width, int height);
    int drawCalls() const { return m_canvas.drawCalls(); }
    /// Texts of the last frame that did not fit their box on one line, even made smaller, and
    /// so were wrapped (long paragraphs; a caption never should).
    const std::vector<std::string>& wrappedTexts() const { return m_wrapped; }
    /// The GL context was lost: forgets every GPU object without calling GL; initCanvas() in the
    /// new context makes the canvas again, and sprites and texts come back as they are drawn.
    void contextLost();

  private:
    const GlTexture* sprite(const std::string& name);
    void text(const std::string& s, int fontUnits, const Color& colour, const Vector2& centre,
              const Vector2& size, int alignment, const UiViewport& vp);

    /// An unturned button's shadow, face and highlight (or pressed face and rim), drawn as one
    /// picture painted when its look or size first shows.
    /// `scale`: framebuffer pixels per screen unit.
    void drawButtonFace(const Vector2& centre, const Vector2& half, const Color& color, float radius,
                        float scale, bool pressed);

    /// Button pictures by their layers, and the frame each was last drawn in; one not drawn for
    /// a few frames (a button that slid or grew past that size) gives its texture back.
    struct Face {
        std::unique_ptr<GlTexture> texture;
        Vector2 origin{0, 0};
        int64_t lastUsed = 0;
    };
    static constexpr int64_t kKeepFaceFrames = 30;
    std::map<std::vector<float>, Face> m_faces;
    int64_t m_frame = 0;
    Canvas2D m_canvas;
    TextCache m_text;
    std::map<SpriteShape, std::unique_ptr<GlTexture>> m_sprites;
    std::vector<std::string> m_wrapped;
};

}  // namespace br
