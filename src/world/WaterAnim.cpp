/*
 * Moves the main texture's offset by Speed times the frame time: 5 over 0.02 s adds 0.1.
 */
#include "world/WaterAnim.h"

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace br {

void WaterAnim::onFrame() {
    increment.x += Speed * time().deltaTime;
    if (MeshRenderer* surface = thisRenderer.get())
        surface->material().setTextureOffset(Material::kMainTexture, {increment.x, increment.y});
}

}  // namespace br
