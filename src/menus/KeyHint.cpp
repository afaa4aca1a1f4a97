/*
 * Writes the label anew each time the component is switched on, and does nothing on an object
 * without a UiText.
 */
#include "menus/KeyHint.h"

#include "platform/core/AppServices.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiText.h"

namespace br {

void KeyHint::onSwitchOn() {
    UiText* text = object().getComponent<UiText>();
    if (!text) return;
    text->setText(engine().app().isPhone() ? ""
                                           : KeyMap::keyName(KeyMap::keyFor(engine().settings(), action)));
}

}  // namespace br
