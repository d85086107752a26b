/*
 * Implements the rotation, angle and interpolation helpers. Quaternions are built from Euler
 * angles in one fixed order, and the way back reads the angles from matrix entries that hold only
 * for that order, so the two must change together. Degenerate input, such as zero-length vectors
 * or equal bounds, gets a fixed result instead of a division by zero.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine {

namespace {
// fmod keeps the sign of its input, so -90 stays -90 and becomes 270 by adding a turn.
float Normalise360(float degrees) {
    float d = std::fmod(degrees, 360.f);
    if (d < 0) {
        d += 360.f;
    }
    // A tiny negative angle plus 360 can round to 360 itself; snapping to 0 keeps the result below
    // 360.
    if (d >= 360.f - 1e-4f) {
        d = 0.f;
    }
    return d;
}
} // namespace

Color Lerp(const Color& a, const Color& b, float t) {
    t = Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quat EulerToQuat(const Vec3& degrees) {
    Vec3 r = glm::radians(degrees);
    Quat qx = glm::angleAxis(r.x, Axis::Right);
    Quat qy = glm::angleAxis(r.y, Axis::Up);
    Quat qz = glm::angleAxis(r.z, Axis::Forward);
    return qy * qx * qz;
}

Vec3 QuatToEuler(const Quat& q) {
    // glm matrices are column-major: m[column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // With the order y, x, z this entry equals minus the sine of the pitch.
    float m12 = m[2][1];
    // Rounding can push the sine just past 1, where asin would return NaN.
    float sx = std::clamp(-m12, -1.f, 1.f);
    float x = std::asin(sx);
    float y;
    float z;
    // Near 90 degrees of pitch (0.9999 is about 89.2) the entries used for yaw and roll shrink
    // towards zero and their angles become noise.
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: roll folds into yaw.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.f;
    }
    return {Normalise360(glm::degrees(x)), Normalise360(glm::degrees(y)), Normalise360(glm::degrees(z))};
}

Quat LookRotation(const Vec3& forward, const Vec3& up) {
    float len = glm::length(forward);
    if (len < 1e-6f) {
        return IdentityQuat;
    }
    Vec3 f = forward / len;
    // Up cross forward gives right in this order: +y cross +z is +x. Swapping the operands would
    // mirror the basis.
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Forward parallel to up: pick any right axis perpendicular to forward.
        r = glm::cross(std::abs(f.x) < 0.9f ? Axis::Right : Axis::Forward, f);
        // The second cross leaves the part of the chosen axis perpendicular to forward: looking
        // straight up gives +x as right.
        r = glm::cross(f, r);
    }
    r = glm::normalize(r);
    Vec3 u = glm::cross(f, r);
    glm::mat3 m(r, u, f);
    return glm::normalize(glm::quat_cast(m));
}

float Angle(const Vec3& a, const Vec3& b) {
    float denom = std::sqrt(glm::dot(a, a) * glm::dot(b, b));
    // A zero-length vector has no direction, so its angle to anything is 0.
    if (denom < 1e-12f) {
        return 0.f;
    }
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / denom, -1.f, 1.f)));
}

// From +z to +x about +y the cross product is +y, so the result is +90. Opposite vectors have a
// zero cross product and give +180.
float SignedAngle(const Vec3& a, const Vec3& b, const Vec3& axis) {
    float unsignedAngle = Angle(a, b);
    // Rotating a towards b is positive when it turns a into b the way EulerToQuat turns +z into +x about +y.
    float sign = glm::dot(axis, glm::cross(a, b)) < 0 ? -1.f : 1.f;
    return unsignedAngle * sign;
}

float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

// The bounds may run downwards: a = 10, b = 0, v = 5 gives 0.5.
float InverseLerp(float a, float b, float v) {
    if (a == b) {
        return 0.f;
    }
    return Clamp01((v - a) / (b - a));
}

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

Vec3 Lerp(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
    // Landing on the target prevents overshoot: from 0 to 10 in steps of 3 the values are 3, 6, 9,
    // 10.
    if (std::abs(target - current) <= maxDelta) {
        return target;
    }
    return current + (target > current ? maxDelta : -maxDelta);
}

// From 350 to 10 the raw difference is -340, which becomes 20. Exactly -180 becomes 180.
float DeltaAngle(float current, float target) {
    float d = std::fmod(target - current, 360.f);
    if (d > 180.f) {
        d -= 360.f;
    } else if (d <= -180.f) {
        d += 360.f;
    }
    return d;
}

bool Approximately(float a, float b) {
    // The tolerance is relative for magnitudes above 8; below that it stays at 8e-6, so values
    // near zero can still match.
    return std::abs(b - a) < std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 1e-6f * 8.f);
}

Mat4 TRS(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    Mat4 m = glm::mat4_cast(rotation);
    // Scaling the rotation's columns applies the scale first, along the object's own axes.
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = Vec4(position, 1.f);
    return m;
}

} // namespace Engine
