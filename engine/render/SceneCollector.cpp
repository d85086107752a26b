/*
 * Turns the enabled renderers, blob shadows and world texts into draw items and clip-space glyph
 * quads for one camera. CollectScene sets up a Walker with the camera's matrix, frustum and
 * forward axis, then passes it over the three component lists. Renderers and both kinds of shadow
 * end in the same queue, which is left unsorted here, while text bypasses it and goes straight to
 * the UiMesh. Mesh handles and placements are kept on the renderers themselves, so an object that
 * stays put costs little more than a frustum test.
 */
#include "engine/render/SceneCollector.h"

#include "engine/core/Engine.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextLayoutCache.h"
#include "engine/render/TextMesh.h"
#include "engine/spline/ExtrudedPathMesh.h"

#include <algorithm>

namespace Engine {

// Draw items hold only a pointer to their material, so this one has to live on after the call; the
// function-local static is built once and keeps one address.
const Material& ShadowMaterial() {
    static const Material material = [] {
        Material m;
        m.texture = "@blob";
        m.lit = false;
        m.transparent = true;
        m.doubleSided = true;
        return m;
    }();
    return material;
}

namespace {

// Climbs from the object towards the scene root, starting with the object itself, so the root
// counts as being under itself.
bool Under(const SceneObject& o, const SceneObject& root) {
    for (const Transform* t = &o.GetTransform(); t; t = t->Parent()) {
        if (&t->GetSceneObject() == &root) {
            return true;
        }
    }
    return false;
}

struct Walker {
    const CollectSettings& settings;
    MeshCache& meshes;
    RenderQueue& queue;
    const FontAtlas* font;
    UiMesh& text;
    Mat4 viewProjection;
    Frustum frustum;
    Vec3 forward;
    int culled = 0;
    int quadMesh = -1;

    // Signed distance along the view direction, not the straight-line distance: from z = -10
    // looking along +z, a point at z = 5 has depth 15 however far sideways it lies.
    float Depth(const Vec3& p) const { return glm::dot(p - settings.view.position, forward); }

    void Renderer(const MeshRenderer& r) {
        // The & 31 keeps the shift inside the 32-bit mask, so layer 33 tests bit 1.
        if (!(settings.cullingMask & (1u << (static_cast<unsigned>(r.layer) & 31u)))) {
            return;
        }
        int mesh = -1;
        if (r.shape.kind == ShapeKind::PathMesh) {
            const auto* path = r.GetComponent<ExtrudedPathMesh>();
            if (!path || path->Mesh().indices.empty()) {
                return;
            }
            mesh = meshes.ForDynamic(path->InstanceId(), path->Version(), path->Mesh());
        } else {
            // A mesh index means something only to the cache that gave it out, hence the serial
            // beside the shape; either one changing forces a new lookup.
            if (r._meshCache != meshes.Serial() || !(r._meshShape == r.shape)) {
                r._mesh = meshes.ForShape(r.shape);
                r._meshCache = meshes.Serial();
                r._meshShape = r.shape;
            }
            mesh = r._mesh;
        }
        const Transform& transform = r.GetTransform();
        const uint64_t version = transform.WorldVersion();
        MeshRenderer::Placed& placed = r._placed;
        // The matrix and sphere below depend on the object's transform, the mesh with its cache
        // and version, and the offset. Anything new that feeds them must join this test, or a
        // stale placement is drawn.
        if (placed.worldVersion != version || placed.mesh != mesh || placed.meshCache != meshes.Serial() ||
            placed.meshVersion != meshes.Version(mesh) || !(placed.offset == r.offset)) {
            const Mat4& world = transform.LocalToWorldMatrix();
            // Multiplied on the right, the offset is in the object's local space and turns and
            // scales with it.
            placed.model = r.offset == Vec3(0.f) ? world : world * glm::translate(Mat4(1.f), r.offset);
            const BoundingSphere& b = meshes.Bounds(mesh);
            const Mat4& model = placed.model;
            placed.centre = Vec3(model * Vec4(b.center, 1.f));
            // The matrix columns' lengths are the scales per axis. The largest one is used so that
            // the sphere still covers a stretched mesh: scales 1, 3 and 2 turn a radius of 0.5
            // into 1.5.
            float scale =
                std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
            placed.radius = b.radius * scale;
            placed.worldVersion = version;
            placed.mesh = mesh;
            placed.meshCache = meshes.Serial();
            placed.meshVersion = meshes.Version(mesh);
            placed.offset = r.offset;
        }
        if (!frustum.IntersectsSphere(placed.centre, placed.radius)) {
            ++culled;
            return;
        }
        Color c = r.FinalColor();
        queue.Add({mesh, &r.GetMaterial(), placed.model, {c.r, c.g, c.b, c.a}, Depth(placed.centre)});
        if (r.castShadow) {
            Shadow(r, transform.LocalToWorldMatrix());
        }
    }

