/*
 * Builds indexed triangle meshes from a few size parameters. MakeShape picks the builder by kind:
 * cylinders, spheres and capsules describe a profile that Lathe turns around y, while both boxes
 * walk the same table of six faces. Every builder fills a MeshData of its own through Vertex and
 * Triangle, which keeps positions, normals and uvs parallel. BoundsOf then measures a finished
 * mesh.
 */
#include "engine/render/Shapes.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {

constexpr float Pi = 3.14159265358979f;

uint32_t Index(const MeshData& m) { return static_cast<uint32_t>(m.positions.size()); }

void Vertex(MeshData& m, Vec3 p, Vec3 n, Vec2 uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
}

void Triangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    m.indices.push_back(a);
    m.indices.push_back(b);
    m.indices.push_back(c);
}

// The six faces as (normal, u, v) with cross(u, v) == normal, so quads wind outwards.
struct Face {
    Vec3 n, u, v;
};
constexpr Face Faces[6] = {
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
};

float Along(const Vec3& axis, const Vec3& v) { return std::fabs(glm::dot(axis, v)); }

// A surface of revolution around y from a profile running bottom to top. Normals are given in the
// unit-radius space and bent for the x/z scales, which keeps ellipsoids lit correctly.
struct ProfilePoint {
    float r, y, nr, ny;
};

// Makes one row of s + 1 vertices per profile point and joins neighbouring rows with quads. Needs
// at least two points, because the v coordinate divides by their number less one.
MeshData Lathe(const std::vector<ProfilePoint>& profile, float sx, float sz, int segments) {
    MeshData m;
    const int s = std::max(3, segments);
    for (size_t j = 0; j < profile.size(); ++j) {
        const ProfilePoint& p = profile[j];
        // The last vertex of a row lies on the first but has u = 1 instead of 0, so the texture
        // doesn't run backwards across the seam.
        for (int i = 0; i <= s; ++i) {
            float a = 2.f * Pi * static_cast<float>(i) / static_cast<float>(s);
            float c = std::cos(a), sn = std::sin(a);
            // Positions are multiplied by the scales, so normals must be divided by them; ny has
            // to arrive already divided by the height scale.
            Vec3 n = glm::normalize(Vec3(p.nr * c / sx, p.ny, p.nr * sn / sz));
            Vertex(m, {p.r * c * sx, p.y, p.r * sn * sz}, n,
                   {static_cast<float>(i) / static_cast<float>(s),
                    static_cast<float>(j) / static_cast<float>(profile.size() - 1)});
        }
    }
    const uint32_t row = static_cast<uint32_t>(s + 1);
    for (uint32_t j = 0; j + 1 < profile.size(); ++j) {
        for (uint32_t i = 0; i < static_cast<uint32_t>(s); ++i) {
            // a and b are neighbours on the lower row, c and d lie above them: with s = 12 a row
            // holds 13, so j = 1, i = 0 gives 13, 14, 26 and 27. The order a, c, b makes the
            // triangle face away from the axis.
            uint32_t a = j * row + i, b = a + 1, c = a + row, d = c + 1;
            Triangle(m, a, c, b);
            Triangle(m, b, c, d);
        }
    }
    return m;
}

