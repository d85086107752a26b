// The shopper's looks: her animator and the disguise bag, set up per level.
#pragma once

#include "game/characters/animation/CharacterAnimatorController.h"
#include "game/characters/shopper/CharacterExtensionPoints.h"

namespace BrindleGames::GamePlay::Characters {

// Gives other code one place to reach the animator and the disguise bag, while the derived class
// decides what happens per level.
class BaseCharacterRenderController : public Engine::Component {
public:
    void Awake() override;
    virtual void Initialize() = 0;
    virtual void DeInitialize() = 0;
    // Returns the pointer as it stands, so a caller gets null while none has been assigned.
    Animations::BaseCharacterAnimatorController* AnimatorController() const { return animatorController; }
    BaseCharacterDisguiseBagController* DisguiseBagController() const { return disguiseBagController; }

protected:
    Animations::BaseCharacterAnimatorController* animatorController = nullptr;
    BaseCharacterDisguiseBagController* disguiseBagController = nullptr;
};

// Final, so another per-level setup has to derive from the base class instead.
class CharacterRenderController final : public BaseCharacterRenderController {
public:
    void Initialize() override;
    void DeInitialize() override;
};

} // namespace BrindleGames::GamePlay::Characters
