/*
 * Holds the GLSL for four drawing passes as raw strings, a vertex and a fragment shader for each.
 * A pair is joined by its out and in variables, which must keep the same names and types on both
 * sides. The version directive directly follows the opening parenthesis because GLSL ES 3.00 wants
 * it before anything else.
 */
#include "backends/desktop/gl/ShaderSources.h"

namespace br::ShaderSources {

const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform vec4 uTexTransform;
uniform float uWorldUv;
out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out vec3 vWorld;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vec2 uv = mix(aUv, world.xz * 0.25, uWorldUv);
    vUv = uv * uTexTransform.xy + uTexTransform.zw;
    gl_Position = uViewProj * world;
}
)";

// Vertex alpha is not opacity but how far the material applies: at 0 the plain vertex colour stays
// and the pixel is opaque. uSunDirection must be unit length and point towards the sun, since only
// the normal is normalised. Fog from 50 to 150 gives 0.5 at distance 100.
const char* const kMeshFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in vec3 vWorld;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform float uHasTexture;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec4 uFog;
uniform vec3 uFogColor;
uniform float uEmissive;
out vec4 fragColor;
void main() {
    float paint = vColor.a;
    vec4 tex = uHasTexture > 0.5 ? texture(uTexture, vUv) : vec4(1.0);
    vec3 base = vColor.rgb * mix(vec3(1.0), uColor.rgb * tex.rgb, paint);
    float alpha = mix(1.0, uColor.a * tex.a, paint);
    if (alpha < 0.05) discard;
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uSunDirection), 0.0);
    vec3 lit = base * (uAmbient + uSunColor * diffuse);
    lit = mix(lit, base, uEmissive);
    // Soft shoulder so sunlit faces keep their colour instead of clipping to white.
    lit = lit * 1.35 / (vec3(1.0) + lit * 0.5);
    float fog = 0.0;
    if (uFog.z > 0.5) {
        float d = length(vWorld - uCameraPosition);
        fog = clamp((d - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    }
    fragColor = vec4(mix(lit, uFogColor, fog), alpha);
}
)";

// Needs no vertex buffer: ids 0, 1 and 2 give (-1,-1), (3,-1) and (-1,3), which covers the screen.
// Depth lands on the far plane, so a strict less-than test against a buffer cleared to 1 would
// reject it.
const char* const kSkyVertex = R"(#version 300 es
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view ray is the difference of the pixel's unprojected far and near points, so no camera
// position is needed. Below the horizon the ground colour is complete at a ray height of -1/6.
const char* const kSkyFragment = R"(#version 300 es
precision mediump float;
in vec2 vNdc;
uniform mat4 uInverseViewProj;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uHaze;
out vec4 fragColor;
void main() {
    vec4 a = uInverseViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInverseViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float h = dir.y;
    vec3 sky = mix(uHorizon, uZenith, pow(clamp(h, 0.0, 1.0), 0.6));
    vec3 col = h >= 0.0 ? sky : mix(uHorizon, uGround, clamp(-h * 6.0, 0.0, 1.0));
    float sun = max(dot(dir, uSunDirection), 0.0);
    col += uSunColor * (pow(sun, 600.0) * 1.5 + pow(sun, 12.0) * 0.15) * (1.0 - uHaze);
    fragColor = vec4(col, 1.0);
}
)";

// Positions arrive in world space, so there is no model matrix.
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

// The dot fades with squared distance: uv (0.75, 0.5) keeps 0.75 of the alpha.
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

// Position and uScreen share one unit: x = 320 of 1280 lands at -0.5.
const char* const kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Here d is the signed distance to the rounded edge, negative inside, and cover fades over one
// pixel around it. An outline grows inwards: at width 2, d = -2 gives 0.5 and d = -3 gives 0.
const char* const kUiFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    // vShape: half size (pixels), corner radius, outline width (0: filled).
    vec2 q = abs(vLocal) - vShape.xy + vec2(vShape.z);
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    float cover = clamp(0.5 - d, 0.0, 1.0);
    if (vShape.w > 0.0) cover *= clamp(0.5 + d + vShape.w, 0.0, 1.0);
    vec4 c = texture(uTexture, vUv) * vColor;
    fragColor = vec4(c.rgb, c.a * cover);
}
)";

}  // namespace br::ShaderSources
