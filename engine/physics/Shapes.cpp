/*
 * Turns pairs of world-space spheres, boxes and capsules into contact points, and answers overlap
 * and ray queries on the same shapes. Collide first puts a mixed pair into a fixed order, then
 * reduces round shapes to sphere tests at well-chosen points, while two boxes go through a
 * separating-axis search followed by a vertex test. Overlap runs Collide with no margin and looks
 * for real penetration. No state is kept between calls: contacts are appended to the caller's
 * ContactSet, which drops points once it holds eight.
 */
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

// Compared with plain lengths in some places and squared lengths in others. In the squared tests,
// a segment up to about 0.001 long already counts as a point.
constexpr float Epsilon = 1e-6f;

// Normalises its argument, or gives +Y when that is too short to have a direction. Nothing
// perpendicular is computed.
Vec3 AnyPerpendicularUp(const Vec3& fallback) {
    return glm::length(fallback) > Epsilon ? glm::normalize(fallback) : Vec3(0.f, 1.f, 0.f);
}

void BoxAxes(const WorldShape& box, Vec3 axes[3]) {
    // The matrix columns are the box's local x, y and z directions in world space, of unit length
    // as long as the rotation is a unit quaternion.
    glm::mat3 m = glm::mat3_cast(box.rotation);
    axes[0] = m[0];
    axes[1] = m[1];
    axes[2] = m[2];
}

void BoxVertices(const WorldShape& box, Vec3 out[8]) {
    Vec3 axes[3];
    BoxAxes(box, axes);
    for (int i = 0; i < 8; ++i) {
        // Each bit of i picks a side on one axis: i = 5 (binary 101) gives +x, -y, +z.
        Vec3 s{(i & 1) ? 1.f : -1.f, (i & 2) ? 1.f : -1.f, (i & 4) ? 1.f : -1.f};
        out[i] = box.center + axes[0] * (s.x * box.halfExtents.x) + axes[1] * (s.y * box.halfExtents.y) +
                 axes[2] * (s.z * box.halfExtents.z);
    }
}

// Sphere (centre c, radius r) against a box: the normal points from the box towards the sphere.
void SphereAgainstBox(const Vec3& c, float r, const WorldShape& box, Vec3& normal, float& separation,
                      Vec3& surfacePoint) {
    Quat inv = glm::inverse(box.rotation);
    Vec3 local = inv * (c - box.center);
    const Vec3& h = box.halfExtents;
    // Clamping in box space gives the closest point of the box. If the centre lies inside, nothing
    // is clamped, diff is zero and gives no direction, so the face search below takes over.
    Vec3 clamped = glm::clamp(local, -h, h);
    Vec3 diff = local - clamped;
    float dist = glm::length(diff);
    if (dist > Epsilon) {
        normal = box.rotation * (diff / dist);
        separation = dist - r;
        surfacePoint = box.center + box.rotation * clamped;
        return;
    }
    // The centre is inside: leave through the nearest face.
    int axis = 0;
    float best = h.x - std::abs(local.x);
    for (int i = 1; i < 3; ++i) {
        float d = h[i] - std::abs(local[i]);
        if (d < best) {
            best = d;
            axis = i;
        }
    }
    Vec3 n{0.f};
    n[axis] = local[axis] >= 0.f ? 1.f : -1.f;
    normal = box.rotation * n;
    // Depth runs from the centre out to the face, plus the radius. For half extents of 1, a centre
    // at local (0.8, 0, 0) and radius 0.5, best is 0.2, the normal is +x and the separation is
    // -0.7.
    separation = -best - r;
    Vec3 onFace = local;
    onFace[axis] = n[axis] * h[axis];
    surfacePoint = box.center + box.rotation * onFace;
}