// Adds a rim of its own instead of sharing the side's, since a cap needs flat normals where the
// side has radial ones. The count isn't clamped here, so pass the one given to Lathe or the rims
// won't meet.
void Disc(MeshData& m, float y, float sx, float sz, int segments, bool up) {
    const uint32_t centre = Index(m);
    Vec3 n{0, up ? 1.f : -1.f, 0};
    Vertex(m, {0, y, 0}, n, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
        float a = 2.f * Pi * static_cast<float>(i) / static_cast<float>(segments);
        Vertex(m, {std::cos(a) * sx, y, std::sin(a) * sz}, n, {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int i = 0; i < segments; ++i) {
        uint32_t p = centre + 1 + static_cast<uint32_t>(i);
        if (up) {
            Triangle(m, centre, p + 1, p);
        } else {
            Triangle(m, centre, p, p + 1);
        }
    }
}

} // namespace

MeshData MakeBox(Vec3 size) {
    MeshData m;
    const Vec3 h = size * 0.5f;
    for (const Face& f : Faces) {
        const Vec3 c = f.n * Along(f.n, h);
        const Vec3 u = f.u * Along(f.u, h), v = f.v * Along(f.v, h);
        const uint32_t base = Index(m);
        Vertex(m, c - u - v, f.n, {0, 0});
        Vertex(m, c + u - v, f.n, {1, 0});
        Vertex(m, c + u + v, f.n, {1, 1});
        Vertex(m, c - u + v, f.n, {0, 1});
        Triangle(m, base, base + 1, base + 2);
        Triangle(m, base, base + 2, base + 3);
    }
    return m;
}

MeshData MakeRoundedBox(Vec3 size, float radius, int cornerSegments) {
    const Vec3 h = size * 0.5f;
    // Beyond half the smallest extent opposite rounded bands would overlap: a size of (4, 2, 1)
    // limits the radius to 0.5.
    const float r = std::clamp(radius, 0.f, std::min({h.x, h.y, h.z}));
    if (r <= 0.f) {
        return MakeBox(size);
    }
    const int s = std::max(1, cornerSegments);
    // Grid lines bunch up in the rounded bands and leave the flat middle as one quad.
    auto line = [&](float half, int k) {
        // With half = 1, r = 0.2 and s = 2 the lines lie at -1, -0.9, -0.8, 0.8, 0.9 and 1.
        if (k <= s) {
            return -half + r * static_cast<float>(k) / static_cast<float>(s);
        }
        return half - r + r * static_cast<float>(k - s - 1) / static_cast<float>(s);
    };
    const int count = 2 * s + 2;
    const Vec3 inner = h - Vec3(r);
    MeshData m;
    for (const Face& f : Faces) {
        const float hu = Along(f.u, h), hv = Along(f.v, h), hn = Along(f.n, h);
        const uint32_t base = Index(m);
        for (int j = 0; j < count; ++j) {
            for (int i = 0; i < count; ++i) {
                Vec3 p = f.n * hn + f.u * line(hu, i) + f.v * line(hv, j);
                // core is the nearest point of the box shrunk by r. Going out from it by r rounds
                // edges and corners and leaves the flat middle in place; faces that meet at an
                // edge get the same points and normals there, so no crease shows.
                Vec3 core = glm::clamp(p, -inner, inner);
                Vec3 d = p - core;
                Vec3 n = glm::length(d) > 1e-6f ? glm::normalize(d) : f.n;
                Vertex(m, core + n * r, n,
                       {static_cast<float>(i) / static_cast<float>(count - 1),
                        static_cast<float>(j) / static_cast<float>(count - 1)});
            }
        }
        const uint32_t row = static_cast<uint32_t>(count);
        for (uint32_t j = 0; j + 1 < row; ++j) {
            for (uint32_t i = 0; i + 1 < row; ++i) {
                uint32_t a = base + j * row + i, b = a + 1, c = b + row, d = a + row;
                Triangle(m, a, b, c);
                Triangle(m, a, c, d);
            }
        }
    }
    return m;
}

MeshData MakeCylinder(Vec3 size, int segments) {
    const int s = std::max(3, segments);
    const float sx = size.x * 0.5f, sz = size.z * 0.5f, hy = size.y * 0.5f;
    MeshData m = Lathe({{1.f, -hy, 1.f, 0.f}, {1.f, hy, 1.f, 0.f}}, sx, sz, s);
    Disc(m, hy, sx, sz, s, true);
    Disc(m, -hy, sx, sz, s, false);
    return m;
}

MeshData MakeSphere(Vec3 size, int segments) {
    const int s = std::max(3, segments);
    const int rings = std::max(2, s / 2);
    const Vec3 h = size * 0.5f;
    std::vector<ProfilePoint> profile;
    for (int k = 0; k <= rings; ++k) {
        float phi = -Pi / 2 + Pi * static_cast<float>(k) / static_cast<float>(rings);
        // Follows a half circle from the lower pole to the upper one: 12 segments give 6 rings, 30
        // degrees apart.
        profile.push_back({std::cos(phi), std::sin(phi) * h.y, std::cos(phi), std::sin(phi) / std::max(h.y, 1e-6f)});
    }
    return Lathe(profile, h.x, h.z, s);
}

MeshData MakeCapsule(Vec3 size, int segments) {
    const int s = std::max(4, segments);
    const int capRings = std::max(2, s / 4);
    const float radius = size.x * 0.5f;
    // Half the length of the straight part: a width of 1 and height of 2 give radius 0.5 and core
    // 0.5.
    const float core = std::max(0.f, size.y * 0.5f - radius);
    std::vector<ProfilePoint> profile;
    // Both halves contain the ring at phi = 0, one at -core and one at +core; the quads between
    // these two rings form the straight side.
    for (int half = 0; half < 2; ++half) {
        for (int k = 0; k <= capRings; ++k) {
            float phi = (half == 0 ? -Pi / 2 : 0.f) + (Pi / 2) * static_cast<float>(k) / static_cast<float>(capRings);
            float y = (half == 0 ? -core : core) + std::sin(phi) * radius;
            profile.push_back({std::cos(phi), y, std::cos(phi), std::sin(phi) / std::max(radius, 1e-6f)});
        }
    }
    return Lathe(profile, radius, size.z * 0.5f, s);
}

MeshData MakeQuad(Vec3 size) {
    MeshData m;
    const float hx = size.x * 0.5f, hz = size.z * 0.5f;
    const Vec3 n{0, 1, 0};
    Vertex(m, {-hx, 0, -hz}, n, {0, 0});
    Vertex(m, {-hx, 0, hz}, n, {0, 1});
    Vertex(m, {hx, 0, hz}, n, {1, 1});
    Vertex(m, {hx, 0, -hz}, n, {1, 0});
    Triangle(m, 0, 1, 2);
    Triangle(m, 0, 2, 3);
    return m;
}

MeshData MakeShape(const ShapeParams& p) {
    switch (p.kind) {
    case ShapeKind::Box: return MakeBox(p.size);
    // The default 12 segments give 3 per corner, so 8 by 8 vertices on each face.
    case ShapeKind::RoundedBox: return MakeRoundedBox(p.size, p.cornerRadius, std::max(1, p.segments / 4));
    case ShapeKind::Cylinder: return MakeCylinder(p.size, p.segments);
    case ShapeKind::Sphere: return MakeSphere(p.size, p.segments);
    case ShapeKind::Capsule: return MakeCapsule(p.size, p.segments);
    case ShapeKind::Quad: return MakeQuad(p.size);
    // A path mesh can't be built from these parameters; the caller gets an empty mesh.
    case ShapeKind::PathMesh: break;
    }
    return {};
}

BoundingSphere BoundsOf(const MeshData& mesh) {
    if (mesh.positions.empty()) {
        return {};
    }
    Vec3 lo = mesh.positions[0], hi = lo;
    for (const Vec3& p : mesh.positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // The radius comes from the vertices, not the box diagonal, which is tighter for round shapes:
    // about 0.5 instead of 0.87 for a sphere of diameter 1.
    BoundingSphere b{(lo + hi) * 0.5f, 0.f};
    for (const Vec3& p : mesh.positions) {
        b.radius = std::max(b.radius, glm::length(p - b.center));
    }
    return b;
}

} // namespace Engine
