#include "platform/render/MeshRenderer.h"

#include "platform/render/Material.h"

namespace br {

void MeshRenderer::setPrimitive(MeshKind kind, const Vector3& sizeMetres) {
    m_kind = kind;
    m_size = sizeMetres;
}

void MeshRenderer::setNamedMesh(std::string name) {
    m_kind = MeshKind::Named;
    m_meshName = std::move(name);
}

void MeshRenderer::setSharedMaterial(std::shared_ptr<Material> material) {
    m_material = std::move(material);
    m_ownsMaterial = false;
}

Material& MeshRenderer::material() {
    if (!m_ownsMaterial) {
        m_material = m_material ? m_material->clone() : std::make_shared<Material>();
        m_ownsMaterial = true;
    }
    return *m_material;
}

}  // namespace br
