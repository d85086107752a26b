#include "engine/render/Frustum.h"

namespace Engine {

Frustum Frustum::FromViewProjection(const Mat4& m) {
    // Rows of the matrix combined as Gribb and Hartmann do; clip z runs -w..w (glm's NO forms).
    auto row = [&](int r) { return Vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    Frustum f;
    f.planes[0] = row(3) + row(0);
    f.planes[1] = row(3) - row(0);
    f.planes[2] = row(3) + row(1);
    f.planes[3] = row(3) - row(1);
    f.planes[4] = row(3) + row(2);
    f.planes[5] = row(3) - row(2);
    for (Vec4& p : f.planes) {
        float len = glm::length(Vec3(p));
        if (len > 0.f) {
            p /= len;
        }
    }
    return f;
}

bool Frustum::IntersectsSphere(const Vec3& c, float radius) const {
    for (const Vec4& p : planes) {
        if (glm::dot(Vec3(p), c) + p.w < -radius) {
            return false;
        }
    }
    return true;
}

} // namespace Engine
