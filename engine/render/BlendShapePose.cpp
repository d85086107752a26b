/*
 * Records how each part stands, then each frame lays the sampled offsets for the shape's current
 * weight over that record. Awake finds the shapes, LateUpdate reads the weight and hands it to
 * Apply, and OnDisable puts the parts back. The rests are taken lazily, at the first Apply, so the
 * parts must still be unposed then.
 */
#include "engine/render/BlendShapePose.h"

#include "engine/animation/BlendShapes.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Engine {

void BlendShapePose::Awake() {
    blendShapes = Ref<Component>(GetSceneObject().GetComponentInParent<BlendShapes>(true));
}

void BlendShapePose::TakeRest() {
    restTaken = true;
    rests.clear();
    for (const PosePart& part : parts) {
        Rest rest;
        Transform* t = part.part.empty() ? &GetTransform() : GetTransform().Find(part.part);
        if (!t) {
            Debug::LogWarning("BlendShapePose on '" + Name() + "': no part '" + part.part + "'");
        } else {
            rest.object = &t->GetSceneObject();
            rest.position = t->LocalPosition();
            rest.rotation = t->LocalRotation();
            rest.scale = t->LocalScale();
        }
        // Pushed even when the part was not found, so that rests[i] keeps matching parts[i].
        rests.push_back(rest);
    }
}

void BlendShapePose::Apply(float weight) {
    if (!restTaken) {
        TakeRest();
    }
    // Weight 50 gives t = 0.5; 130 is held at 1.
    const float t = std::clamp(weight / 100.f, 0.f, 1.f);
    for (size_t i = 0; i < parts.size() && i < rests.size(); ++i) {
        SceneObject* o = rests[i].object.Get();
        if (!o) {
            continue;
        }
        const PartOffset now = SamplePart(parts[i], t);
        Transform& tr = o->GetTransform();
        // Built from the rest pose, not the current one, so offsets do not pile up from frame to
        // frame.
        tr.SetLocalPosition(rests[i].position + now.offset);
        tr.SetLocalRotation(rests[i].rotation * now.rotation);
        tr.SetLocalScale(rests[i].scale * now.scale);
    }
}

void BlendShapePose::LateUpdate() {
    // The cast holds because Awake stores nothing but a BlendShapes here.
    const auto* shapes = static_cast<const BlendShapes*>(blendShapes.Get());
    if (!shapes) {
        return;
    }
    const int index = shapes->GetBlendShapeIndex(shape);
    if (index < 0) {
        if (!warned) {
            warned = true;
            Debug::LogWarning("BlendShapePose on '" + Name() + "': the mesh has no blend shape '" + shape +
                              "'");
        }
        return;
    }
    Apply(shapes->GetBlendShapeWeight(index));
}

void BlendShapePose::OnDisable() {
    for (Rest& rest : rests) {
        if (SceneObject* o = rest.object.Get()) {
            Transform& tr = o->GetTransform();
            tr.SetLocalPosition(rest.position);
            tr.SetLocalRotation(rest.rotation);
            tr.SetLocalScale(rest.scale);
        }
    }
}

} // namespace Engine
