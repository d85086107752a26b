// World-space collision shapes and the narrow phase: overlap tests and contact points between them.
#pragma once

#include "engine/core/Math.h"

#include <cstdint>

namespace Engine {

struct Aabb {
    Vec3 min{0.f};
    Vec3 max{0.f};

    bool Overlaps(const Aabb& o) const {
        return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
               min.z <= o.max.z && o.min.z <= max.z;
    }
    Aabb Expanded(float margin) const { return {min - Vec3(margin), max + Vec3(margin)}; }
    Vec3 Center() const { return (min + max) * 0.5f; }
};

enum class ShapeType : uint8_t { Sphere, Box, Capsule };

// A collider resolved into world space: scale baked in, ready for the narrow phase.
struct WorldShape {
    ShapeType type = ShapeType::Sphere;
    Vec3 center{0.f};
    Quat rotation = IdentityQuat; // box axes
    Vec3 halfExtents{0.f};        // box
    float radius = 0.f;           // sphere and capsule
    Vec3 axis{0.f, 1.f, 0.f};     // capsule: unit direction of its inner segment
    float halfSegment = 0.f;      // capsule: half the length of its inner segment

    Vec3 SegmentStart() const { return center - axis * halfSegment; }
    Vec3 SegmentEnd() const { return center + axis * halfSegment; }
};

Aabb BoundsOf(const WorldShape& shape);

// One contact point. The normal is a unit vector pointing from the first shape towards the second;
// a negative separation is a penetration depth, a positive one a gap (speculative contact).
struct ContactPoint {
    Vec3 point{0.f};
    Vec3 normal{0.f, 1.f, 0.f};
    float separation = 0.f;
};

inline constexpr int MaxContactPoints = 8;

struct ContactSet {
    ContactPoint points[MaxContactPoints];
    int count = 0;

    void Add(const Vec3& point, const Vec3& normal, float separation) {
        if (count < MaxContactPoints) {
            points[count++] = {point, normal, separation};
        }
    }
};

// Contact points between two shapes closer than maxSeparation; true when there is at least one.
bool Collide(const WorldShape& a, const WorldShape& b, float maxSeparation, ContactSet& out);
// Contact points between a shape and the horizontal plane at height groundY (normal +y, from the
// plane towards the shape).
bool CollideGround(const WorldShape& shape, float groundY, float maxSeparation, ContactSet& out);
// True when the two shapes interpenetrate.
bool Overlap(const WorldShape& a, const WorldShape& b);

// Closest point to p on the segment from a to b.
Vec3 ClosestPointOnSegment(const Vec3& p, const Vec3& a, const Vec3& b);
// Closest point to p inside or on an oriented box.
Vec3 ClosestPointOnBox(const Vec3& p, const WorldShape& box);

// Distance along a ray to where it enters the shape; false when it misses. A ray starting inside
// hits at distance 0.
bool RaycastShape(const WorldShape& shape, const Vec3& origin, const Vec3& direction, float maxDistance,
                  float& distance, Vec3& normal);

} // namespace Engine
