#pragma once

#include <string>
#include <string_view>

namespace br {

/// The renderer's shader sources, in GLSL ES 3.00 so a phone build can use them unchanged.
namespace ShaderSources {

/// Lit meshes: lambert sun plus ambient per vertex, material colour and texture, the surface's
/// own light, linear fog.
/// With CUTOUT defined, pixels under 0.05 alpha are dropped. With SUN_SHADOW defined, the sun's
/// share of the light is taken away where its shadow map says something stands in its way.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
/// The sun's shadow map: copies of meshes drawn for their depth alone.
extern const char* const kCasterVertex;
extern const char* const kCasterFragment;
/// The sky backdrop: a full-screen triangle looking the view direction up in a cube map.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// Unlit coloured quads in the world (particles).
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
/// The 3D view drawn smaller than the screen, stretched over it (a full-screen triangle).
extern const char* const kUpscaleVertex;
extern const char* const kUpscaleFragment;
/// Soft dark blobs on the ground under what stands on it, multiplied into the ground's colour.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
/// The 2D canvas: textured, tinted quads with rounded corners.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

/// `source` with `#define name` after its #version line.
std::string withDefine(std::string_view source, std::string_view name);

}  // namespace ShaderSources
}  // namespace br
