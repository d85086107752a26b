// Moves the named parts of a figure built from primitives (arms, legs, torso...) through the pose
// its animator has chosen (Animator::PoseName at Animator::PoseFraction), blending between poses.
// Without an animator it plays idlePose over idleCycleSeconds, so a figure on its own still moves.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/PoseLibrary.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class Animator;
class SceneObject;

class ProceduralPose : public Component {
public:
    const PoseLibrary* poses = nullptr;
    std::string idlePose = "Idle";
    float idleCycleSeconds = 1.f;
    // How far from the figure's origin its parts reach: a figure this close to no camera's view is
    // not posed (its animator still runs), and takes its pose at once when it comes into view.
    float reach = 3.f;

    // The pose drawn this frame and the one being blended out of.
    const std::string& CurrentPose() const { return current; }
    float BlendWeight() const { return blend; }

    // Applies the pose for a name and fraction now (LateUpdate calls it with the animator's).
    void Apply(std::string_view poseName, float fraction, float deltaTime);

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct Part {
        std::string path;
        Ref<SceneObject> object;
        Vec3 restPosition{0.f};
        Quat restRotation = IdentityQuat;
        Vec3 restScale{1.f};
        PartOffset from; // where the last pose left it, for the blend
        PartOffset now;
    };
    Part* PartFor(const std::string& path);
    // Looks the pose up and matches its parts to the figure's: once per change of pose, not per frame.
    void Resolve(std::string_view poseName);
    void RestoreRest();
    bool InSomeView();

    std::vector<Part> parts;
    // The pose last asked for, what it resolved to and, per part, the index of its keys in it.
    std::string requested;
    const PoseLibrary* resolvedLibrary = nullptr;
    const PoseDefinition* resolvedPose = nullptr;
    std::vector<int> posePartOf;
    bool resolved = false;
    std::string current;
    float blend = 1.f;
    float idleTime = 0.f;
    bool unseen = false;
    uint32_t layers = 0;
    bool layersKnown = false;
    Ref<Animator> animator;
};

} // namespace Engine
