/*
 * Holds the GLSL ES 3.00 text of the renderer's programs as vertex and fragment pairs, and makes
 * variants of them by inserting a define. Each vertex stage hands its outputs to its fragment
 * stage by name and type, so CUTOUT, SUN_SHADOW and PLAIN have to be defined in both stages of a
 * program or in neither. Attribute locations are fixed in the text, and the vertex buffers must
 * follow them. The sky and upscale stages read no buffer and build one screen-covering triangle
 * from gl_VertexID.
 */
#include "backends/gl/ShaderSources.h"

namespace br::ShaderSources {

// Locations 0 to 3 belong to the mesh and 4 to 13 to one copy of it. An aColor.a of 0.25 leaves
// three quarters of the colour plain and lets tint and texture multiply the last quarter. World uv
// repeats a texture every 4 metres before iTexTransform applies. The shadow bias grows as the face
// turns from the sun: a diffuse of 0.6 gives slope 0.8 / 0.6 = 1.33 and 2.33 times the bias, while
// the cap of 8 holds a face edge-on to the sun at 9 times.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
// One copy of the mesh among those drawn together: its placement, normal matrix, tint,
// texture placement and the light it gives off.
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec3 iNormal0;
layout(location = 9) in vec3 iNormal1;
layout(location = 10) in vec3 iNormal2;
layout(location = 11) in vec4 iColor;
layout(location = 12) in vec4 iTexTransform;
layout(location = 13) in vec3 iEmission;
uniform mat4 uViewProj;
uniform float uWorldUv;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform float uEmissive;
#ifdef SUN_SHADOW
// World to the sun's shadow map: texture coordinates in xy, depth from the sun in z.
uniform highp mat4 uShadowMatrix;
// Metres a receiving surface is pushed out along its normal before it looks itself up, so a
// lit face does not shadow itself between the map's texels.
uniform float uShadowNormalOffset;
// One texel's width as a depth in the map: the depth looked up is moved this much towards the
// sun, times one plus the face's slope to it.
uniform highp float uShadowDepthBias;
#endif
// The vertex colour's alpha says how much the tint and texture paint it. The lit colour is
// plain + painted * texture: plain is the unpainted share, painted what the texture multiplies;
// their alphas make the opacity the same way. Solid meshes are opaque whatever the alphas say,
// so they carry colours alone: every value passed on is interpolated for every pixel.
#ifdef CUTOUT
out vec4 vPlain;
out vec4 vPainted;
#else
out vec3 vPlain;
out vec3 vPainted;
#endif
out vec2 vUv;
out highp vec3 vEye;
#ifdef SUN_SHADOW
// The colours again without the sun's share, for pixels the sun does not reach.
out vec3 vPlainShade;
out vec3 vPaintedShade;
out highp vec3 vShadow;
#endif
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0);
    vEye = world.xyz - uCameraPosition;
    // Lit per vertex: the meshes are flat-shaded, so a face is lit as evenly as it would be per
    // pixel, and the pixels (what a phone's or a software GPU spends the frame on) stay cheap.
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    float diffuse = max(dot(n, uSunDirection), 0.0);
    vec3 light = mix(uAmbient + uSunColor * diffuse, vec3(1.0), uEmissive);
    float paint = aColor.a;
    // A surface's own light does not depend on its texture: it joins the unpainted share.
    vec3 plain = aColor.rgb * light * (1.0 - paint) + iEmission;
    vec3 painted = aColor.rgb * light * iColor.rgb * paint;
#ifdef SUN_SHADOW
    vec3 shade = mix(uAmbient, vec3(1.0), uEmissive);
    vPlainShade = aColor.rgb * shade * (1.0 - paint) + iEmission;
    vPaintedShade = aColor.rgb * shade * iColor.rgb * paint;
    vShadow = (uShadowMatrix * vec4(world.xyz + n * uShadowNormalOffset, 1.0)).xyz;
    float slope = min(sqrt(max(1.0 - diffuse * diffuse, 0.0)) / max(diffuse, 0.05), 8.0);
    vShadow.z -= uShadowDepthBias * (1.0 + slope);
#endif
#ifdef CUTOUT
    vPlain = vec4(plain, 1.0 - paint);
    vPainted = vec4(painted, iColor.a * paint);
#else
    vPlain = plain;
    vPainted = painted;
#endif
    vec2 uv = mix(aUv, world.xz * 0.25, uWorldUv);
    vUv = uv * iTexTransform.xy + iTexTransform.zw;
    gl_Position = uViewProj * world;
}
)";

