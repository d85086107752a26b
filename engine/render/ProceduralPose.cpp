#include "engine/render/ProceduralPose.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <cmath>

namespace Engine {

void ProceduralPose::Awake() {
    animator = GetSceneObject().GetComponentInParent<Animator>(true);
}

ProceduralPose::Part* ProceduralPose::PartFor(const std::string& path) {
    for (Part& p : parts) {
        if (p.path == path) {
            return p.object.Get() ? &p : nullptr;
        }
    }
    // Rest poses are taken the first time a pose names the part, before anything moved it.
    Part part;
    part.path = path;
    Transform* t = GetTransform().Find(path);
    if (!t) {
        Debug::LogWarning("ProceduralPose on '" + Name() + "': no part '" + path + "'");
    } else {
        part.object = &t->GetSceneObject();
        part.restPosition = t->LocalPosition();
        part.restRotation = t->LocalRotation();
        part.restScale = t->LocalScale();
    }
    parts.push_back(std::move(part));
    return t ? &parts.back() : nullptr;
}

void ProceduralPose::Apply(std::string_view poseName, float fraction, float deltaTime) {
    if (!poses) {
        return;
    }
    const PoseDefinition* pose = poses->Find(poseName);
    if (!pose) {
        pose = poses->Find(poses->fallbackPose);
    }
    std::string name = pose ? pose->name : std::string();
    if (name != current) {
        for (Part& p : parts) {
            p.from = p.now;
        }
        // A figure's first pose is taken at once: it should not appear mid-blend out of its rest pose.
        blend = poses->blendSeconds > 0.f && !current.empty() ? 0.f : 1.f;
        current = name;
    } else if (blend < 1.f) {
        blend = std::min(1.f, blend + deltaTime / std::max(poses->blendSeconds, 1e-4f));
    }
    if (pose) {
        for (const PosePart& pp : pose->parts) {
            PartFor(pp.part);
        }
    }
    for (Part& p : parts) {
        SceneObject* o = p.object.Get();
        if (!o) {
            continue;
        }
        Transform* t = &o->GetTransform();
        PartOffset target;
        if (pose) {
            for (const PosePart& pp : pose->parts) {
                if (pp.part == p.path) {
                    target = SamplePart(pp, fraction);
                    break;
                }
            }
        }
        p.now = blend >= 1.f ? target : BlendOffsets(p.from, target, blend);
        t->SetLocalPosition(p.restPosition + p.now.offset);
        t->SetLocalRotation(p.restRotation * p.now.rotation);
        t->SetLocalScale(p.restScale * p.now.scale);
    }
}

void ProceduralPose::LateUpdate() {
    const float dt = GetEngine().GetTime().deltaTime;
    if (Animator* a = animator.Get(); a && a->IsActiveAndEnabled() && !a->PoseName().empty()) {
        Apply(a->PoseName(), a->PoseFraction(), dt);
        return;
    }
    idleTime += dt;
    float cycle = std::max(idleCycleSeconds, 1e-3f);
    Apply(idlePose, std::fmod(idleTime, cycle) / cycle, dt);
}

void ProceduralPose::RestoreRest() {
    for (Part& p : parts) {
        if (SceneObject* o = p.object.Get()) {
            Transform* t = &o->GetTransform();
            t->SetLocalPosition(p.restPosition);
            t->SetLocalRotation(p.restRotation);
            t->SetLocalScale(p.restScale);
        }
        p.now = p.from = {};
    }
    current.clear();
}

void ProceduralPose::OnDisable() { RestoreRest(); }

} // namespace Engine
