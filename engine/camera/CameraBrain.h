// Sits on a Camera and, each LateUpdate, moves it to the pose of the live virtual camera: the
// active and enabled one with the highest priority. A change of live rig is a cut (no blending).
#pragma once

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Component.h"

namespace Engine {

class Camera;

class CameraBrain : public Component {
public:
    // Usually the camera on the same object; null when there is none.
    Camera* OutputCamera() const;
    // The rig that drove the camera in the last update, or null.
    VirtualCamera* ActiveVirtualCamera() const { return live.Get(); }

    // Chooses the live rig, evaluates it for dt seconds and copies its pose to the camera.
    void ManualUpdate(float dt);

    // Added to the live rig's position, along the camera's own axes, after the rig has placed it:
    // how a shake reaches a camera that the rig moves every frame.
    Vec3 positionOffset{0.f};

    void LateUpdate() override;

private:
    Ref<VirtualCamera> live;
};

// The rig a brain would pick among the active ones in the engine's scenes, or null.
VirtualCamera* FindLiveVirtualCamera(Engine& engine);

} // namespace Engine
