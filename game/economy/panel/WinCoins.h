// The game's own reward: coins for a won level, a base amount from the level times the multiplier
// of the stair she got to, stored at the win and flown from where she stands to the panel of the won
// screen.
#pragma once

#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "game/economy/CurrencyData.h"
#include "game/framework/events/CharacterEvents.h"
#include "game/framework/events/GameStateEvents.h"

#include <string>

namespace Engine {
class Text;
}

namespace BrindleGames::Currency {

class WinCoinsSettings final : public Engine::Asset {
public:
    bool enabled = true;
    const CurrencyData* currency = nullptr;
    int baseCoins = 10;
    int coinsPerLevel = 5;
    // Time for the won screen to come up before the coins fly.
    float delaySeconds = 0.6f;
};

// How a level was won: the top reached (the highest stair's multiplier) or her bags ran out first
// (the stairs she climbed).
enum class WinKind { Win, AlternativeWin };

// The coins a level gives per stair multiplier.
int WinBaseCoins(const WinCoinsSettings& settings, int levelNumber);

// The coins for a win: base × multiplier, the multiplier never below x1.
int WinCoinsFor(const WinCoinsSettings& settings, int levelNumber, WinKind kind, int highestStairIndex,
                int stairsClimbed);

class WinCoins;

// The won screen's line "x3 -> 30": the multiplier the stairs gave and the coins it made. With a
// coins format the coins text shows the whole sum instead, "{base}", "{multiplier}" and "{coins}"
// replaced (e.g. "{base} × {multiplier} = {coins}" reads "10 × 3 = 30").
class WinCoinsCallout final : public Engine::Component {
public:
    // Editor-set.
    Engine::Ref<Engine::Text> multiplierText;
    Engine::Ref<Engine::Text> coinsText;
    std::string multiplierPrefix = "x";
    std::string coinsFormat;

    void OnEnable() override;
    // The award is worked out as the screen comes up; follow it until it is known.
    void LateUpdate() override;

private:
    Engine::Ref<WinCoins> winCoins;
    int shownCoins = -1;
};

class WinCoins final : public Engine::Component {
public:
    const WinCoinsSettings* settings = nullptr; // editor-set; none switches the reward off

    int StairsClimbed() const { return stairsClimbed; }
    int HighestStairIndex() const { return highestStairIndex; }
    // The last win's multiplier and coins (0 until a level is won, and again once play starts).
    int LastMultiplier() const { return lastMultiplier; }
    int LastCoins() const { return lastCoins; }
    int LastBase() const { return lastBase; }

    void OnEnable() override;
    void OnDisable() override;

    void OnGamePlaying(const GameStates::GamePlayingEvent& e);
    void OnStairBagDropped(const GamePlay::Characters::Events::CharacterStairBagDroppedEvent& e);
    void OnReachedTop(const GamePlay::Characters::Events::CharacterReachedLevelEndTopEvent& e);
    void OnCannotReachTop(const GamePlay::Characters::Events::CharacterCannotReachLevelEndTopEvent& e);
    void OnGameWon(const GameStates::GameWonEvent& e);

private:
    Engine::Task Award(WithheldChange coins);

    int levelNumber = 1;
    int stairsClimbed = 0;
    int highestStairIndex = -1;
    WinKind kind = WinKind::Win;
    int lastMultiplier = 0;
    int lastCoins = 0;
    int lastBase = 0;
    Engine::Vec3 lastShopperPosition{0.f};
};

} // namespace BrindleGames::Currency
