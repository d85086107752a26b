// The on-screen counter of one currency: shows the stored amount, counts smoothly to each change,
// flies icons in for gains that come from a point on screen, and answers the currency requests (the
// first panel of a currency enabled answers them, once).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "game/economy/CurrencyData.h"
#include "game/framework/events/EconomyEvents.h"

#include <optional>

namespace Engine {
class Image;
class Text;
} // namespace Engine

namespace BrindleGames::Currency {

class CurrencyPanelHandler final : public Engine::Component {
public:
    static constexpr float CountSeconds = 1.f;

    // Editor-set.
    const CurrencyData* currencyData = nullptr;
    Engine::Ref<Engine::Text> currencyText;
    Engine::Ref<Engine::Image> currencyImage;
    const AudioSystems::Sounds::Sound* sound = nullptr;

    double ShownCurrency() const { return shownCurrency; }
    double AnimatingCurrency() const { return animatingCurrency; }
    bool IsCounting() const { return currentRoutine.IsRunning(); }

    void OnEnable() override;
    void OnDisable() override;

    void OnVisibleCurrencyUpdate(double currency, bool isInstant);
    void OnCurrencySpent(const CurrencySpentEvent& e);
    void OnIsCurrencyEnoughEvent(const IsCurrencyEnoughEvent& e);
    void OnCurrencyUpdateFlow(double currency, Engine::Vec3 from, std::function<void()> onComplete);

private:
    void OnCurrencyUpdate(double currency);
    void OnReach(std::optional<double> amount);
    void StopCount();
    Engine::Task Count(double target);

    Engine::TaskHandle currentRoutine;
    double shownCurrency = 0;
    double animatingCurrency = 0;
    bool isInitialized = false;
    int visibleToken = 0;
};

} // namespace BrindleGames::Currency
