#include "art/SkyLook.h"

#include <algorithm>
#include <cmath>

namespace br {

namespace {

Vector3 rgb(const Color& c) {
    return {c.r, c.g, c.b};
}

}  // namespace

Vector3 SkyLook::colour(const Vector3& dir, const Vector3& sunDirection, const Vector3& sunColor) const {
    const float h = dir.y;
    Vector3 c = h >= 0 ? glm::mix(horizon, zenith, std::pow(std::min(h, 1.0f), 0.6f))
                       : glm::mix(horizon, ground, std::clamp(-h * 6.0f, 0.0f, 1.0f));
    // The sun's disc and its glow; away from the sun (under 0.1 of a colour step) they are left out.
    const float sun = std::max(glm::dot(dir, sunDirection), 0.0f);
    if (sun < 0.5f) return c;
    const float disc = sun > 0.98f ? std::pow(sun, 600.0f) * 1.5f : 0.0f;
    c += sunColor * (disc + std::pow(sun, 12.0f) * 0.15f) * (1.0f - haze);
    return c;
}

SkyLook SkyLook::make(const Color& base, SkyWeather weather) {
    SkyLook look;
    switch (weather) {
        case SkyWeather::Clear:
            break;
        case SkyWeather::Rain:
            look.zenith = {0.32f, 0.35f, 0.4f};
            look.horizon = {0.55f, 0.58f, 0.62f};
            look.haze = 0.9f;
            break;
        case SkyWeather::Snow:
            look.zenith = {0.62f, 0.67f, 0.75f};
            look.horizon = {0.85f, 0.88f, 0.92f};
            look.haze = 0.8f;
            break;
        case SkyWeather::Sandstorm:
            look.zenith = {0.62f, 0.5f, 0.36f};
            look.horizon = {0.82f, 0.68f, 0.48f};
            look.ground = {0.7f, 0.58f, 0.4f};
            look.haze = 1.0f;
            break;
    }
    const bool white = base.r > 0.99f && base.g > 0.99f && base.b > 0.99f;
    if (!white) {
        // The material colour is the sky at mid height: darker and deeper above, paler below.
        const Vector3 c = rgb(base);
        look.zenith = c * 0.78f;
        look.horizon = glm::mix(c, Vector3{1, 1, 1}, 0.45f);
    }
    return look;
}

}  // namespace br
