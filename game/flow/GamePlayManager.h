// The contract of the gameplay rule managers that the level controller calls: initialise once the
// level is spawned, de-initialise when it is cleared.
#pragma once

#include "engine/core/Component.h"

namespace BrindleGames::Levels {
class LevelData;
}

namespace BrindleGames::GamePlay::Managers {

template <class T> class IGamePlayManager {
public:
    virtual ~IGamePlayManager() = default;
    virtual void Initialize(const T& data) = 0;
    virtual void DeInitialize() = 0;
};

// Base of every rule manager; managers keep per-level state only in what Initialize resets.
class GamePlayManager : public Engine::Component, public IGamePlayManager<Levels::LevelData> {
public:
    void Initialize(const Levels::LevelData& data) override = 0;
    void DeInitialize() override = 0;
};

} // namespace BrindleGames::GamePlay::Managers
