// The initializers of the track elements: fresh, read-only configuration records made by Create(...).
#pragma once

#include "game/levels/DesignElement.h"

#include "engine/core/Math.h"

#include <memory>

namespace BrindleGames::GamePlay::DesignElements::Base {

// Where a collectable bag stands.
class ShoppingBagInitializer final : public IInitializer {
public:
    static std::shared_ptr<const ShoppingBagInitializer> Create(Engine::Vec3 worldPosition) {
        auto i = std::make_shared<ShoppingBagInitializer>();
        i->worldPosition = worldPosition;
        return i;
    }
    Engine::Vec3 WorldPosition() const { return worldPosition; }

private:
    Engine::Vec3 worldPosition{0.f};
};

// Where a trash bin stands.
class TrashInitializer final : public IInitializer {
public:
    static std::shared_ptr<const TrashInitializer> Create(Engine::Vec3 worldPosition) {
        auto i = std::make_shared<TrashInitializer>();
        i->worldPosition = worldPosition;
        return i;
    }
    Engine::Vec3 WorldPosition() const { return worldPosition; }

private:
    Engine::Vec3 worldPosition{0.f};
};

// Where a girl stands and how much she can take.
class GirlInitializer final : public IInitializer {
public:
    static std::shared_ptr<const GirlInitializer> Create(Engine::Vec3 worldPosition, int initialHealth) {
        auto i = std::make_shared<GirlInitializer>();
        i->worldPosition = worldPosition;
        i->initialHealth = initialHealth;
        return i;
    }
    Engine::Vec3 WorldPosition() const { return worldPosition; }
    int InitialHealth() const { return initialHealth; }

private:
    Engine::Vec3 worldPosition{0.f};
    int initialHealth = 0;
};

// Where a side platform stands and how it is turned (Euler degrees).
class SidePlatformInitializer final : public IInitializer {
public:
    static std::shared_ptr<const SidePlatformInitializer> Create(Engine::Vec3 worldPosition, Engine::Vec3 rotation) {
        auto i = std::make_shared<SidePlatformInitializer>();
        i->worldPosition = worldPosition;
        i->rotation = rotation;
        return i;
    }
    Engine::Vec3 WorldPosition() const { return worldPosition; }
    Engine::Vec3 Rotation() const { return rotation; }

private:
    Engine::Vec3 worldPosition{0.f};
    Engine::Vec3 rotation{0.f};
};

// Where the level end stands and how far apart its stairs are.
class LevelEndInitializer final : public IInitializer {
public:
    static std::shared_ptr<const LevelEndInitializer> Create(Engine::Vec3 worldPosition, Engine::Vec3 offsetPerStep) {
        auto i = std::make_shared<LevelEndInitializer>();
        i->worldPosition = worldPosition;
        i->offsetPerStep = offsetPerStep;
        return i;
    }
    Engine::Vec3 WorldPosition() const { return worldPosition; }
    Engine::Vec3 OffsetPerStep() const { return offsetPerStep; }

private:
    Engine::Vec3 worldPosition{0.f};
    Engine::Vec3 offsetPerStep{0.f};
};

} // namespace BrindleGames::GamePlay::DesignElements::Base
