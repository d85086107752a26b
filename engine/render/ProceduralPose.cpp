#include "engine/render/ProceduralPose.h"

#include "engine/animation/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraView.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>
#include <utility>
#include <vector>

namespace Engine {

namespace {
// The view volumes of the enabled cameras, worked out once a frame for all figures.
struct FrameViews {
    const Engine* engine = nullptr;
    int64_t frame = -1;
    double time = -1.0;
    std::vector<std::pair<Frustum, uint32_t>> frustums; // with the camera's culling mask
};

const std::vector<std::pair<Frustum, uint32_t>>& ViewsOf(Engine& engine) {
    static FrameViews views;
    const Time& time = engine.GetTime();
    if (views.engine != &engine || views.frame != time.frameCount || views.time != time.unscaledTime) {
        views.engine = &engine;
        views.frame = time.frameCount;
        views.time = time.unscaledTime;
        views.frustums.clear();
        for (Camera* c : engine.Enabled<Camera>()) {
            views.frustums.emplace_back(Frustum::FromViewProjection(ViewProjectionMatrix(c->View())), c->cullingMask);
        }
    }
    return views.frustums;
}
} // namespace

void ProceduralPose::Awake() {
    animator = GetSceneObject().GetComponentInParent<Animator>(true);
    // A figure meets its poses one by one during a level; room for their parts from the start.
    parts.reserve(32);
    posePartOf.reserve(32);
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

void ProceduralPose::Resolve(std::string_view poseName) {
    requested.assign(poseName);
    resolvedLibrary = poses;
    resolved = true;
    const PoseDefinition* pose = poses->Find(poseName);
    if (!pose) {
        pose = poses->Find(poses->fallbackPose);
    }
    resolvedPose = pose;
    if (pose) {
        for (const PosePart& pp : pose->parts) {
            PartFor(pp.part);
        }
    }
    posePartOf.assign(parts.size(), -1);
    for (size_t i = 0; pose && i < parts.size(); ++i) {
        for (size_t k = 0; k < pose->parts.size(); ++k) {
            if (pose->parts[k].part == parts[i].path) {
                posePartOf[i] = static_cast<int>(k);
                break;
            }
        }
    }
}

void ProceduralPose::Apply(std::string_view poseName, float fraction, float deltaTime) {
    if (!poses) {
        return;
    }
    if (!resolved || resolvedLibrary != poses || poseName != requested) {
        Resolve(poseName);
    }
    const PoseDefinition* pose = resolvedPose;
    static const std::string none;
    const std::string& name = pose ? pose->name : none;
    if (name != current) {
        for (Part& p : parts) {
            p.from = p.now;
        }
        // A figure's first pose is taken at once: it should not appear mid-blend out of its rest pose.
        // So is the first after it was out of view, where a blend would start from a stale pose.
        blend = poses->blendSeconds > 0.f && !current.empty() && !unseen ? 0.f : 1.f;
        current = name;
    } else if (unseen) {
        blend = 1.f;
    } else if (blend < 1.f) {
        blend = std::min(1.f, blend + deltaTime / std::max(poses->blendSeconds, 1e-4f));
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        Part& p = parts[i];
        SceneObject* o = p.object.Get();
        if (!o) {
            continue;
        }
        Transform* t = &o->GetTransform();
        PartOffset target;
        if (pose && posePartOf[i] >= 0) {
            target = SamplePart(pose->parts[static_cast<size_t>(posePartOf[i])], fraction);
        }
        p.now = blend >= 1.f ? target : BlendOffsets(p.from, target, blend);
        t->SetLocalPosition(p.restPosition + p.now.offset);
        t->SetLocalRotation(p.restRotation * p.now.rotation);
        t->SetLocalScale(p.restScale * p.now.scale);
    }
    unseen = false;
}

bool ProceduralPose::InSomeView() {
    const auto& frustums = ViewsOf(GetEngine());
    if (frustums.empty()) {
        return true; // nothing looks: keep posing, as without a renderer (tools, tests)
    }
    if (!layersKnown) {
        // Only the cameras that draw the figure's layers count (not a UI camera, say).
        layers = 0;
        for (const MeshRenderer* r : GetSceneObject().GetComponentsInChildren<MeshRenderer>(true)) {
            layers |= 1u << (static_cast<unsigned>(r->layer) & 31u);
        }
        layers = layers ? layers : ~0u;
        layersKnown = true;
    }
    const Vec3 at = GetTransform().Position();
    for (const auto& [f, mask] : frustums) {
        if ((mask & layers) && f.IntersectsSphere(at, reach)) {
            return true;
        }
    }
    return false;
}

void ProceduralPose::LateUpdate() {
    const float dt = GetEngine().GetTime().deltaTime;
    if (!InSomeView()) {
        // Posing is for the eye only: a figure nobody sees keeps its clock and skips the work.
        if (!animator.Get() || !animator->IsActiveAndEnabled() || animator->PoseName().empty()) {
            idleTime += dt;
        }
        unseen = true;
        return;
    }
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
    resolved = false;
}

void ProceduralPose::OnDisable() { RestoreRest(); }

} // namespace Engine
