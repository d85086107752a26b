// Math on glm. The world is y-up with +z forward and +x right; Euler angles are in degrees and
// compose as yaw (y), then pitch (x), then roll (z): q = qy * qx * qz, so a yaw of -180 turns +z into -z.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};
Color Lerp(const Color& a, const Color& b, float t);

namespace Axis {
inline constexpr Vec3 Forward{0, 0, 1};
inline constexpr Vec3 Back{0, 0, -1};
inline constexpr Vec3 Right{1, 0, 0};
inline constexpr Vec3 Left{-1, 0, 0};
inline constexpr Vec3 Up{0, 1, 0};
inline constexpr Vec3 Down{0, -1, 0};
} // namespace Axis

inline constexpr Quat IdentityQuat{1, 0, 0, 0};

// Rotation from Euler angles in degrees (x = pitch, y = yaw, z = roll), applied z, then x, then y.
Quat EulerToQuat(const Vec3& degrees);
// Inverse of EulerToQuat, each angle in [0, 360).
Vec3 QuatToEuler(const Quat& q);
// Rotation that looks along forward with the given up (forward need not be normalised).
Quat LookRotation(const Vec3& forward, const Vec3& up = Axis::Up);
// Signed angle in degrees from a to b around axis.
float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis);
// Unsigned angle in degrees between two vectors.
float Angle(const Vec3& a, const Vec3& b);

float Clamp01(float v);
float InverseLerp(float a, float b, float v);
float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
float MoveTowards(float current, float target, float maxDelta);
// Shortest-path difference between two angles in degrees, in (-180, 180].
float DeltaAngle(float current, float target);
bool Approximately(float a, float b);

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale);

} // namespace Engine