void SphereSphere(const Vec3& ca, float ra, const Vec3& cb, float rb, float maxSeparation, ContactSet& out) {
    Vec3 d = cb - ca;
    float dist = glm::length(d);
    float separation = dist - ra - rb;
    if (separation > maxSeparation) {
        return;
    }
    // Coincident centres have no direction between them, so +Y stands in and the division by zero
    // is avoided.
    Vec3 n = dist > Epsilon ? d / dist : Vec3(0.f, 1.f, 0.f);
    // The point lies midway between the two surfaces. With both radii 1 and centres 1.5 apart,
    // separation is -0.5 and the point is 0.75 from ca.
    out.Add(ca + n * (ra + separation * 0.5f), n, separation);
}

// Point-with-radius against a box, as a contact from the point's shape to the box.
void SphereBox(const Vec3& c, float r, const WorldShape& box, float maxSeparation, ContactSet& out) {
    Vec3 n;
    float separation;
    Vec3 surface;
    SphereAgainstBox(c, r, box, n, separation, surface);
    if (separation <= maxSeparation) {
        // The normal is negated because SphereAgainstBox points from box to sphere, while a
        // contact points from the first shape, here the sphere, to the second.
        out.Add(surface, -n, separation);
    }
}

// Minimises the distance between p1 + d1 * s and p2 + d2 * t with s and t held to 0..1. Segments
// too short to divide by are treated as points. For (0,0,0)-(2,0,0) against (1,1,0)-(1,3,0), s is
// 0.5 and t comes out as -0.5; t is clamped to 0, s is solved again as 0.5, and the closest points
// are (1,0,0) and (1,1,0).
void ClosestPointsOnSegments(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, Vec3& c1,
                             Vec3& c2) {
    Vec3 d1 = q1 - p1;
    Vec3 d2 = q2 - p2;
    Vec3 r = p1 - p2;
    float a = glm::dot(d1, d1);
    float e = glm::dot(d2, d2);
    float f = glm::dot(d2, r);
    float s = 0.f;
    float t = 0.f;
    if (a <= Epsilon && e <= Epsilon) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= Epsilon) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        float c = glm::dot(d1, r);
        if (e <= Epsilon) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            float b = glm::dot(d1, d2);
            float denom = a * e - b * b;
            // Parallel segments make denom vanish. Any s can then start the search, so 0 is taken
            // and t is fitted to it.
            s = denom > Epsilon ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            if (t < 0.f) {
                // Clamping t moves the second point to an end of its segment, so the old s no
                // longer fits and is solved again for that end.
                t = 0.f;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1.f) {
                t = 1.f;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

// Closest point on the segment to the box, found by alternating projections (converges fast for
// the convex pair).
Vec3 SegmentPointNearestBox(const Vec3& a, const Vec3& b, const WorldShape& box) {
    // Starting from the point nearest the box centre, each round projects onto the box and back
    // onto the segment.
    Vec3 s = ClosestPointOnSegment(box.center, a, b);
    for (int i = 0; i < 4; ++i) {
        s = ClosestPointOnSegment(ClosestPointOnBox(s, box), a, b);
    }
    return s;
}

// Treats the capsule as up to three spheres along its segment, each adding its own contact if
// close enough. The two ends keep a lying capsule from rocking on a single point.
void CapsuleBox(const WorldShape& capsule, const WorldShape& box, float maxSeparation, ContactSet& out) {
    Vec3 a = capsule.SegmentStart();
    Vec3 b = capsule.SegmentEnd();
    SphereBox(a, capsule.radius, box, maxSeparation, out);
    if (capsule.halfSegment > Epsilon) {
        SphereBox(b, capsule.radius, box, maxSeparation, out);
        Vec3 mid = SegmentPointNearestBox(a, b, box);
        // The middle point matters when both ends overhang a small box. It is skipped within half
        // a radius of either end, where it would nearly repeat that contact.
        if (glm::distance(mid, a) > capsule.radius * 0.5f && glm::distance(mid, b) > capsule.radius * 0.5f) {
            SphereBox(mid, capsule.radius, box, maxSeparation, out);
        }
    }
}

// Half the length of the box's shadow on the direction l, which must be a unit vector for the
// result to be a distance.
float ProjectedRadius(const Vec3 axes[3], const Vec3& h, const Vec3& l) {
    return std::abs(glm::dot(axes[0], l)) * h.x + std::abs(glm::dot(axes[1], l)) * h.y +
           std::abs(glm::dot(axes[2], l)) * h.z;
}

bool InsideBox(const Vec3& p, const WorldShape& box, float tolerance) {
    Vec3 local = glm::inverse(box.rotation) * (p - box.center);
    Vec3 h = box.halfExtents + Vec3(tolerance);
    return std::abs(local.x) <= h.x && std::abs(local.y) <= h.y && std::abs(local.z) <= h.z;
}

// Returns a corner farthest along dir. When a face or edge is square to dir several corners tie,
// and any of them gives the same distance along dir.
Vec3 Support(const WorldShape& box, const Vec3& dir) {
    Vec3 axes[3];
    BoxAxes(box, axes);
    Vec3 p = box.center;
    for (int i = 0; i < 3; ++i) {
        p += axes[i] * (glm::dot(axes[i], dir) >= 0.f ? box.halfExtents[i] : -box.halfExtents[i]);
    }
    return p;
}

// Separating-axis test over the 15 axes of two boxes; returns the axis of least penetration (from a
// to b) and the separation along it.
float BoxBoxAxis(const WorldShape& a, const WorldShape& b, Vec3& bestAxis) {
    Vec3 axA[3];
    Vec3 axB[3];
    BoxAxes(a, axA);
    BoxAxes(b, axB);
    Vec3 d = b.center - a.center;
    float best = -1e30f;
    auto test = [&](Vec3 l, float bias) {
        float len = glm::length(l);
        // The cross product of nearly parallel edges has no usable direction. The face axes
        // already cover that case.
        if (len < 1e-4f) {
            return;
        }
        l /= len;
        float dist = glm::dot(d, l);
        // Turning the axis to point from a to b gives BoxBox its contact normal in the required
        // direction.
        if (dist < 0.f) {
            l = -l;
            dist = -dist;
        }
        float separation = dist - ProjectedRadius(axA, a.halfExtents, l) - ProjectedRadius(axB, b.halfExtents, l);
        // Face axes win ties so that resting boxes get face contacts, not edge ones.
        if (separation - bias > best) {
            best = separation - bias;
            bestAxis = l;
        }
    };
    for (int i = 0; i < 3; ++i) {
        test(axA[i], 0.f);
        test(axB[i], 0.f);
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            test(glm::cross(axA[i], axB[j]), 1e-3f);
        }
    }
    return best;
}

