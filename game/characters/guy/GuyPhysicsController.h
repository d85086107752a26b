// The guy's ragdoll: kinematic bones under the animator while he walks, limp and pushed forward when
// the shopper kicks him at the top. The bones are invisible bodies; while he is limp the drawn
// figure follows them (standing at the hips, leaning the way the hips-to-head line points), and
// turning the ragdoll off puts bones and figure back as authored.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace Engine {
class Animator;
class Rigidbody;
class SceneObject;
} // namespace Engine

namespace BrindleGames::GamePlay::Characters {

class GuyPhysicsController : public Engine::Component {
public:
    // Editor-set: the drawn figure and the two bones it follows while limp.
    Engine::Ref<Engine::SceneObject> figure;
    Engine::Ref<Engine::SceneObject> hipsBone;
    Engine::Ref<Engine::SceneObject> headBone;

    void Awake() override;
    void LateUpdate() override;

    void Initialize() { DisableRagdoll(); }
    void DeInitialize() { EnableRagdoll(); }
    void DisableRagdoll();
    // Goes limp and pushes every bone forward for one physics step (again if already limp).
    void EnableRagdoll();

    bool IsLimp() const { return isLimp; }
    const std::vector<Engine::Rigidbody*>& Rigidbodies() const { return rigidbodies; }

private:
    struct Rest {
        Engine::Vec3 position{0.f};
        Engine::Quat rotation = Engine::IdentityQuat;
    };
    void FollowBones();

    Engine::Animator* animator = nullptr;
    Engine::Rigidbody* rigidbody = nullptr;
    std::vector<Engine::Rigidbody*> rigidbodies;
    std::vector<Rest> boneRests;
    Rest figureRest;
    bool isLimp = false;
    // Taken when he goes limp: the figure's pose seen from the hips, and the hips-to-head line.
    Engine::Vec3 figureFromHips{0.f};
    Engine::Quat figureRotationAtLimp = Engine::IdentityQuat;
    Engine::Vec3 spineAtLimp{0.f, 1.f, 0.f};
};

} // namespace BrindleGames::GamePlay::Characters
