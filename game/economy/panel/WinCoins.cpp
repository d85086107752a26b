/*
 * Follows a level through game events and turns the win into coins. The start of play clears the
 * tally, stair and top events fill it, and the win event computes the award, stores it and starts
 * a delayed task that flies the coins. WinCoinsCallout polls the last award each frame and
 * rewrites its texts when the amount changes. The arithmetic sits in two free functions that
 * depend on nothing but their arguments.
 */
#include "game/economy/panel/WinCoins.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "game/characters/shopper/BaseCharacter.h"
#include "game/economy/panel/CurrencyPanelHandler.h"
#include "game/flow/LevelSystem.h"
#include "game/framework/Brindle.h"
#include "game/framework/EventManager.h"
#include "game/utilities/StringExtentions.h"

#include <algorithm>
#include <string>
#include <utility>

namespace BrindleGames::Currency {

using EventSystem::EventManager;
namespace CharacterEvents = GamePlay::Characters::Events;

// With a base of 10 and 5 per level, level 3 gives 10 + 5 * 2 = 20. Level numbers below 1 count as
// level 1, and a negative sum gives 0.
int WinBaseCoins(const WinCoinsSettings& settings, int levelNumber) {
    if (!settings.enabled) {
        return 0;
    }
    return std::max(0, settings.baseCoins + settings.coinsPerLevel * (std::max(levelNumber, 1) - 1));
}

int WinCoinsFor(const WinCoinsSettings& settings, int levelNumber, WinKind kind, int highestStairIndex,
                int stairsClimbed) {
    if (!settings.enabled) {
        return 0;
    }
    const int base = WinBaseCoins(settings, levelNumber);
    // Stair i carries the label "x(i + 1)".
    const int multiplier = kind == WinKind::Win ? highestStairIndex + 1 : stairsClimbed;
    return base * std::max(multiplier, 1);
}

void WinCoins::OnEnable() {
    EventManager::RegisterHandler<&WinCoins::OnGamePlaying>(this);
    EventManager::RegisterHandler<&WinCoins::OnStairBagDropped>(this);
    EventManager::RegisterHandler<&WinCoins::OnReachedTop>(this);
    EventManager::RegisterHandler<&WinCoins::OnCannotReachTop>(this);
    EventManager::RegisterHandler<&WinCoins::OnGameWon>(this);
}

void WinCoins::OnDisable() {
    EventManager::UnregisterHandler<&WinCoins::OnGamePlaying>(this);
    EventManager::UnregisterHandler<&WinCoins::OnStairBagDropped>(this);
    EventManager::UnregisterHandler<&WinCoins::OnReachedTop>(this);
    EventManager::UnregisterHandler<&WinCoins::OnCannotReachTop>(this);
    EventManager::UnregisterHandler<&WinCoins::OnGameWon>(this);
}

// The level number is read while playing: the win moves the level progress on before we hear of it.
void WinCoins::OnGamePlaying(const GameStates::GamePlayingEvent&) {
    stairsClimbed = 0;
    // Stands for no stair yet; 0 would be the first stair. The kind starts as Win, so a win that
    // neither top event precedes is paid by the highest stair.
    highestStairIndex = -1;
    kind = WinKind::Win;
    lastMultiplier = 0;
    lastCoins = 0;
    lastBase = 0;
    if (auto* levels = Brindle::GetSystem<Levels::LevelSystem>()) {
        levelNumber = levels->CurrentLevelNumber();
    }
}

void WinCoins::OnStairBagDropped(const CharacterEvents::CharacterStairBagDroppedEvent& e) {
    // The count and the highest index are kept apart because they can differ: drops on steps 0, 1
    // and 1 give a count of 3 but a highest index of 1.
    ++stairsClimbed;
    highestStairIndex = std::max(highestStairIndex, e.StepNumber());
}

void WinCoins::OnReachedTop(const CharacterEvents::CharacterReachedLevelEndTopEvent&) {
    kind = WinKind::Win;
}

void WinCoins::OnCannotReachTop(const CharacterEvents::CharacterCannotReachLevelEndTopEvent&) {
    kind = WinKind::AlternativeWin;
}

void WinCoins::OnGameWon(const GameStates::GameWonEvent&) {
    if (!settings || !settings->enabled || !settings->currency) {
        return;
    }
    // The position is taken now because the coins fly only after the delay. If no character is
    // found, the earlier position is kept.
    if (auto* shopper = GetEngine().FindFirstOfType<GamePlay::Characters::BaseCharacter>()) {
        lastShopperPosition = shopper->GetSceneObject().GetTransform().Position();
    }
    const int coins = WinCoinsFor(*settings, levelNumber, kind, highestStairIndex, stairsClimbed);
    // Must stay the same rule as in WinCoinsFor, or the callout would show a base and multiplier
    // that do not make the coins beside them.
    lastMultiplier = std::max(kind == WinKind::Win ? highestStairIndex + 1 : stairsClimbed, 1);
    lastCoins = coins;
    lastBase = WinBaseCoins(*settings, levelNumber);
    if (coins > 0) {
        // Kept at once, so that a game closed before the coins fly keeps them; the panels show them
        // when they arrive.
        const CurrencyData& currency = *settings->currency;
        // SetCurrencyWithheld runs while the arguments are evaluated, so the new amount is stored
        // before the task exists. The task then owns the withheld part until the flight.
        StartTask(Award(currency.SetCurrencyWithheld(currency.Currency() + coins)));
    }
}

void WinCoinsCallout::OnEnable() {
    if (!winCoins) {
        winCoins = GetEngine().FindFirstOfType<WinCoins>();
    }
    // No award is negative, so -1 never matches, and the call below always writes the texts once,
    // clearing any left from an earlier showing.
    shownCoins = -1;
    LateUpdate();
}

void WinCoinsCallout::LateUpdate() {
    WinCoins* award = winCoins.Get();
    const int coins = award ? award->LastCoins() : 0;
    if (coins == shownCoins) {
        return;
    }
    shownCoins = coins;
    if (Engine::Text* m = multiplierText.Get()) {
        // Coins above 0 can only have come from an award, so the pointer is not null here. At 0
        // both texts are blanked.
        m->SetText(coins > 0 ? multiplierPrefix + std::to_string(award->LastMultiplier()) : std::string());
    }
    if (Engine::Text* c = coinsText.Get()) {
        std::string line;
        if (coins > 0 && coinsFormat.empty()) {
            line = std::to_string(coins);
        } else if (coins > 0) {
            line = coinsFormat;
            const std::pair<const char*, int> values[] = {
                {"{base}", award->LastBase()}, {"{multiplier}", award->LastMultiplier()}, {"{coins}", coins}};
            // The values are replaced one after another in the same line. Inserted digits hold no
            // braces, so a later pass cannot hit them: "+{coins}" with 30 becomes "+30".
            for (const auto& [key, value] : values) {
                line = Utilities::Extentions::StringExtentions::ReplaceAll(std::move(line), key,
                                                                           std::to_string(value));
            }
        }
        c->SetText(line);
    }
}

// Should the task stop before the coins fly, dropping the change shows them at once.
Engine::Task WinCoins::Award(WithheldChange coins) {
    // Settings are read again after the wait, so the asset must stay assigned until the coins fly.
    co_await Engine::Seconds(settings->delaySeconds);
    settings->currency->Fly(std::move(coins), lastShopperPosition, {});
}

} // namespace BrindleGames::Currency