// True when some axis of the separating-axis test above already shows a (biased) separation of 0
// or more: then BoxBox finds no contact with a negative separation, and the boxes do not overlap.
bool BoxesApart(const WorldShape& a, const WorldShape& b) {
    Vec3 axA[3];
    Vec3 axB[3];
    BoxAxes(a, axA);
    BoxAxes(b, axB);
    Vec3 d = b.center - a.center;
    auto apart = [&](Vec3 l, float bias) {
        float len = glm::length(l);
        if (len < 1e-4f) {
            return false;
        }
        l /= len;
        float dist = glm::dot(d, l);
        if (dist < 0.f) {
            l = -l;
            dist = -dist;
        }
        float separation = dist - ProjectedRadius(axA, a.halfExtents, l) - ProjectedRadius(axB, b.halfExtents, l);
        return separation - bias >= 0.f;
    };
    for (int i = 0; i < 3; ++i) {
        if (apart(axA[i], 0.f) || apart(axB[i], 0.f)) {
            return true;
        }
    }
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (apart(glm::cross(axA[i], axB[j]), 1e-3f)) {
                return true;
            }
        }
    }
    return false;
}

void BoxBox(const WorldShape& a, const WorldShape& b, float maxSeparation, ContactSet& out) {
    Vec3 n{0.f, 1.f, 0.f};
    float separation = BoxBoxAxis(a, b, n);
    if (separation > maxSeparation) {
        return;
    }
    // Vertices of a box that is still a gap away must pass the inside test too, so the box grows
    // by the allowed gap plus a little slack.
    float tolerance = std::max(maxSeparation, 0.f) + 0.01f;
    Vec3 verts[8];
    BoxVertices(b, verts);
    // Only the distance along n is used, so it does not matter which corner of a tied face Support
    // picks.
    float planeA = glm::dot(Support(a, n), n);
    for (const Vec3& v : verts) {
        if (InsideBox(v, a, tolerance)) {
            // Each vertex gets its own depth below the supporting plane, so a tilted box reports
            // uneven contacts. The maximum keeps any of them from being deeper than the axis
            // search found.
            out.Add(v, n, std::max(glm::dot(v, n) - planeA, separation));
        }
    }
    BoxVertices(a, verts);
    float planeB = glm::dot(Support(b, -n), n);
    for (const Vec3& v : verts) {
        if (InsideBox(v, b, tolerance)) {
            out.Add(v, n, std::max(planeB - glm::dot(v, n), separation));
        }
    }
    if (out.count == 0) {
        // Edge against edge: one point between the two supporting features.
        out.Add((Support(a, n) + Support(b, -n)) * 0.5f, n, separation);
    }
}

