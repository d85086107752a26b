// The level-data spawn controllers: scene components that build their part of a level straight from
// the level asset when the level controller loads it, and tear it down again on unload.
#pragma once

#include "engine/core/Component.h"

namespace BrindleGames::Levels {

class LevelData;

// Builds and clears one kind of content from a level asset of class T.
template <class T> class ISpawnManager {
public:
    virtual ~ISpawnManager() = default;
    virtual void Spawn(const T& data) = 0;
    virtual void Desapwn() = 0;
};

// Base of the character, platform, level-end and carried-bag spawners; the level controller finds
// every active one in the scene and calls them on each load and unload.
class LevelDataSpawnController : public Engine::Component, public ISpawnManager<LevelData> {
public:
    void Spawn(const LevelData& data) override = 0;
    void Desapwn() override = 0;
};

} // namespace BrindleGames::Levels
