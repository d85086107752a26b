// Draws a procedural shape (or the mesh extruded along a path on the same object) at its object's
// pose, with a material tinted by a colour. Objects that ask for it get a soft blob shadow on the
// plane of their own origin (figures stand on theirs).
#pragma once

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Shapes.h"

namespace Engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() { TrackAs<MeshRenderer>(); }
    ShapeParams shape;
    // Where the shape's centre sits in the object's local space.
    Vec3 offset{0.f};
    const Material* material = nullptr;
    // Multiplies the material's colour.
    Color color = Color::White();
    // Cameras draw the renderers whose layer bit is in their culling mask.
    int layer = 0;
    bool castShadow = false;
    // Diameter of the blob shadow in world units (0: from the shape's footprint).
    float shadowSize = 0.f;

    const Material& GetMaterial() const { return material ? *material : DefaultMaterial(); }
    void SetMaterial(const Material* value) { material = value; }
    // Material colour x tint.
    Color FinalColor() const;

    // The mesh of the shape in the cache that drew it last, looked up again only when the shape or
    // the cache changes: finding it costs a scan of every distinct shape.
    mutable uint64_t _meshCache = 0;
    mutable ShapeParams _meshShape;
    mutable int _mesh = -1;

    // The model matrix and the world bounding sphere the collector worked out last, kept while the
    // object's world pose, the offset and the mesh stay the same: most of a level stands still.
    struct Placed {
        uint64_t worldVersion = ~uint64_t{0};
        uint64_t meshCache = 0;
        int mesh = -1;
        int meshVersion = -1;
        Vec3 offset{0.f};
        Mat4 model{1.f};
        Vec3 centre{0.f};
        float radius = 0.f;
    };
    mutable Placed _placed;
};

} // namespace Engine