// Starts at from so that contacts already in the set before this pair keep their normals.
void Flip(ContactSet& set, int from) {
    for (int i = from; i < set.count; ++i) {
        set.points[i].normal = -set.points[i].normal;
    }
}

// Solves for the first hit along o + d * t, with d of unit length. From 5 away, aimed at the
// centre of a sphere of radius 1, b is -5, cc is 24, disc is 1 and t is 4.
bool RaySphere(const Vec3& c, float r, const Vec3& o, const Vec3& d, float& t) {
    Vec3 m = o - c;
    float b = glm::dot(m, d);
    float cc = glm::dot(m, m) - r * r;
    // Outside the sphere and heading away: both roots lie behind the origin, and the clamp below
    // would otherwise report a hit at 0.
    if (cc > 0.f && b > 0.f) {
        return false;
    }
    float disc = b * b - cc;
    if (disc < 0.f) {
        return false;
    }
    t = std::max(-b - std::sqrt(disc), 0.f);
    return true;
}

} // namespace

Aabb BoundsOf(const WorldShape& s) {
    switch (s.type) {
    case ShapeType::Sphere:
        return {s.center - Vec3(s.radius), s.center + Vec3(s.radius)};
    case ShapeType::Capsule: {
        Vec3 a = s.SegmentStart();
        Vec3 b = s.SegmentEnd();
        return {glm::min(a, b) - Vec3(s.radius), glm::max(a, b) + Vec3(s.radius)};
    }
    case ShapeType::Box: {
        glm::mat3 m = glm::mat3_cast(s.rotation);
        Vec3 e{0.f};
        for (int i = 0; i < 3; ++i) {
            // Sums how far each half axis reaches along the world axes. A box with half extents of
            // 1 turned 45 degrees about y reaches about 1.414 in x and z.
            e += glm::abs(m[i]) * s.halfExtents[i];
        }
        return {s.center - e, s.center + e};
    }
    }
    return {s.center, s.center};
}

Vec3 ClosestPointOnSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
    Vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    if (len2 <= Epsilon) {
        return a;
    }
    // The clamp holds the point to the segment: from (0,0,0) to (4,0,0), p = (6,1,0) gives 24 / 16
    // = 1.5, which becomes 1, the far end.
    return a + ab * std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f);
}

Vec3 ClosestPointOnBox(const Vec3& p, const WorldShape& box) {
    Vec3 local = glm::inverse(box.rotation) * (p - box.center);
    return box.center + box.rotation * glm::clamp(local, -box.halfExtents, box.halfExtents);
}

