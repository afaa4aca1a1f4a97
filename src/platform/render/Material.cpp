/*
 * Keeps an offset and a scale per texture property in one map, filled only by the setters. Reading
 * a property that was never set gives the defaults and adds no entry.
 */
#include "platform/render/Material.h"

namespace br {

Material::Material(std::string name) : m_name(std::move(name)) {}

Vector2 Material::textureOffset(std::string_view property) const {
    auto it = m_tiling.find(property);
    return it == m_tiling.end() ? Vector2{0, 0} : it->second.offset;
}

void Material::setTextureOffset(std::string_view property, const Vector2& offset) {
    auto it = m_tiling.find(property);
    // A new entry starts with scale 1, 1, so setting only the offset leaves the tiling unchanged.
    if (it == m_tiling.end()) it = m_tiling.emplace(std::string(property), Tiling{}).first;
    it->second.offset = offset;
}

Vector2 Material::textureScale(std::string_view property) const {
    auto it = m_tiling.find(property);
    return it == m_tiling.end() ? Vector2{1, 1} : it->second.scale;
}

void Material::setTextureScale(std::string_view property, const Vector2& scale) {
    auto it = m_tiling.find(property);
    if (it == m_tiling.end()) it = m_tiling.emplace(std::string(property), Tiling{}).first;
    it->second.scale = scale;
}

}  // namespace br
