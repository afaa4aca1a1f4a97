#pragma once

#include <string>

#include "platform/core/Math.h"
#include "platform/ui/UiAnchor.h"

namespace br {

class Scene;
class SceneObject;
class Button;
class Image;
class UiText;
class Slider;
class FilledImage;

/// Makes the canvas widgets of a scene in a line each, as a scene editor's prefab would.
/// Rectangles are in screen units on the 1280 x 720 reference screen, origin bottom-left;
/// `at` is the rectangle's centre.
class UiFactory {
  public:
    UiFactory(Scene& scene, int drawOrder = 0) : m_scene(scene), m_order(drawOrder) {}

    /// A plain coloured panel (blocks pointers to what lies under it).
    SceneObject& panel(SceneObject* parent, std::string name, Vector2 at, Vector2 size, Color colour);
    /// An invisible group that only switches its children on and off together.
    SceneObject& group(SceneObject* parent, std::string name);
    /// A button with a caption; the sprite names the picture drawn on it.
    Button& button(SceneObject* parent, std::string name, std::string caption, Vector2 at, Vector2 size,
                   Color colour = {0.15f, 0.45f, 0.85f, 0.92f}, std::string sprite = "");
    UiText& text(SceneObject* parent, std::string name, std::string value, Vector2 at, Vector2 size,
                 int fontSize, Color colour = {1, 1, 1, 1});
    Image& image(SceneObject* parent, std::string name, Vector2 at, Vector2 size, Color colour,
                 std::string sprite = "");
    Slider& slider(SceneObject* parent, std::string name, Vector2 at, Vector2 size);
    FilledImage& filled(SceneObject* parent, std::string name, Vector2 at, Vector2 size, Color colour);

    /// Later widgets draw above earlier ones of a lower order.
    void setDrawOrder(int order) { m_order = order; }
    /// What later widgets hold on to on a screen of another shape (Auto: what their place
    /// suggests). Widgets that belong together take one anchor, so they keep their spacing.
    void setAnchor(UiAnchor anchor) { m_anchor = anchor; }

  private:
    Scene& m_scene;
    int m_order;
    UiAnchor m_anchor = UiAnchor::Auto;
};

}  // namespace br
