#include "engine/camera/CameraBrain.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"

namespace Engine {

VirtualCamera* FindLiveVirtualCamera(Engine& engine) {
    VirtualCamera* best = nullptr;
    // The engine's list is in the order the rigs were enabled: later ones win ties of priority and stamp.
    for (VirtualCamera* rig : engine.Enabled<VirtualCamera>()) {
        if (!best || rig->priority > best->priority ||
            (rig->priority == best->priority && rig->ActivationStamp() >= best->ActivationStamp())) {
            best = rig;
        }
    }
    return best;
}

Camera* CameraBrain::OutputCamera() const {
    return GetComponent<Camera>();
}

void CameraBrain::ManualUpdate(float dt) {
    VirtualCamera* rig = FindLiveVirtualCamera(GetEngine());
    if (rig != live.Get()) {
        // A rig that becomes live again starts from its framed pose, not from where it was left.
        if (rig) {
            rig->InvalidateState();
        }
        live = rig;
    }
    if (!rig) {
        return;
    }
    Camera* camera = OutputCamera();
    CameraLens lens = camera ? camera->lens : CameraLens{};
    float aspect = camera ? camera->Aspect() : 1.f;
    rig->Evaluate(lens, aspect, dt);
    Transform& rigTransform = rig->GetTransform();
    const Quat rotation = rigTransform.Rotation();
    GetTransform().SetPositionAndRotation(rigTransform.Position() + rotation * positionOffset, rotation);
}

void CameraBrain::LateUpdate() {
    ManualUpdate(GetEngine().GetTime().deltaTime);
}

} // namespace Engine
