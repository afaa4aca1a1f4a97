/*
 * Holds what a renderer draws: its shape, with a version raised on each change, and a material
 * that is either shared or its own. The first call to material() turns shared into own.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace br {

uint64_t MeshRenderer::nextSerial() {
    static uint64_t next = 0;
    return ++next;
}

void MeshRenderer::setPrimitive(MeshKind kind, const Vector3& sizeMetres) {
    m_kind = kind;
    m_size = sizeMetres;
    ++m_shapeVersion;
}

void MeshRenderer::setNamedMesh(std::string name) {
    m_kind = MeshKind::Named;
    m_meshName = std::move(name);
    ++m_shapeVersion;
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    m_material = std::move(material);
    // Clearing the flag makes the next material() call copy the new shared material rather than
    // edit it for everyone.
    m_ownsMaterial = false;
}

Material& MeshRenderer::material() {
    if (!m_ownsMaterial) {
        // With no shared material there is nothing to copy, so a default one is made.
        m_material = m_material ? m_material->clone() : std::make_shared<Material>();
        m_ownsMaterial = true;
    }
    return *m_material;
}

void MeshRenderer::onSwitchOn() {
    if (RenderSettings* settings = RenderSettings::of(engine())) settings->enlist(*this);
}

void MeshRenderer::onSwitchOff() {
    if (RenderSettings* settings = RenderSettings::of(engine())) settings->delist(*this);
}

}  // namespace br
