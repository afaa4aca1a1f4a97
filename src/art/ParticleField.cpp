/*
 * Turns an effect name, a time and a seed into camera-facing quads, appended to the caller's
 * vertex list as loose triangles. No particle is stored: each call works out every position afresh
 * from a hash of particle index and seed, so the same seed must be passed from frame to frame for
 * motion to look continuous. Rain, snow and sand fill a box that follows the camera and ignore the
 * emitter and duration; the other kinds start around the emitter and fade out over the duration.
 */
#include "art/ParticleField.h"

#include <cctype>
#include <cmath>
#include <string>

namespace br {

namespace {

// Hashes index and salt to a repeatable value from 0 to 1 inclusive. Different salts give one
// particle separate draws for position, size and phase. Only 24 bits are kept, which a float holds
// exactly.
float rnd(uint32_t i, uint32_t salt) {
    uint32_t h = i * 2654435761u ^ salt * 2246822519u;
    h = (h ^ (h >> 15)) * 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

// With value 50, centre 10 and span 36, rel is 58, one whole span comes off and the result is 14.
// Floor rather than truncation keeps negative values inside the box too.
float wrapAround(float value, float centre, float span) {
    // The world position that is `value` modulo `span`, placed within half a span of `centre`.
    const float rel = value - (centre - span / 2);
    return centre - span / 2 + (rel - span * std::floor(rel / span));
}

std::string lower(std::string_view s) {
    std::string out;
    for (char c : s)
        out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Clamping comes first so that a channel above 1 becomes 255 instead of wrapping round in the
// byte.
uint8_t byteOf(float v) {
    return static_cast<uint8_t>(std::lround(Mathf::clamp01(v) * 255.0f));
}

// The right and up vectors are half extents, so the quad is twice as wide and tall as they are
// long. A hard quad carries -1 as v at all corners, outside the soft range of 0 to 1, which tells
// the two apart.
void quad(std::vector<ParticleVertex>& out, const Vector3& centre, const Vector3& right, const Vector3& up,
          const Color& c, bool hard) {
    const uint8_t col[4] = {byteOf(c.r), byteOf(c.g), byteOf(c.b), byteOf(c.a)};
    const Vector3 p[4] = {centre - right - up, centre - right + up, centre + right + up, centre + right - up};
    const float v0 = hard ? -1.0f : 0.0f, v1 = hard ? -1.0f : 1.0f;
    const Vector2 uv[4] = {{0, v0}, {0, v1}, {1, v1}, {1, v0}};
    for (int k : {0, 1, 2, 0, 2, 3}) {
        ParticleVertex v{p[k], {col[0], col[1], col[2], col[3]}, uv[k]};
        out.push_back(v);
    }
}

}  // namespace

// These names must match the camera-centred branches in build.
bool ParticleField::isWeather(std::string_view kind) {
    const std::string k = lower(kind);
    return k == "rain" || k == "snow" || k == "sand" || k == "dust" || k == "sandstorm";
}

void ParticleField::build(std::string_view kindName, const Vector3& emitter, float t, float duration,
                          const View& view, uint32_t seed, std::vector<ParticleVertex>& out) {
    const std::string kind = lower(kindName);
    const Vector3 cam = view.cameraPosition;
    if (kind == "rain") {
        const float span = 36, height = 22;
        for (uint32_t i = 0; i < 1400; ++i) {
            const float x = wrapAround(rnd(i, seed) * 400, cam.x, span);
            // Wrapping a fixed world position keeps drops still as the camera moves; one left
            // behind re-enters on the opposite side.
            const float z = wrapAround(rnd(i, seed + 1) * 400, cam.z, span);
            const float fall = 18.0f;
            const float y = wrapAround(rnd(i, seed + 2) * 400 - fall * t, cam.y + 4, height);
            const Vector3 c{x, y, z};
            // Streaks stand upright and face the viewer across.
            Vector3 side = glm::cross(normalized(c - cam), Vector3{0, 1, 0});
            // A drop straight above or below the camera gives a zero cross product, which has no
            // direction to normalize.
            if (glm::dot(side, side) < 1e-6f) side = view.cameraRight;
            quad(out, c, normalized(side) * 0.012f, {0, 0.35f, 0}, {0.78f, 0.82f, 0.9f, 0.45f}, true);
        }
        return;
    }
    if (kind == "snow") {
        const float span = 36, height = 20;
        for (uint32_t i = 0; i < 1200; ++i) {
            const float sway = std::sin(t * 1.3f + rnd(i, seed + 3) * 6.28f) * 0.4f;
            const float x = wrapAround(rnd(i, seed) * 400 + sway, cam.x, span);
            const float z = wrapAround(rnd(i, seed + 1) * 400, cam.z, span);
            const float y = wrapAround(rnd(i, seed + 2) * 400 - 1.6f * t, cam.y + 4, height);
            const float s = 0.05f + 0.04f * rnd(i, seed + 4);
            quad(out, {x, y, z}, view.cameraRight * s, view.cameraUp * s, {1, 1, 1, 0.9f}, false);
        }
        return;
    }
    if (kind == "sand" || kind == "dust" || kind == "sandstorm") {
        const float span = 40, height = 10;
        for (uint32_t i = 0; i < 700; ++i) {
            const float x = wrapAround(rnd(i, seed) * 400 + 9.0f * t, cam.x, span);
            const float z = wrapAround(rnd(i, seed + 1) * 400 + 2.0f * t, cam.z, span);
            // The index serves as a phase in radians, so grains bob out of step.
            const float y = wrapAround(rnd(i, seed + 2) * 100 + std::sin(t + static_cast<float>(i)) * 0.5f,
                                       cam.y, height);
            const float s = 0.25f + 0.5f * rnd(i, seed + 4);
            quad(out, {x, y, z}, view.cameraRight * s, view.cameraUp * s, {0.85f, 0.7f, 0.45f, 0.35f}, false);
        }
        return;
    }
    // A zero or negative duration falls back to 1.5 seconds, which also avoids dividing by zero.
    const float life = duration > 0 ? duration : 1.5f;
    const float k = Mathf::clamp01(t / life);
    if (kind == "confetti") {
        static const Color colours[] = {{0.95f, 0.3f, 0.3f, 1},
                                        {0.3f, 0.7f, 0.95f, 1},
                                        {0.98f, 0.85f, 0.2f, 1},
                                        {0.4f, 0.85f, 0.4f, 1},
                                        {0.85f, 0.4f, 0.9f, 1}};
        for (uint32_t i = 0; i < 220; ++i) {
            const float a = rnd(i, seed) * 6.283f, r = rnd(i, seed + 1) * 5;
            const Vector3 start =
                emitter + Vector3{std::cos(a) * r, 6 + rnd(i, seed + 2) * 3, std::sin(a) * r};
            const Vector3 p = start + Vector3{std::sin(t * 2 + a) * 0.5f, -2.0f * t, 0};
            const float spin = t * (3 + rnd(i, seed + 3) * 4);
            // Right and up turn by the same angle, so each piece spins in the screen plane and
            // stays rectangular.
            const Vector3 right =
                (view.cameraRight * std::cos(spin) + view.cameraUp * std::sin(spin)) * 0.09f;
            const Vector3 up = (view.cameraUp * std::cos(spin) - view.cameraRight * std::sin(spin)) * 0.05f;
            Color c = colours[i % 5];
            // Squaring holds the colour longer: halfway through, alpha is still 0.75.
            c.a = 1 - k * k;
            quad(out, p, right, up, c, true);
        }
        return;
    }
    // Checkpoint and sparkle bursts: sparks thrown up and out, fading over the run.
    const bool checkpoint = kind == "checkpoint";
    // Any name not matched above ends up here and is drawn as sparkles.
    for (uint32_t i = 0; i < 160; ++i) {
        const float a = rnd(i, seed) * 6.283f;
        const float speed = 3 + rnd(i, seed + 1) * 4;
        const float up = 4 + rnd(i, seed + 2) * 5;
        // Height follows a thrown body under gravity: with up at 4, a spark peaks about 1.3 above
        // the emitter after 0.41 seconds, then falls.
        const Vector3 p =
            emitter + Vector3{std::cos(a) * speed * t, 0.5f + up * t - 4.9f * t * t, std::sin(a) * speed * t};
        const float s = 0.18f * (1 - k) + 0.04f;
        const Color c = checkpoint ? Color{0.4f + 0.6f * rnd(i, seed + 3), 0.95f, 0.3f, 1 - k}
                                   : Color{1.0f, 0.85f, 0.3f + 0.5f * rnd(i, seed + 3), 1 - k};
        quad(out, p, view.cameraRight * s, view.cameraUp * s, c, false);
    }
}

}  // namespace br
