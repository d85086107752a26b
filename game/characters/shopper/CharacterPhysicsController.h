// The shopper's body and her trigger volume, switched on per level.
#pragma once

#include "engine/core/Component.h"

namespace Engine {
// Only pointers are held here, so a declaration is enough; code that uses the collider or the body
// must include its engine header.
class Collider;
class Rigidbody;
} // namespace Engine

namespace BrindleGames::GamePlay::Characters {

// Holds the body found in Awake. Initialize and DeInitialize are left to the derived class, and
// Rigidbody() returns null until Awake has found one.
class BaseCharacterRigidbodyController : public Engine::Component {
public:
    void Awake() override;
    virtual void Initialize() = 0;
    virtual void DeInitialize() = 0;
    Engine::Rigidbody* Rigidbody() const { return rigidbody; }

protected:
    Engine::Rigidbody* rigidbody = nullptr;
};

// Needs no work per level; the empty overrides let the physics controller treat it like the
// collision part.
class CharacterRigidbodyController final : public BaseCharacterRigidbodyController {
public:
    void Initialize() override {}
    void DeInitialize() override {}
};

// Her collider is what bags, bins and the top platform detect; off while she is pooled.
class BaseCharacterCollisionController : public Engine::Component {
public:
    void Awake() override;
    virtual void Initialize() = 0;
    virtual void DeInitialize() = 0;
    Engine::Collider* Collider() const { return collider; }

protected:
    // Not owned; it stays null when the object has no collider, which the derived class checks
    // before each use.
    Engine::Collider* collider = nullptr;
};

class CharacterCollisionController final : public BaseCharacterCollisionController {
public:
    void Initialize() override;
    void DeInitialize() override;
};

// The single entry point through which both parts are started and stopped together.
class BaseCharacterPhysicsController : public Engine::Component {
public:
    void Awake() override;
    virtual void Initialize() = 0;
    virtual void DeInitialize() = 0;

protected:
    BaseCharacterRigidbodyController* rigidbodyController = nullptr;
    BaseCharacterCollisionController* collisionController = nullptr;
};

class CharacterPhysicsController final : public BaseCharacterPhysicsController {
public:
    void Initialize() override;
    void DeInitialize() override;
};

} // namespace BrindleGames::GamePlay::Characters
