/*
 * Puts the sky on the render settings' list while it is on; without settings neither call does
 * anything.
 */
#include "platform/render/Sky.h"

#include "platform/render/RenderSettings.h"

namespace br {

void Sky::onSwitchOn() {
    if (RenderSettings* settings = RenderSettings::of(engine())) settings->enlist(*this);
}

void Sky::onSwitchOff() {
    if (RenderSettings* settings = RenderSettings::of(engine())) settings->delist(*this);
}

}  // namespace br
