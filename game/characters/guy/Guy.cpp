/*
 * Looks up the guy's follower, animator and physics controllers in Awake, then starts and ends
 * them together for each level, skipping a controller he doesn't have.
 */
#include "game/characters/guy/Guy.h"

namespace BrindleGames::GamePlay::Characters {

void BaseGuy::Awake() {
    followersController = GetComponent<GuyFollowersController>();
    animatorController = GetComponent<Animations::GuyAnimatorController>();
    physicsController = GetComponent<GuyPhysicsController>();
}

void Guy::Initialize() {
    if (followersController) {
        followersController->Initialize();
    }
    if (animatorController) {
        animatorController->Initialize();
    }
    if (physicsController) {
        physicsController->DisableRagdoll();
    }
    // TurnAround writes the world rotation, so the world rotation is what gets reset.
    GetTransform().SetRotation(Engine::IdentityQuat);
}

void Guy::DeInitialize() {
    if (followersController) {
        followersController->DeInitialize();
    }
    if (animatorController) {
        animatorController->DeInitialize();
    }
    if (physicsController) {
        // Initialize switches the ragdoll off again for the next level.
        physicsController->EnableRagdoll();
    }
}

} // namespace BrindleGames::GamePlay::Characters
