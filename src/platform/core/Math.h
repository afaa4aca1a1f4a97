#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace br {

// The engine's own names for the maths types. Units in the game-facing API are
// metres, seconds and degrees; radians appear only inside maths code.
using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;
using Matrix4 = glm::mat4;

/// RGBA colour, components 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

namespace Vec3 {
inline constexpr Vector3 zero{0, 0, 0};
inline constexpr Vector3 one{1, 1, 1};
inline constexpr Vector3 right{1, 0, 0};
inline constexpr Vector3 up{0, 1, 0};
inline constexpr Vector3 forward{0, 0, 1};
/// Moves `current` in a straight line towards `target` by at most `maxDistance`, stopping exactly on
/// it.
Vector3 moveTowards(const Vector3& current, const Vector3& target, float maxDistance);
}  // namespace Vec3

/// Scalar helpers. Interpolation factors are clamped to 0..1.
namespace Mathf {
inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDeg2Rad = kPi / 180.0f;
inline constexpr float kRad2Deg = 180.0f / kPi;

float clamp(float value, float min, float max);
int clamp(int value, int min, int max);
float clamp01(float value);
/// a + (b - a) * t with t clamped to 0..1.
float lerp(float a, float b, float t);
/// Interpolates between angles in degrees, the short way round.
float lerpAngle(float a, float b, float t);
/// Shortest signed difference from `current` to `target`, in degrees (-180..180].
float deltaAngle(float current, float target);
/// Moves `current` towards `target` by at most `maxDelta` (never overshoots).
float moveTowards(float current, float target, float maxDelta);
/// Like moveTowards, for angles in degrees, the short way round.
float moveTowardsAngle(float current, float target, float maxDelta);
/// Wraps t into 0..length.
float repeat(float t, float length);
/// Rounds to the nearest integer; halves go to the even neighbour (2.5 -> 2, 3.5 -> 4).
int roundToInt(float value);
/// Critically damped spring towards target; `velocity` carries state between calls.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime);
bool approximately(float a, float b);
}  // namespace Mathf

/// Vector helpers.
Vector3 lerp(const Vector3& a, const Vector3& b, float t);
float distance(const Vector3& a, const Vector3& b);
float magnitude(const Vector3& v);
/// The unit vector, or zero for a (near) zero vector.
Vector3 normalized(const Vector3& v);
Vector3 smoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime);

/// Quaternion helpers. Euler angles are degrees applied z first, then x, then y.
namespace Quat {
inline const Quaternion identity{1, 0, 0, 0};
Quaternion euler(float xDeg, float yDeg, float zDeg);
Quaternion euler(const Vector3& deg);
/// Euler angles in degrees, each 0..360.
Vector3 eulerAngles(const Quaternion& q);
Quaternion angleAxis(float deg, const Vector3& axis);
/// Rotation whose forward (+Z) is `forward` and whose up is as close to `up` as possible.
Quaternion lookRotation(const Vector3& forward, const Vector3& up = Vec3::up);
/// Spherical interpolation with t clamped to 0..1, the short way.
Quaternion slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion lerp(const Quaternion& a, const Quaternion& b, float t);
/// Angle between two rotations in degrees.
float angle(const Quaternion& a, const Quaternion& b);
Quaternion rotateTowards(const Quaternion& from, const Quaternion& to, float maxDegrees);
}  // namespace Quat

}  // namespace br
