#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Math.h"

namespace br {

/// How a surface looks: a colour and textures with a scrolling offset and a tiling scale.
/// Textures are named; the backend makes them (generated in code) by name.
class Material {
  public:
    /// Name of the main texture property.
    static constexpr std::string_view kMainTexture = "_MainTex";

    explicit Material(std::string name = "Default");

    const std::string& name() const { return m_name; }
    Color color() const { return m_color; }
    void setColor(const Color& color) { m_color = color; }

    /// Light the surface gives off by itself (lamps, brake lights, a lit sign), added to the lit
    /// colour whatever the sun does; black for none.
    Color emission() const { return m_emission; }
    void setEmission(const Color& emission) { m_emission = emission; }

    /// Texture shown by the main texture property; empty for none.
    const std::string& mainTextureName() const { return m_mainTexture; }
    void setMainTextureName(std::string texture) { m_mainTexture = std::move(texture); }

    /// Offset of a texture property in texture units (1 = one whole texture). It grows without
    /// wrapping; the backend wraps it when it samples.
    Vector2 textureOffset(std::string_view property) const;
    void setTextureOffset(std::string_view property, const Vector2& offset);
    /// Repeats of a texture property across the surface (1, 1 by default).
    Vector2 textureScale(std::string_view property) const;
    void setTextureScale(std::string_view property, const Vector2& scale);

    Vector2 mainTextureOffset() const { return textureOffset(kMainTexture); }
    void setMainTextureOffset(const Vector2& offset) { setTextureOffset(kMainTexture, offset); }

    /// A copy with its own values (used for a renderer's own instance).
    std::shared_ptr<Material> clone() const { return std::make_shared<Material>(*this); }

  private:
    struct Tiling {
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };

    std::string m_name;
    Color m_color{1, 1, 1, 1};
    Color m_emission{0, 0, 0, 1};
    std::string m_mainTexture;
    std::map<std::string, Tiling, std::less<>> m_tiling;
};

}  // namespace br
