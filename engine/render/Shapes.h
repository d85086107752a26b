// Procedural low-poly meshes the renderer builds on demand: each is centred on the origin and
// fits the size given, so that one mesh serves every object of that shape through instancing.
// Triangles follow the MeshData convention: cross(b - a, c - a) points out of the surface.
#pragma once

#include "engine/core/Math.h"
#include "engine/spline/ExtrudedPathMesh.h"

#include <string_view>

namespace Engine {

enum class ShapeKind { Box, RoundedBox, Cylinder, Sphere, Capsule, Quad, PathMesh };

// What a shape is made from; equal parameters give an identical mesh.
struct ShapeParams {
    ShapeKind kind = ShapeKind::Box;
    Vec3 size{1.f};          // full extents along x, y, z
    float cornerRadius = 0.1f; // RoundedBox: absolute, clamped to half the smallest extent
    int segments = 12;         // around the axis (cylinder, sphere, capsule) or per rounded corner / 4
    bool operator==(const ShapeParams&) const = default;
};

MeshData MakeBox(Vec3 size);
MeshData MakeRoundedBox(Vec3 size, float radius, int cornerSegments);
// Axis along y; size.x and size.z are the diameters.
MeshData MakeCylinder(Vec3 size, int segments);
MeshData MakeSphere(Vec3 size, int segments);
// Axis along y; size.y is the full height including the caps, size.x the diameter.
MeshData MakeCapsule(Vec3 size, int segments);
// A flat quad in the xz plane facing up (+y), for shadows and floors.
MeshData MakeQuad(Vec3 size);
MeshData MakeShape(const ShapeParams& params);

// A bounding sphere of the mesh in its own space.
struct BoundingSphere {
    Vec3 center{0.f};
    float radius = 0.f;
};
BoundingSphere BoundsOf(const MeshData& mesh);

} // namespace Engine