// In a cutout an unpainted face has alpha 1 whatever the texture says, so clear texels make holes
// only where the paint share is high. Shadows begin to fade four fifths of the way from the map's
// centre to its edge and are half gone at 0.9, which hides the border. The shoulder turns a colour
// of 1 into 1.35 / 1.5 = 0.9 and reaches 1 only near 1.18. Fog from 100 to 300 metres would be x =
// 0.005, y = -0.5.
const char* const kMeshFragment = R"(#version 300 es
precision mediump float;
#ifdef CUTOUT
in vec4 vPlain;
in vec4 vPainted;
#else
in vec3 vPlain;
in vec3 vPainted;
#endif
in vec2 vUv;
// Metres from the camera, in full precision: at medium precision (16 bits on many phones)
// distances past a few hundred metres lose their fog.
in highp vec3 vEye;
uniform sampler2D uTexture;
// Fog as distance * x + y, at most z (0: no fog).
uniform highp vec3 uFog;
uniform vec3 uFogColor;
#ifdef SUN_SHADOW
in vec3 vPlainShade;
in vec3 vPaintedShade;
in highp vec3 vShadow;
// The depth from the sun of the nearest thing in its way, compared as it is read: each tap
// gives the lit share of the 2x2 texels round it.
uniform highp sampler2DShadow uShadowMap;
// One texel of the map, in texture coordinates.
uniform highp float uShadowTexel;
// How much of the sun a pixel gets: a few filtered taps round its place in the map, fading to
// full sun towards the map's edges and beyond them.
float sunShare() {
    highp vec2 d = vec2(0.5 * uShadowTexel);
    float lit = texture(uShadowMap, vec3(vShadow.xy + vec2(-d.x, -d.y), vShadow.z));
    lit += texture(uShadowMap, vec3(vShadow.xy + vec2(d.x, -d.y), vShadow.z));
    lit += texture(uShadowMap, vec3(vShadow.xy + vec2(-d.x, d.y), vShadow.z));
    lit += texture(uShadowMap, vec3(vShadow.xy + vec2(d.x, d.y), vShadow.z));
    highp vec2 edge = abs(vShadow.xy * 2.0 - 1.0);
    float outside = smoothstep(0.8, 1.0, max(edge.x, edge.y));
    if (vShadow.z >= 1.0) outside = 1.0;
    return mix(lit * 0.25, 1.0, outside);
}
#endif
out vec4 fragColor;
void main() {
#ifdef CUTOUT
    vec4 t = texture(uTexture, vUv);
    vec4 c = vPlain + vPainted * t;
    // Only meshes whose texture has clear texels (and translucent ones) pay for the discard,
    // which keeps a software GPU from testing depth before it shades.
    if (c.a < 0.05) discard;
#else
    vec3 t = texture(uTexture, vUv).rgb;
    vec4 c = vec4(vPlain + vPainted * t.rgb, 1.0);
#endif
#ifdef SUN_SHADOW
    // Only the sun's share of the light is taken away in shadow.
    c.rgb = mix(vPlainShade + vPaintedShade * t.rgb, c.rgb, sunShare());
#endif
    // Soft shoulder so sunlit faces keep their colour instead of clipping to white.
    vec3 lit = c.rgb * 1.35 / (vec3(1.0) + c.rgb * 0.5);
    float fog = clamp(length(vEye) * uFog.x + uFog.y, 0.0, uFog.z);
    fragColor = vec4(mix(lit, uFogColor, fog), c.a);
}
)";

// Position and model matrix sit at the same locations as in kMeshVertex, so one buffer layout
// serves both. No bias is added here: the receiving surface applies it when it looks itself up.
const char* const kCasterVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
// The sun's view: world to its shadow map's clip space.
uniform highp mat4 uViewProj;
void main() {
    gl_Position = uViewProj * (mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPosition, 1.0));
}
)";

// A GLSL ES program needs a fragment stage to link, even an empty one. Nothing is discarded, so a
// mesh casts its full shape whatever its texture.
const char* const kCasterFragment = R"(#version 300 es
precision mediump float;
// Only the depth is kept.
void main() {}
)";

// Vertices 0, 1 and 2 land on (-1,-1), (3,-1) and (-1,3), one triangle that covers the screen
// without a seam, so the draw needs exactly three vertices. With z equal to w the sky lies at
// depth 1: a depth test against a buffer cleared to 1 must accept equal values. The sign keeps the
// ray pointing forwards when w is negative.
const char* const kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProj;
uniform vec3 uCameraPosition;
out vec3 vRay;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    // The far-plane point of this corner before its divide, less the camera w times, points
    // along the view ray and changes linearly across the screen: interpolated, it is exact for
    // every pixel, which then only normalises it.
    vec4 far = uInverseViewProj * vec4(p, 1.0, 1.0);
    vRay = (far.xyz - uCameraPosition * far.w) * sign(far.w);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The ray needs no normalising, since a cube lookup depends on direction alone. Neither fog nor
