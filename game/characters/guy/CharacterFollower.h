// The object that walks the first platform's path and carries the guy in front of the shopper.
#pragma once

#include "game/characters/guy/CharacterFollowerMovementController.h"
#include "game/characters/guy/Guy.h"

namespace BrindleGames::GamePlay::Characters {

class BaseCharacter;

class BaseCharacterFollower : public Engine::Component {
public:
    void Awake() override;
    virtual void Initialize(BaseCharacter* character) = 0;
    virtual void DeInitialize() = 0;

    CharacterFollowerMovementController* MovementController() const { return movementController; }
    BaseGuy* Guy() const { return guy; }
    Engine::Transform* GuyTransform() const { return guy ? &guy->GetTransform() : nullptr; }

protected:
    CharacterFollowerMovementController* movementController = nullptr;
    BaseGuy* guy = nullptr;
};

class CharacterFollower final : public BaseCharacterFollower {
public:
    void Initialize(BaseCharacter* character) override;
    void DeInitialize() override;
};

} // namespace BrindleGames::GamePlay::Characters
