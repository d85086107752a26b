/*
 * Keeps one currency's text and icon in step with its CurrencyData while the panel is enabled. A
 * change event makes the panel work out its target again from the data and either count towards it
 * or jump to it. A gain from a point in the world first runs as an icon flight, and its arrival
 * raises that same change event, so flights and plain changes end in one path. Spend and price
 * requests reach each enabled panel that has a currency, but just the one the data picks acts on
 * them. OnDisable undoes the subscriptions of OnEnable through the same data object, so
 * currencyData must not change in between.
 */
#include "game/economy/panel/CurrencyPanelHandler.h"

#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/SoundSystem.h"
#include "game/economy/panel/CurrencyParticleFlow.h"
#include "game/framework/Brindle.h"
#include "game/framework/EventManager.h"

#include <algorithm>

namespace BrindleGames::Currency {

using EventSystem::EventManager;

void CurrencyPanelHandler::OnEnable() {
    isInitialized = true;
    if (!currencyData) {
        return;
    }
    // Gains whose icons are still on their way are shown when they arrive.
    const double visible = currencyData->VisibleCurrency();
    // The text and shownCurrency are set together without a count, so the next change counts from
    // the amount on screen and not from a value left over from before the panel was disabled.
    OnCurrencyUpdate(visible);
    shownCurrency = visible;
    // The callbacks hold a Ref and look the panel up on each call, so one that outlives the panel
    // does nothing instead of using a dead pointer.
    Engine::Ref<CurrencyPanelHandler> self(this);
    visibleToken = currencyData->OnVisibleCurrencyUpdate.Add([self](double delta, bool isInstant) {
        if (CurrencyPanelHandler* panel = self.Get()) {
            panel->OnVisibleCurrencyUpdate(delta, isInstant);
        }
    });
    if (Engine::Image* image = currencyImage.Get(); image && !currencyData->IconSprite().empty()) {
        image->sprite = currencyData->IconSprite();
    }
    if (currencyData->WillTrackFlow()) {
        currencyData->HoldFlow(this,
                               [self](double delta, Engine::Vec3 from, std::function<void()> onComplete) {
                                   if (CurrencyPanelHandler* panel = self.Get()) {
                                       panel->OnCurrencyUpdateFlow(delta, from, std::move(onComplete));
                                   }
                               });
    }
    // A sound set on the currency replaces the panel's editor-set one, which stays in use only
    // when the currency has none.
    if (currencyData->Sound()) {
        sound = currencyData->Sound();
    }
    currencyData->JoinRequests(this);
    EventManager::RegisterHandler<&CurrencyPanelHandler::OnCurrencySpent>(this);
    EventManager::RegisterHandler<&CurrencyPanelHandler::OnIsCurrencyEnoughEvent>(this);
}

void CurrencyPanelHandler::OnDisable() {
    // Without a currency OnEnable returned before subscribing to anything, so there is nothing to
    // undo.
    if (!currencyData) {
        return;
    }
    currencyData->OnVisibleCurrencyUpdate.Remove(visibleToken);
    visibleToken = 0;
    // Only this panel's own hold ends: another panel still on screen keeps receiving flights.
    currencyData->ReleaseFlow(this);
    StopCount();
    currencyData->LeaveRequests(this);
    EventManager::UnregisterHandler<&CurrencyPanelHandler::OnCurrencySpent>(this);
    EventManager::UnregisterHandler<&CurrencyPanelHandler::OnIsCurrencyEnoughEvent>(this);
}

void CurrencyPanelHandler::StopCount() {
    if (currentRoutine.IsRunning()) {
        StopTask(currentRoutine);
        // A count that is cut short is taken as finished: shownCurrency moves to its target,
        // whatever the text had reached. Stopped halfway from 100 to 150, it becomes 150, and the
        // next count starts there. The running check keeps the difference from being added twice.
        shownCurrency += animatingCurrency;
    }
    currentRoutine = {};
}

void CurrencyPanelHandler::OnCurrencyUpdate(double currency) {
    if (Engine::Text* text = currencyText.Get(); text && currencyData) {
        text->SetText(currencyData->DisplayText(currency));
    }
}

// The change only says that something changed: the panel counts to what the currency holds (less
// what is still flying in), so that a spend during a flight, or a flight that never arrived, leaves
// no panel showing an amount that is not stored.
void CurrencyPanelHandler::OnVisibleCurrencyUpdate(double, bool isInstant) {
    if (!currencyData) {
        return;
    }
    const bool active = GetSceneObject().ActiveInHierarchy();
    StopCount();
    if (sound) {
        if (auto* sounds = Brindle::GetSystem<AudioSystems::Sounds::SoundSystem>()) {
            sounds->PlayUI(sound, {}, AudioSystems::Sounds::SoundType::None);
        }
    }
    const double target = currencyData->VisibleCurrency();
    // Must follow StopCount, which still needs the old difference and moves shownCurrency. With
    // 150 shown and 170 held, the new difference is 20.
    animatingCurrency = target - shownCurrency;
    if (active && !isInstant) {
        currentRoutine = StartTask(Count(target));
    } else {
        OnCurrencyUpdate(target);
        shownCurrency = target;
        animatingCurrency = 0;
    }
}

Engine::Task CurrencyPanelHandler::Count(double target) {
    const double from = shownCurrency;
    const double to = target;
    float timer = 0.f;
    while (timer < CountSeconds) {
        timer += GetEngine().GetTime().deltaTime;
        // Clamped because the last frame usually overshoots the full second. Counting from 100 to
        // 150, a timer of 0.5 shows 125, and 1.02 shows 150 and not 151.
        const double t = std::clamp(static_cast<double>(timer / CountSeconds), 0.0, 1.0);
        OnCurrencyUpdate(from + (to - from) * t);
        co_await Engine::NextFrame();
    }
    // The amount is read again at the end, so the panel settles on what the currency holds now
    // even if that is no longer the target it set out for.
    shownCurrency = currencyData ? currencyData->VisibleCurrency() : to;
    OnCurrencyUpdate(shownCurrency);
    currentRoutine = {};
    animatingCurrency = 0;
}

void CurrencyPanelHandler::OnCurrencySpent(const CurrencySpentEvent& e) {
    // Each enabled panel of the currency hears the event. Without this check two panels would both
    // subtract, and a spend of 30 from 100 would leave 40 instead of 70.
    if (currencyData && currencyData->AnswersRequests(this)) {
        currencyData->SetCurrency(currencyData->Currency() - e.Amount(), false);
    }
}

void CurrencyPanelHandler::OnIsCurrencyEnoughEvent(const IsCurrencyEnoughEvent& e) {
    if (!currencyData || !currencyData->AnswersRequests(this)) {
        return;
    }
    // Compares the stored amount and not the visible one, so coins still flying in already count.
    // A price equal to the amount is enough.
    const auto& callback =
        currencyData->Currency() >= e.Price() ? e.HaveEnoughCallback() : e.NotHaveEnoughCallback();
    if (callback) {
        Engine::Guard("currency request", callback);
    }
}

void CurrencyPanelHandler::OnCurrencyUpdateFlow(double currency, Engine::Vec3 from,
                                                std::function<void()> onComplete) {
    Engine::Image* icon = currencyImage.Get();
    Engine::RectTransform* target = icon ? icon->GetRectTransform() : nullptr;
    if (!currencyData || !target) {
        return;
    }
    // Ten icons, 0.7 seconds in all, starting at scale 1.2. The flow may be a local because the
    // flight keeps its own copy of these settings.
    Utilities::Flows::Currency::CurrencyParticleFlow flow(0.7f, 1.2f, 0.05f, 10, currency);
    Engine::Ref<CurrencyPanelHandler> self(this);
    const CurrencyData* data = currencyData;
    flow.MoveFromTo(currencyData->IconSprite(), from, *target, GetSceneObject().GetTransform(),
                    [self, data, onComplete = std::move(onComplete)](std::optional<double> amount) {
                        // The caller's callback runs before the change event, so whatever it does
                        // to the currency is already in place when the panels read the visible
                        // amount.
                        if (onComplete) {
                            Engine::Guard("currency flight caller", onComplete);
                        }
                        if (CurrencyPanelHandler* panel = self.Get()) {
                            panel->OnReach(amount);
                        } else if (amount && data->OnVisibleCurrencyUpdate.HasSubscribers()) {
                            // Forwards to whoever listens now, even when this panel has gone.
                            data->OnVisibleCurrencyUpdate(*amount, false);
                        }
                    });
}

void CurrencyPanelHandler::OnReach(std::optional<double> amount) {
    // Raises the shared event instead of updating this panel alone, so every subscribed panel of
    // the currency recounts on arrival.
    if (amount && currencyData && currencyData->OnVisibleCurrencyUpdate.HasSubscribers()) {
        currencyData->OnVisibleCurrencyUpdate(*amount, false);
    }
}

} // namespace BrindleGames::Currency
