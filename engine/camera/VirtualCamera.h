// A virtual camera: a rig that computes where the real camera should stand and look, and hands the
// pose to the CameraBrain on that camera when it is the live one (highest priority).
//
// Each evaluation (in the brain's LateUpdate) runs the body, then the aim:
//  - body (framing): the follow target, plus trackedObjectOffset, is kept at cameraDistance along
//    the rig's forward axis and at the viewport point (screenX, screenY). The rig's movement is
//    damped separately along its own right (x), up (y) and forward (z) axes; a damping is the time
//    in seconds to close 99 % of a gap, and 0 is rigid.
//  - aim: turns the rig towards the look-at target, plus lookAtOffset (rigid unless aimDamping > 0),
//    by lookAtWeight of the turn from the rig's authored rotation (1 aims straight at the target; a
//    smaller share keeps the view steady while the target moves across it). With no look-at target
//    the rig keeps its rotation.
// The rig's pose lives in its own transform. The first evaluation, the first after InvalidateState,
// after being enabled and after the follow target changes snaps to the framed pose without damping.
#pragma once

#include "engine/camera/CameraView.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace Engine {

// The framing body's settings; the values the game tunes at run time.
struct FramingTransposer {
    float cameraDistance = 10.f;
    float xDamping = 1.f;
    float yDamping = 1.f;
    float zDamping = 1.f;
    // Where the target sits in the view: (0, 0) bottom-left, (1, 1) top-right.
    float screenX = 0.5f;
    float screenY = 0.5f;
    Vec3 trackedObjectOffset{0.f};

    Vec3 Damping() const { return {xDamping, yDamping, zDamping}; }
    void SetDamping(const Vec3& d) {
        xDamping = d.x;
        yDamping = d.y;
        zDamping = d.z;
    }
};

// Share of a gap that a damped value closes in dt seconds (1 when damping is 0 or less).
float DampingFactor(float damping, float dt);

// Where the framing body wants the camera for a rig rotation, lens and target position.
Vec3 FramedCameraPosition(const FramingTransposer& body, const CameraLens& lens, float aspect,
                          const Quat& rotation, const Vec3& targetPosition);

class VirtualCamera : public Component {
public:
    VirtualCamera() { TrackAs<VirtualCamera>(); }

    // The brain picks the live rig with the highest priority; on a tie, the most recently enabled
    // (within one activation of a tree, the later in scene order).
    int priority = 10;
    FramingTransposer body;
    Vec3 lookAtOffset{0.f};
    float aimDamping = 0.f;
    float lookAtWeight = 1.f;

    FramingTransposer& Body() { return body; }

    Transform* Follow() const;
    void SetFollow(Transform* target);
    Transform* LookAt() const;
    void SetLookAt(Transform* target);

    // The next evaluation snaps instead of damping (use after teleporting the target).
    void InvalidateState() { stateValid = false; }
    bool StateValid() const { return stateValid; }
    // Frame in which the rig was last enabled, for priority ties.
    int64_t ActivationStamp() const { return activationStamp; }

    // Moves the rig's transform for one frame of dt seconds (dt <= 0 snaps).
    void Evaluate(const CameraLens& lens, float aspect, float dt);

    void Awake() override;
    void OnEnable() override;

private:
    Ref<SceneObject> follow;
    Ref<SceneObject> lookAt;
    bool stateValid = false;
    Quat authoredRotation{1.f, 0.f, 0.f, 0.f};
    int64_t activationStamp = 0;
};

} // namespace Engine
