// One burst of currency icons flying from a point to a target icon, run on the shared delayed-task
// scheduler so that it outlives whoever started it (and ends, unfinished and with its icons gone,
// when that is cleared).
#pragma once

#include "engine/core/Math.h"
#include "engine/core/Task.h"

#include <functional>
#include <optional>
#include <string>

namespace Engine {
class RectTransform;
class Transform;
} // namespace Engine

namespace BrindleGames::Utilities::Flows::Currency {

class CurrencyParticleFlow {
public:
    using Completion = std::function<void(std::optional<double>)>;

    float time = 0.7f;
    float startScale = 1.2f;
    float randomizePosition = 0.05f;
    int count = 1;
    std::optional<double> currencyAmount;

    CurrencyParticleFlow(float time, float startScale, float randomizePosition, int count,
                         std::optional<double> currencyAmount)
        : time(time), startScale(startScale), randomizePosition(randomizePosition), count(count),
          currencyAmount(currencyAmount) {}

    // From a point of the gameplay world, carried over to the UI camera's world.
    Engine::TaskHandle MoveFromTo(const std::string& sprite, Engine::Vec3 fromWorldPosition, Engine::RectTransform& to,
                                  Engine::Transform& parent, Completion onComplete);
    // From another UI element, brought to the front first.
    Engine::TaskHandle MoveFromTo(const std::string& sprite, Engine::RectTransform& from, Engine::RectTransform& to,
                                  Engine::Transform& parent, Completion onComplete);

private:
    Engine::TaskHandle Start(const std::string& sprite, Engine::Vec3 start, Engine::RectTransform& to,
                             Engine::Transform& parent, Completion onComplete);
};

} // namespace BrindleGames::Utilities::Flows::Currency