bool Collide(const WorldShape& a, const WorldShape& b, float maxSeparation, ContactSet& out) {
    const int start = out.count;
    using T = ShapeType;
    // After one swap the pair is in an order handled below, so the recursion goes only one level
    // deep.
    if (a.type == T::Box && b.type != T::Box) {
        // Handled with the roles swapped, then the normals turned round.
        Collide(b, a, maxSeparation, out);
        Flip(out, start);
        return out.count > start;
    }
    if (a.type == T::Capsule && b.type == T::Sphere) {
        Collide(b, a, maxSeparation, out);
        Flip(out, start);
        return out.count > start;
    }
    switch (a.type) {
    case T::Sphere:
        if (b.type == T::Sphere) {
            SphereSphere(a.center, a.radius, b.center, b.radius, maxSeparation, out);
        } else if (b.type == T::Capsule) {
            Vec3 q = ClosestPointOnSegment(a.center, b.SegmentStart(), b.SegmentEnd());
            SphereSphere(a.center, a.radius, q, b.radius, maxSeparation, out);
        } else {
            SphereBox(a.center, a.radius, b, maxSeparation, out);
        }
        break;
    case T::Capsule:
        if (b.type == T::Capsule) {
            Vec3 c1;
            Vec3 c2;
            ClosestPointsOnSegments(a.SegmentStart(), a.SegmentEnd(), b.SegmentStart(), b.SegmentEnd(), c1, c2);
            // Two capsules yield a single contact at their closest points, even when they lie side
            // by side.
            SphereSphere(c1, a.radius, c2, b.radius, maxSeparation, out);
        } else {
            CapsuleBox(a, b, maxSeparation, out);
        }
        break;
    case T::Box:
        BoxBox(a, b, maxSeparation, out);
        break;
    }
    return out.count > start;
}

bool CollideGround(const WorldShape& s, float groundY, float maxSeparation, ContactSet& out) {
    const int start = out.count;
    const Vec3 up{0.f, 1.f, 0.f};
    auto sphere = [&](const Vec3& c, float r) {
        float separation = c.y - r - groundY;
        if (separation <= maxSeparation) {
            out.Add({c.x, groundY, c.z}, up, separation);
        }
    };
    switch (s.type) {
    case ShapeType::Sphere:
        sphere(s.center, s.radius);
        break;
    case ShapeType::Capsule:
        sphere(s.SegmentStart(), s.radius);
        // With no inner segment both ends coincide, and a second call would only duplicate the
        // contact.
        if (s.halfSegment > Epsilon) {
            sphere(s.SegmentEnd(), s.radius);
        }
        break;
    case ShapeType::Box: {
        Vec3 verts[8];
        BoxVertices(s, verts);
        for (const Vec3& v : verts) {
            // Every corner is tested by height alone. A level box with its centre at 0.9 and half
            // height 1 over ground at 0 has four corners at -0.1 and four at 1.9, so a small
            // margin gives four contacts.
            float separation = v.y - groundY;
            if (separation <= maxSeparation) {
                out.Add({v.x, groundY, v.z}, up, separation);
            }
        }
        break;
    }
    }
    return out.count > start;
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    // A yes or no is all that is asked: most pairs of boxes part on an early axis.
    if (a.type == ShapeType::Box && b.type == ShapeType::Box && BoxesApart(a, b)) {
        return false;
    }
    ContactSet set;
    if (!Collide(a, b, 0.f, set)) {
        return false;
    }
    for (int i = 0; i < set.count; ++i) {
        // Collide also reports shapes that just touch, at separation 0, and those do not count as
        // interpenetrating.
        if (set.points[i].separation < 0.f) {
            return true;
        }
    }
    return false;
}