    void Shadow(const MeshRenderer& r, const Mat4& world) {
        Vec3 lossy = r.GetTransform().LossyScale();
        // An explicit shadowSize is taken as it is, without the object's scale; otherwise a 2 by 1
        // footprint at scale 1 gives 1.3 * 2 = 2.6.
        float d = r.shadowSize > 0.f ? r.shadowSize
                                     : 1.3f * std::max(r.shape.size.x * lossy.x, r.shape.size.z * lossy.z);
        Blob(Vec3(world[3]), d, settings.shadowStrength);
    }

    void Blob(Vec3 ground, float diameter, float strength) {
        if (quadMesh < 0) {
            quadMesh = meshes.ForShape({ShapeKind::Quad, Vec3(1.f), 0.f, 1});
        }
        // Lifted a little off the ground it stands on, so the floor never hides it.
        Vec3 at = ground + Vec3(0.f, 0.02f, 0.f);
        // The diameter serves as the radius because the square's corners lie about 0.71 diameters
        // from its centre, beyond half a side.
        if (!frustum.IntersectsSphere(at, diameter)) {
            ++culled;
            return;
        }
        Mat4 model = glm::translate(Mat4(1.f), at) * glm::scale(Mat4(1.f), Vec3(diameter, 1.f, diameter));
        // The extra 0.01 places the shadow slightly farther away, so back-to-front order draws it
        // before a transparent item at the same depth.
        queue.Add({quadMesh, &ShadowMaterial(), model, {0.f, 0.f, 0.f, strength}, Depth(at) + 0.01f});
    }

    void Text(const TextMesh& t) {
        if (!font || !font->Ready() || t.text.empty() ||
            !(settings.cullingMask & (1u << (static_cast<unsigned>(t.layer) & 31u)))) {
            return;
        }
        // Declared outside the conditional so that the reference below stays valid when there is
        // no cache.
        TextLayout fresh;
        const TextLayout& layout = settings.texts ? settings.texts->Get(*font, t.InstanceId(), t.text, t.size)
                                                  : (fresh = font->Layout(t.text, t.size));
        // Read from -z: local +x runs to the viewer's right when the camera looks along +z.
        const Mat4 mvp = viewProjection * t.GetTransform().LocalToWorldMatrix();
        // Shifts the layout so that the anchor falls on the object's origin: a 4 by 2 layout
        // anchored at the centre starts at (-2, 1).
        Vec2 origin{-layout.size.x * t.anchor.x, layout.size.y * (1.f - t.anchor.y)};
        Vec4 color{t.color.r, t.color.g, t.color.b, t.color.a};
        for (const GlyphQuad& q : layout.quads) {
            Vec2 lo = q.min + origin, hi = q.max + origin;
            Vec2 p[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, hi.y}, {hi.x, lo.y}};
            Vec4 clip[4];
            for (int i = 0; i < 4; ++i) {
                clip[i] = mvp * Vec4(p[i], 0.f, 1.f);
            }
            // Lower corners take uvMax.y, since v runs opposite to local y.
            Vec2 uv[4] = {{q.uvMin.x, q.uvMax.y}, {q.uvMin.x, q.uvMin.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMax.x, q.uvMax.y}};
            text.AddQuad("@font", true, clip, uv, color, p, Vec2(0.f), 0.f, UiFill::Glyph);
        }
    }

    void ShadowOf(const BlobShadow& b) {
        // A camera that does not see the layer (the UI camera) would see the shadow edge-on from
        // its place at the origin: a thin dark line across the middle of the screen.
        if (!(settings.cullingMask & (1u << (static_cast<unsigned>(b.layer) & 31u)))) {
            return;
        }
        Vec3 s = b.GetTransform().LossyScale();
        // A negative strength means the camera's setting; zero is kept as zero.
        Blob(b.GetTransform().Position(), b.size * std::max(s.x, s.z),
             b.strength >= 0.f ? b.strength : settings.shadowStrength);
    }
};

} // namespace

int CollectScene(Engine& engine, const CollectSettings& settings, MeshCache& meshes, RenderQueue& queue,
                 const FontAtlas* font, UiMesh& text) {
    // Positional initialisation: the values follow the order of Walker's fields. The frustum and
    // forward axis start empty and must be set before the first component is visited.
    Walker w{settings, meshes, queue, font, text, ViewProjectionMatrix(settings.view), {}, {}, 0, -1};
    w.frustum = Frustum::FromViewProjection(w.viewProjection);
    w.forward = settings.view.rotation * Axis::Forward;
    // The engine's lists hold exactly the enabled components of active objects, so the frame never
    // walks the scene; a subject (one template drawn alone, for tools) filters them.
    const SceneObject* subject = settings.subject;
    auto drawn = [subject](const Component& c) { return !subject || Under(c.GetSceneObject(), *subject); };
    for (MeshRenderer* r : engine.Enabled<MeshRenderer>()) {
        if (drawn(*r)) {
            w.Renderer(*r);
        }
    }
    for (BlobShadow* b : engine.Enabled<BlobShadow>()) {
        if (drawn(*b)) {
            w.ShadowOf(*b);
        }
    }
    for (TextMesh* t : engine.Enabled<TextMesh>()) {
        if (drawn(*t)) {
            w.Text(*t);
        }
    }
    // Includes blob shadows outside the frustum; components skipped by layer or subject are not
    // counted, nor is text.
    return w.culled;
}

} // namespace Engine
