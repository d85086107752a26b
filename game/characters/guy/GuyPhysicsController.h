// The guy's ragdoll: kinematic bones under the animator while he walks, limp and pushed forward when
// the shopper kicks him at the top.
#pragma once

#include "engine/core/Component.h"

#include <vector>

namespace Engine {
class Animator;
class Rigidbody;
} // namespace Engine

namespace BrindleGames::GamePlay::Characters {

class GuyPhysicsController : public Engine::Component {
public:
    void Awake() override;

    void Initialize() { DisableRagdoll(); }
    void DeInitialize() { EnableRagdoll(); }
    void DisableRagdoll();
    // Goes limp and pushes every bone forward for one physics step (again if already limp).
    void EnableRagdoll();

    const std::vector<Engine::Rigidbody*>& Rigidbodies() const { return rigidbodies; }

private:
    Engine::Animator* animator = nullptr;
    Engine::Rigidbody* rigidbody = nullptr;
    std::vector<Engine::Rigidbody*> rigidbodies;
};

} // namespace BrindleGames::GamePlay::Characters
