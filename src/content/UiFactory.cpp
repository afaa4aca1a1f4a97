/*
 * Builds UI widgets by creating a scene object under the given parent, adding one component and
 * setting its rectangle. Each such widget takes the factory's draw order and anchor as they stand
 * at that moment, so both must be set before the calls they should affect. A button is composite:
 * it calls back into the image and text makers for its icon and caption.
 */
#include "content/UiFactory.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/FilledImage.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiText.h"

namespace br {

// Adds no component, so the factory's draw order and anchor play no part here.
SceneObject& UiFactory::group(SceneObject* parent, std::string name) {
    return m_scene.createObject(std::move(name), parent);
}

SceneObject& UiFactory::panel(SceneObject* parent, std::string name, Vector2 at, Vector2 size, Color colour) {
    return image(parent, std::move(name), at, size, colour).object();
}

Image& UiFactory::image(SceneObject* parent, std::string name, Vector2 at, Vector2 size, Color colour,
                        std::string sprite) {
    SceneObject& o = m_scene.createObject(std::move(name), parent);
    Image& img = o.addComponent<Image>();
    img.setRect(at, size);
    img.setColor(colour);
    img.setSpriteName(std::move(sprite));
    img.setDrawOrder(m_order);
    img.setAnchor(m_anchor);
    return img;
}

Button& UiFactory::button(SceneObject* parent, std::string name, std::string caption, Vector2 at,
                          Vector2 size, Color colour, std::string sprite) {
    SceneObject& o = m_scene.createObject(std::move(name), parent);
    Button& b = o.addComponent<Button>();
    b.setRect(at, size);
    b.setColor(colour);
    b.setDrawOrder(m_order);
    b.setAnchor(m_anchor);
    if (!sprite.empty()) {
        // The icon reuses the button's own centre, since rectangles are in screen units and not
        // relative to the parent.
        Image& icon = image(&o, "Icon", at, size * 0.7f, {1, 1, 1, 1}, std::move(sprite));
        // The icon lies over the button, so it must not catch the pointer in its place.
        icon.setRaycastTarget(false);
    }
    // An empty caption gets no child, which also keeps the division below from dividing by zero.
    if (!caption.empty()) {
        // Letters about 0.65 of their height wide: keep the caption on one line inside the button.
        const float fit = size.x * 0.85f / (0.65f * static_cast<float>(caption.size()));
        // On a 220 x 50 button, 10 letters allow 28.8 by width, so the height's limit of 20 wins;
        // 20 letters allow 14.4, cut to 14.
        const int fontSize = static_cast<int>(std::min(size.y * 0.4f, fit));
        text(&o, "Caption", std::move(caption), at, size, fontSize);
    }
    return b;
}

UiText& UiFactory::text(SceneObject* parent, std::string name, std::string value, Vector2 at, Vector2 size,
                        int fontSize, Color colour) {
    SceneObject& o = m_scene.createObject(std::move(name), parent);
    UiText& t = o.addComponent<UiText>();
    t.setRect(at, size);
    t.setText(std::move(value));
    t.setFontSize(fontSize);
    t.setColor(colour);
    t.setDrawOrder(m_order);
    t.setAnchor(m_anchor);
    return t;
}

Slider& UiFactory::slider(SceneObject* parent, std::string name, Vector2 at, Vector2 size) {
    SceneObject& o = m_scene.createObject(std::move(name), parent);
    Slider& s = o.addComponent<Slider>();
    s.setRect(at, size);
    s.setDrawOrder(m_order);
    s.setAnchor(m_anchor);
    // Sliders start as displays that ignore input; a caller wanting a draggable one must switch
    // this on.
    s.setInteractable(false);
    return s;
}

FilledImage& UiFactory::filled(SceneObject* parent, std::string name, Vector2 at, Vector2 size,
                               Color colour) {
    SceneObject& o = m_scene.createObject(std::move(name), parent);
    FilledImage& f = o.addComponent<FilledImage>();
    f.setRect(at, size);
    f.setColor(colour);
    f.setDrawOrder(m_order);
    f.setAnchor(m_anchor);
    return f;
}

}  // namespace br