bool RaycastShape(const WorldShape& s, const Vec3& origin, const Vec3& direction, float maxDistance,
                  float& distance, Vec3& normal) {
    // A unit direction makes t a world distance that can be compared with maxDistance. One too
    // short to normalise becomes +Y.
    Vec3 d = AnyPerpendicularUp(direction);
    float t = 0.f;
    bool hit = false;
    switch (s.type) {
    case ShapeType::Sphere:
        hit = RaySphere(s.center, s.radius, origin, d, t);
        if (hit) {
            normal = AnyPerpendicularUp(origin + d * t - s.center);
        }
        break;
    case ShapeType::Box: {
        Quat inv = glm::inverse(s.rotation);
        Vec3 o = inv * (origin - s.center);
        Vec3 ld = inv * d;
        float tMin = 0.f;
        float tMax = maxDistance;
        int entryAxis = -1;
        float entrySign = 0.f;
        hit = true;
        for (int i = 0; i < 3 && hit; ++i) {
            // A ray parallel to this pair of faces never crosses them, so it can only hit if it
            // starts between them.
            if (std::abs(ld[i]) < Epsilon) {
                hit = std::abs(o[i]) <= s.halfExtents[i];
                continue;
            }
            float t1 = (-s.halfExtents[i] - o[i]) / ld[i];
            float t2 = (s.halfExtents[i] - o[i]) / ld[i];
            float sign = -1.f;
            if (t1 > t2) {
                std::swap(t1, t2);
                sign = 1.f;
            }
            // The box is entered when the last of the three slabs is entered. With half extent 1,
            // origin x = -5 and direction +x, t1 is 4, t2 is 6 and the normal is -x.
            if (t1 > tMin) {
                tMin = t1;
                entryAxis = i;
                entrySign = sign;
            }
            tMax = std::min(tMax, t2);
            hit = tMin <= tMax;
        }
        t = tMin;
        if (hit) {
            Vec3 n{0.f};
            if (entryAxis >= 0) {
                n[entryAxis] = entrySign;
                normal = s.rotation * n;
            } else {
                normal = -d;
            }
        }
        break;
    }
    case ShapeType::Capsule: {
        Vec3 a = s.SegmentStart();
        Vec3 b = s.SegmentEnd();
        float best = 1e30f;
        float tc = 0.f;
        if (RaySphere(a, s.radius, origin, d, tc)) {
            best = std::min(best, tc);
        }
        if (RaySphere(b, s.radius, origin, d, tc)) {
            best = std::min(best, tc);
        }
        // The cylinder between the caps.
        Vec3 axis = s.axis;
        float len = 2.f * s.halfSegment;
        Vec3 m = origin - a;
        // Removing the parts along the axis leaves a circle test in the plane across it, solved as
        // a quadratic in t.
        Vec3 dp = d - axis * glm::dot(d, axis);
        Vec3 mp = m - axis * glm::dot(m, axis);
        float qa = glm::dot(dp, dp);
        float qb = glm::dot(mp, dp);
        float qc = glm::dot(mp, mp) - s.radius * s.radius;
        if (qa > Epsilon) {
            float disc = qb * qb - qa * qc;
            if (disc >= 0.f) {
                float tCyl = std::max((-qb - std::sqrt(disc)) / qa, 0.f);
                float along = glm::dot(m + d * tCyl, axis);
                // The hit must lie between the caps. From outside the cylinder the ray must also
                // approach the axis, or a crossing behind the origin, clamped to 0, would count.
                if (along >= 0.f && along <= len && (qc <= 0.f || -qb >= 0.f)) {
                    best = std::min(best, tCyl);
                }
            }
        }
        hit = best < 1e29f;
        t = best;
        if (hit) {
            Vec3 p = origin + d * t;
            normal = t > 0.f ? AnyPerpendicularUp(p - ClosestPointOnSegment(p, a, b)) : -d;
        }
        break;
    }
    }
    if (!hit || t > maxDistance) {
        return false;
    }
    // A ray that starts inside has no entry surface, so the normal faces back along the ray.
    // distance is written only on success, whereas normal may already have changed when a hit
    // beyond maxDistance is refused.
    if (t <= 0.f) {
        normal = -d;
    }
    distance = t;
    return true;
}

} // namespace Engine