// the meshes' shoulder is applied, so the cube has to hold finished colours.
const char* const kSkyFragment = R"(#version 300 es
precision mediump float;
in vec3 vRay;
// The sky's colours all round, made on the CPU when its look changes: one lookup per pixel.
uniform samplerCube uSky;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uSky, vRay).rgb, 1.0);
}
)";

// Corners arrive already placed in the world; there is no per-particle matrix to turn a quad to
// the camera.
const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUv;
void main() {
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// A dot is full at uv (0.5, 0.5), keeps 0.75 of its alpha halfway to the rim and is clear at the
// rim. All corners of a hard-edged quad need a negative uv.y, because the test reads the
// interpolated value.
const char* const kParticleFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vUv;
out vec4 fragColor;
void main() {
    // uv.y below 0 marks a hard-edged quad (confetti, streaks); otherwise a soft round dot.
    float a = vColor.a;
    if (vUv.y >= 0.0) {
        vec2 d = vUv * 2.0 - 1.0;
        a *= clamp(1.0 - dot(d, d), 0.0, 1.0);
    }
    if (a < 0.01) discard;
    fragColor = vec4(vColor.rgb, a);
}
)";

// The same triangle as the sky's, with uv running 0 to 1 over the visible part. It lies at middle
// depth, so nearer depths left in the buffer would hide it if the depth test were on.
const char* const kUpscaleVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Alpha is forced to 1, so whatever alpha the view was left with has no effect.
const char* const kUpscaleFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
// The 3D view drawn at a share of the screen's resolution, stretched over it.
uniform sampler2D uView;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uView, vUv).rgb, 1.0);
}
)";

// The darkness in z is interpolated too, so a blob's corners should carry the same value.
const char* const kShadowVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aBlob;
uniform mat4 uViewProj;
// Where in the blob the corner is (-1..1 each way) and how dark its middle is.
out vec3 vBlob;
void main() {
    vBlob = aBlob;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

// Halfway to the rim r is 0.75 and its square 0.5625, so a darkness of 0.4 gives alpha 0.225 and
// the ground keeps 77.5% of its colour. The quad's corners clamp to 0, which makes the blob round.
const char* const kShadowFragment = R"(#version 300 es
precision mediump float;
in vec3 vBlob;
out vec4 fragColor;
void main() {
    // Darkest under the middle, fading smoothly to nothing at the rim; the blend multiplies the
    // ground by 1 - alpha.
    float r = clamp(1.0 - dot(vBlob.xy, vBlob.xy), 0.0, 1.0);
    fragColor = vec4(0.0, 0.0, 0.0, vBlob.z * r * r);
}
)";

// Positions are pixels from the bottom left, y up: on a 1280x720 screen (640, 180) becomes (0,
// -0.5). PLAIN leaves aLocal and aShape unread.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
#ifndef PLAIN
out vec2 vLocal;
out vec4 vShape;
#endif
void main() {
    vUv = aUv;
    vColor = aColor;
#ifndef PLAIN
    vLocal = aLocal;
    vShape = aShape;
#endif
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Here d is the distance in pixels to the rounded edge, negative inside. With half size (50, 20)
// and radius 8, the point (50, 0) has d = 0 and half cover, and (49, 0) has d = -1 and full cover,
// so the edge softens over one pixel. An outline 2 wide keeps d = -1 and drops d = -4.
const char* const kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
#ifdef PLAIN
// A picture whose own texels carry its shape and soft edge (texts, painted buttons, sprites):
// no shape to work out per pixel.
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
#else
// Pixels from the quad's centre and its size, in full precision: at medium precision (16 bits
// on many phones) a large panel's edge falls between representable values.
in highp vec2 vLocal;
in highp vec4 vShape;
void main() {
    // vShape: half size (pixels), corner radius, outline width (0: filled).
    vec2 q = abs(vLocal) - vShape.xy + vec2(vShape.z);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    float cover = clamp(0.5 - d, 0.0, 1.0);
    if (vShape.w > 0.0) cover *= clamp(0.5 + d + vShape.w, 0.0, 1.0);
    vec4 c = texture(uTexture, vUv) * vColor;
    fragColor = vec4(c.rgb, c.a * cover);
}
#endif
)";

// Takes the first line to be the #version directive, which GLSL requires ahead of everything else,
// defines included. Wrapping a result again puts the newer define above the older one.
std::string withDefine(std::string_view source, std::string_view name) {
    const size_t eol = source.find('\n');
    const size_t at = eol == std::string_view::npos ? source.size() : eol + 1;
    std::string out(source.substr(0, at));
    // A source of a single unterminated line needs this break, or the define would run on from the
    // version text.
    if (eol == std::string_view::npos) out += '\n';
    out += "#define ";
    out += name;
    out += '\n';
    // With nothing after the first line, `at` equals the size and substr gives an empty view
    // instead of throwing.
    out += source.substr(at);
    return out;
}

}  // namespace br::ShaderSources
