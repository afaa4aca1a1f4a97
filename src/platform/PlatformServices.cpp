/*
 * Builds the four subsystems in member order, physics first and audio last; the destructor body
 * runs before they go in reverse order, so objects being destroyed there can still reach them.
 */
#include "platform/PlatformServices.h"

#include "platform/audio/AudioMix.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/UiSystem.h"

namespace br {

PlatformServices::PlatformServices(Engine& engine)
    : m_engine(engine),
      m_physics(std::make_unique<PhysicsWorld>(engine)),
      m_render(std::make_unique<RenderSettings>(engine)),
      m_ui(std::make_unique<UiSystem>(engine)),
      m_audio(std::make_unique<AudioMix>(engine)) {}

PlatformServices::~PlatformServices() {
    m_engine.destroyAllObjects();
}

}  // namespace br
