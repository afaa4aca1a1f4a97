#include "support/BarePass.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "backends/desktop/DesktopWindow.h"
#include "backends/desktop/FrameStats.h"
#include "backends/gl/GlApi.h"
#include "backends/gl/GlProgram.h"
#include "support/CpuClock.h"

namespace br::bench {

namespace {

// One triangle over the whole picture, shaded as the game's lit meshes are: the sun and ambient
// light from the normal per vertex (the meshes are flat-shaded), then per pixel the texture, the
// soft shoulder on bright colours and linear fog. The normal swings across the screen and the eye
// distance grows towards the top, so every pixel interpolates, samples and fogs for real.
const char* const kVertex = R"(#version 300 es
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
out vec4 vPlain;
out vec4 vPainted;
out vec2 vUv;
out highp vec3 vEye;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec3 n = normalize(vec3(p.x * 0.6, 1.0, p.y * 0.4));
    float diffuse = max(dot(n, uSunDirection), 0.0);
    vec3 light = uAmbient + uSunColor * diffuse;
    vec3 colour = vec3(0.8, 0.75, 0.7);
    vPlain = vec4(colour * light * 0.5, 0.5);
    vPainted = vec4(colour * light * 0.5, 0.5);
    vUv = p * 6.0;
    vEye = vec3(p.x * 40.0, 3.0, 20.0 + (p.y + 1.0) * 120.0);
    gl_Position = vec4(p, 0.5, 1.0);
}
)";

// What the game's lit mesh spends per pixel (its shader without the cut-out test).
const char* const kFragment = R"(#version 300 es
precision mediump float;
in vec4 vPlain;
in vec4 vPainted;
in vec2 vUv;
in highp vec3 vEye;
uniform sampler2D uTexture;
uniform highp vec3 uFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 c = vPlain + vPainted * texture(uTexture, vUv);
    vec3 lit = c.rgb * 1.35 / (vec3(1.0) + c.rgb * 0.5);
    float fog = clamp(length(vEye) * uFog.x + uFog.y, 0.0, uFog.z);
    fragColor = vec4(mix(lit, uFogColor, fog), c.a);
}
)";

double wallSeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

// A 64 x 64 checker of two sandy tones with its mipmaps, the size of the game's ground textures.
GLuint makeTexture() {
    constexpr int kSize = 64;
    std::vector<unsigned char> texels(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
            unsigned char* t = &texels[static_cast<size_t>((y * kSize + x) * 4)];
            t[0] = dark ? 150 : 210;
            t[1] = dark ? 120 : 180;
            t[2] = dark ? 80 : 130;
            t[3] = 255;
        }
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return texture;
}

}  // namespace

BarePassFigures measureBarePass(const BarePassOptions& options) {
    BarePassFigures out;
    out.width = options.width;
    out.height = options.height;
    DesktopWindow window;
    if (!window.open(options.width, options.height, false, false, options.gles)) {
        out.error = "no offscreen window with a GL context";
        return out;
    }
    out.api = glApiName(window.api());
    out.renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));

    GlProgram program;
    if (!program.build(kVertex, kFragment, out.error)) return out;
    const GLuint texture = makeTexture();
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);

    program.use();
    glUniform1i(program.uniform("uTexture"), 0);
    glUniform3f(program.uniform("uSunDirection"), 0.35f, 0.8f, 0.48f);
    glUniform3f(program.uniform("uSunColor"), 0.9f, 0.85f, 0.75f);
    glUniform3f(program.uniform("uAmbient"), 0.35f, 0.38f, 0.45f);
    glUniform3f(program.uniform("uFog"), 1.0f / 150.0f, -0.2f, 0.8f);
    glUniform3f(program.uniform("uFogColor"), 0.7f, 0.75f, 0.8f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);

    glViewport(0, 0, options.width, options.height);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDisable(GL_BLEND);
    glClearColor(0.5f, 0.6f, 0.7f, 1.0f);
    glClearDepthf(1.0f);

    // One layer, then three: the second run's extra two layers are pure pixel work. Each layer
    // passes the depth test (LEQUAL at the same depth), so every one is shaded.
    glDepthFunc(GL_LEQUAL);
    FrameStats cpu, wall, cpu3;
    double cpuTotal = 0;
    for (int layers : {1, 3}) {
        for (int i = 0; i < options.warmUpFrames + options.frames; ++i) {
            const double c0 = processCpuSeconds(), w0 = wallSeconds();
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            for (int l = 0; l < layers; ++l)
                glDrawArrays(GL_TRIANGLES, 0, 3);
            glFinish();
            const double c1 = processCpuSeconds(), w1 = wallSeconds();
            if (i < options.warmUpFrames) continue;
            if (layers == 3) {
                cpu3.add((c1 - c0) * 1000.0);
                continue;
            }
            cpu.add((c1 - c0) * 1000.0);
            wall.add((w1 - w0) * 1000.0);
            cpuTotal += (c1 - c0) * 1000.0;
        }
    }
    glDeleteVertexArrays(1, &vao);
    glDeleteTextures(1, &texture);

    if (glGetError() != GL_NO_ERROR) {
        out.error = "the GL reported an error while drawing";
        return out;
    }
    out.ok = true;
    out.frames = options.frames;
    out.cpuMedianMs = cpu.percentile(50);
    out.cpuMeanMs = options.frames > 0 ? cpuTotal / options.frames : 0;
    out.wallMedianMs = wall.percentile(50);
    out.cpuPerLayerMs = std::max(0.0, (cpu3.percentile(50) - out.cpuMedianMs) / 2);
    return out;
}

double passesOfPixelWork(double frameMs, const BarePassFigures& bare) {
    if (!bare.ok || bare.cpuPerLayerMs <= 0) return 0;
    return 1 + (frameMs - bare.cpuMedianMs) / bare.cpuPerLayerMs;
}

std::string describe(const BarePassFigures& f) {
    if (!f.ok) return "bare pass: not measured (" + f.error + ")";
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "bare pass (one full-screen lit triangle, %dx%d, %s, %s): processor %.2f ms/frame "
                  "(median; mean %.2f) | wall %.2f ms/frame (median) | each further layer %.2f ms | %d frames",
                  f.width, f.height, f.renderer.c_str(), f.api.c_str(), f.cpuMedianMs, f.cpuMeanMs,
                  f.wallMedianMs, f.cpuPerLayerMs, f.frames);
    return buf;
}

}  // namespace br::bench
