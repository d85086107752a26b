// A burst of confetti: every child piece flies up and out from the burst's origin, tumbles and
// falls under gravity, then the burst hides its pieces. Restarts each time it is spawned from the
// pool (or enabled), so one pooled burst serves every win.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/pool/ObjectPool.h"

#include <vector>

namespace BrindleGames::Feedback {

class Confetti final : public Engine::Component, public Engine::IPoolListener {
public:
    // Editor-set.
    float lifetime = 2.4f;
    float upSpeedMin = 4.f;
    float upSpeedMax = 7.f;
    float outSpeed = 2.5f;
    float gravity = 7.f;
    float spinDegreesPerSecond = 540.f;

    void OnEnable() override;
    void Update() override;
    void OnSpawn() override { Burst(); }
    void OnDespawn() override {}

    float Age() const { return age; }

private:
    void Burst();

    struct Piece {
        Engine::Vec3 start{0.f};
        Engine::Vec3 velocity{0.f};
        Engine::Vec3 spinAxis{1.f, 0.f, 0.f};
        float spinSpeed = 0.f;
    };
    std::vector<Piece> pieces;
    // Its own numbers: a burst must not change what the game's seeded numbers give the level.
    Engine::Random random{0x5EEDC0FFEEULL};
    float age = 0.f;
};

} // namespace BrindleGames::Feedback
