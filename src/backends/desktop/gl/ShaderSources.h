#pragma once

namespace br {

/// The renderer's shader sources, in GLSL ES 3.00 so a phone build can use them unchanged.
namespace ShaderSources {

/// Lit meshes: lambert sun plus ambient, material colour and texture, linear fog.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
/// The sky backdrop: a full-screen triangle shaded by the view direction.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
/// Unlit coloured quads in the world (particles).
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
/// The 2D canvas: textured, tinted quads with rounded corners.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace ShaderSources
}  // namespace br
