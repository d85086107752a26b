// The six planes of a camera's view volume, for discarding what it cannot see.
#pragma once

#include "engine/core/Math.h"

#include <array>

namespace Engine {

struct Frustum {
    // Planes as (normal, d) with the inside where dot(normal, p) + d >= 0.
    std::array<Vec4, 6> planes{};

    static Frustum FromViewProjection(const Mat4& viewProjection);
    bool IntersectsSphere(const Vec3& center, float radius) const;
};

} // namespace Engine
