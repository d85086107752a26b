// The guy: walks only as the follower carries him, owns the follower slots and the ragdoll, and
// anchors the suspicion sign above his head.
#pragma once

#include "game/characters/animation/GuyAnimatorController.h"
#include "game/characters/guy/GuyFollowersController.h"
#include "game/characters/guy/GuyPhysicsController.h"

namespace BrindleGames::GamePlay::Characters {

class BaseGuy : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> uiSignTransform; // editor-set

    void Awake() override;
    virtual void Initialize() = 0;
    virtual void DeInitialize() = 0;

    Engine::Transform* UISignTransform() const { return uiSignTransform ? &uiSignTransform->GetTransform() : nullptr; }
    GuyFollowersController* FollowersController() const { return followersController; }
    Animations::GuyAnimatorController* AnimatorController() const { return animatorController; }
    GuyPhysicsController* PhysicsController() const { return physicsController; }

protected:
    GuyFollowersController* followersController = nullptr;
    Animations::GuyAnimatorController* animatorController = nullptr;
    GuyPhysicsController* physicsController = nullptr;
};

class Guy final : public BaseGuy {
public:
    // Slots emptied, animator reset, ragdoll off and the last level's half turn undone.
    void Initialize() override;
    void DeInitialize() override;
};

} // namespace BrindleGames::GamePlay::Characters
