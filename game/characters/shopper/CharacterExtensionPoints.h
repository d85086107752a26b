// The shopper's parts that the gameplay rules supply (the carried-bag stack, the disguise bag, the
// level-end climb): the hub and the movement drive them through these bases and work without them.
#pragma once

#include "engine/core/Component.h"

namespace BrindleGames::GamePlay::Characters {

// The stack of bags in her hands.
class BaseCharacterDummyBagController : public Engine::Component {
public:
    virtual void Initialize() = 0;
    virtual void DeInitialize() = 0;
    // How many bags she holds now; the walk animation picks "WalkWithBags" from it.
    virtual int DummyBagCount() const = 0;
};

// Holds the disguise bag she hides behind.
class BaseCharacterDisguiseBagController : public Engine::Component {
public:
    // Initialize / DeInitialize of the held disguise bag.
    virtual void InitializeDisguiseBag() = 0;
    virtual void DeInitializeDisguiseBag() = 0;
};

// Takes over her movement at the level end (the climb).
class BaseCharacterLevelEndMovementController : public Engine::Component {
public:
    virtual void LevelEndTriggered(int availableStepCount, int maxStepCount) = 0;
};

} // namespace BrindleGames::GamePlay::Characters
