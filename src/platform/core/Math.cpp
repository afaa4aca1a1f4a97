/*
 * Provides the interpolation, angle, smoothing and rotation helpers behind the game-facing maths
 * API. The scalar functions are the base: vectors reuse the clamping and the spring, and angles
 * are reduced to a signed shortest difference before anything moves. Rotations take degrees and
 * turn them into radians only at the glm or trigonometric call. No state is kept here; the springs
 * carry theirs in the caller's velocity.
 */
#include "platform/core/Math.h"

#include <algorithm>
#include <cmath>

namespace br {
namespace Mathf {

float clamp(float value, float min, float max) {
    return value < min ? min : (value > max ? max : value);
}
int clamp(int value, int min, int max) {
    return value < min ? min : (value > max ? max : value);
}
float clamp01(float value) {
    return clamp(value, 0.0f, 1.0f);
}
float lerp(float a, float b, float t) {
    return a + (b - a) * clamp01(t);
}

// Using floor rather than truncation wraps negatives upwards: repeat(-30, 360) is -30 + 360 = 330.
// The clamp catches rounding that lands just outside the range.
float repeat(float t, float length) {
    if (length <= 0) return 0;
    return clamp(t - std::floor(t / length) * length, 0.0f, length);
}

// From 10 to 350 the wrapped difference is 340, which becomes -20; from 350 to 10 it is 20.
// Exactly 180 stays positive.
float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float lerpAngle(float a, float b, float t) {
    return a + deltaAngle(a, b) * clamp01(t);
}

float moveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

// The result is not wrapped: going from 350 towards 10 with a maxDelta of 30 gives 370, not 10.
float moveTowardsAngle(float current, float target, float maxDelta) {
    float d = deltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return current + d;
    return moveTowards(current, current + d, maxDelta);
}

int roundToInt(float value) {
    // nearbyint follows the current rounding mode, which by default sends halves to the even
    // neighbour.
    return static_cast<int>(std::nearbyint(value));
}

float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
    // Keeps omega finite when the smooth time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    float expo = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * expo;
    float result = target + (change + temp) * expo;
    // Never overshoot the target.
    if ((target - current > 0) == (result > target)) {
        result = target;
        velocity = deltaTime > 0 ? (result - target) / deltaTime : 0;
    }
    return result;
}

// The tolerance is 1e-6 up to magnitude 1 and grows with the larger value beyond it, so around
// 1000 it is about 0.001.
bool approximately(float a, float b) {
    return std::fabs(a - b) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}

}  // namespace Mathf

Vector3 lerp(const Vector3& a, const Vector3& b, float t) {
    return a + (b - a) * Mathf::clamp01(t);
}

Vector3 Vec3::moveTowards(const Vector3& current, const Vector3& target, float maxDistance) {
    Vector3 d = target - current;
    float len = glm::length(d);
    // The zero test matters when maxDistance is negative, where the first test fails and the
    // division below would be by zero.
    if (len <= maxDistance || len == 0.0f) return target;
    return current + d / len * maxDistance;
}

float distance(const Vector3& a, const Vector3& b) {
    return glm::length(b - a);
}
float magnitude(const Vector3& v) {
    return glm::length(v);
}

Vector3 normalized(const Vector3& v) {
    float len = glm::length(v);
    return len > 1e-5f ? v / len : Vector3(0);
}

// Each axis is its own spring, so one may reach its target and stop while the others still move.
Vector3 smoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime) {
    return {Mathf::smoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime),
            Mathf::smoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime),
            Mathf::smoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime)};
}

namespace Quat {

Quaternion angleAxis(float deg, const Vector3& axis) {
    return glm::angleAxis(deg * Mathf::kDeg2Rad, normalized(axis));
}

Quaternion euler(float xDeg, float yDeg, float zDeg) {
    // z first, then x, then y: q = Ry * Rx * Rz.
    return angleAxis(yDeg, Vec3::up) * angleAxis(xDeg, Vec3::right) * angleAxis(zDeg, Vec3::forward);
}

Quaternion euler(const Vector3& deg) {
    return euler(deg.x, deg.y, deg.z);
}

namespace {
float wrap360(float deg) {
    // fmod keeps the sign of its input, so -90 stays -90 here and needs the turn added to read
    // 270.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Values a hair below 360 read as 0, which is what callers compare against.
    if (r > 359.9995f) r = 0;
    return r;
}
}  // namespace

Vector3 eulerAngles(const Quaternion& q) {
    // M = Ry(y) Rx(x) Rz(z); glm matrices are column-major: m[col][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // The element holds -sin(x); rounding can push it slightly past 1, where asin would return
    // NaN.
    float sx = Mathf::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Near 90 degrees of pitch the cosine shared by both atan2 calls vanishes, leaving yaw and
    // roll impossible to tell apart.
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: fold the roll into the yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrap360(x * Mathf::kRad2Deg), wrap360(y * Mathf::kRad2Deg), wrap360(z * Mathf::kRad2Deg)};
}

Quaternion lookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = normalized(forward);
    if (glm::length(f) == 0.0f) return identity;
    Vector3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward is parallel to up: pick any right axis.
        r = glm::cross(Vec3::forward, f);
        // Reached when forward and up both lie along Z; X is then perpendicular to them.
        if (glm::length(r) < 1e-6f) r = Vec3::right;
    }
    r = glm::normalize(r);
    Vector3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

Quaternion slerp(const Quaternion& a, const Quaternion& b, float t) {
    return glm::normalize(glm::slerp(a, b, Mathf::clamp01(t)));
}

Quaternion lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::clamp01(t);
    // q and -q are the same rotation, so flipping the sign when the dot product is negative blends
    // along the shorter arc.
    Quaternion bb = glm::dot(a, b) < 0 ? -b : b;
    return glm::normalize(a * (1 - t) + bb * t);
}

float angle(const Quaternion& a, const Quaternion& b) {
    float d = std::min(std::fabs(glm::dot(glm::normalize(a), glm::normalize(b))), 1.0f);
    // Differences under roughly 0.16 degrees read as exactly 0, which rotateTowards takes as
    // arrived.
    return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(d) * Mathf::kRad2Deg;
}

Quaternion rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees) {
    float a = angle(from, to);
    if (a == 0.0f) return to;
    // With 90 degrees left and a limit of 30, t is 1/3.
    return slerp(from, to, std::min(1.0f, maxDegrees / a));
}

}  // namespace Quat
}  // namespace br
