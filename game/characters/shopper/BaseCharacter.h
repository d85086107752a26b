// The shopper's hub: finds her controllers on creation, exposes them to the rest of the game and
// brings them up and down in a fixed order with each level.
#pragma once

#include "game/characters/shopper/CharacterExtensionPoints.h"
#include "game/characters/shopper/CharacterInputHandler.h"
#include "game/characters/shopper/CharacterMovementController.h"
#include "game/characters/shopper/CharacterPhysicsController.h"
#include "game/characters/shopper/CharacterRenderController.h"
#include "game/characters/shopper/CharacterState.h"
#include "game/levels/LevelRecords.h"

namespace BrindleGames::GamePlay::Characters {

class BaseCharacterFollower;

class BaseCharacter : public Engine::Component {
public:
    void Awake() override;
    virtual void Initialize(const LevelCreation::Serializables::CharacterData& characterData,
                            BaseCharacterFollower& characterFollower, float platformWidth) = 0;
    virtual void DeInitialize() = 0;

    Inputs::BaseCharacterInputHandler* InputHandler() const { return inputHandler; }
    BaseCharacterMovementController* MovementController() const { return movementController; }
    BaseCharacterPhysicsController* PhysicsController() const { return physicsController; }
    BaseCharacterRenderController* RenderController() const { return renderController; }
    BaseCharacterDummyBagController* DummyBagController() const { return dummyBagController; }
    CharacterStateController* StateController() const { return stateController; }

protected:
    Inputs::BaseCharacterInputHandler* inputHandler = nullptr;
    BaseCharacterMovementController* movementController = nullptr;
    BaseCharacterPhysicsController* physicsController = nullptr;
    BaseCharacterRenderController* renderController = nullptr;
    BaseCharacterDummyBagController* dummyBagController = nullptr;
    CharacterStateController* stateController = nullptr;
};

class Character final : public BaseCharacter {
public:
    // Input, movement, physics, render, carried bags, then the state.
    void Initialize(const LevelCreation::Serializables::CharacterData& characterData,
                    BaseCharacterFollower& characterFollower, float platformWidth) override;
    // The same order; the state is left as it was.
    void DeInitialize() override;
};

} // namespace BrindleGames::GamePlay::Characters
