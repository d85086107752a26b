// The words of a level's end: being caught by him and a girl still with him at the stairs each
// have their own, and so do the ways of winning (the top reached, her bags running out on the
// stairs, and no stair climbed at all). LevelOutcome listens through the level (it lives for the
// whole run); OutcomeWords sits on the failed screen and shows the words of the last loss,
// WonWords on the won screen names the level and says how it was won.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace Engine {
class Text;
}
namespace BrindleGames::GameStates {
class GamePlayingEvent;
}
namespace BrindleGames::GamePlay::Managers::Events {
class SuspectFinishedSuccessfullyEvent;
}
namespace BrindleGames::GamePlay::DesignElements::Events {
class LevelEndTriggeredEvent;
}
namespace BrindleGames::GamePlay::Characters::Events {
class CharacterStairBagDroppedEvent;
class CharacterReachedLevelEndTopEvent;
class CharacterCannotReachLevelEndTopEvent;
} // namespace BrindleGames::GamePlay::Characters::Events

namespace BrindleGames::Windows::MainUISystem {

enum class LossReason { None, Caught, GirlAtStairs };

// Top: she reached the top (a level without stairs counts). ShortOfTheTop: her bags ran out on the
// stairs. NoStairs: she came to the stairs with no bag and climbed none.
enum class WinReason { None, Top, ShortOfTheTop, NoStairs };

class LevelOutcome final : public Engine::Component {
public:
    LossReason Reason() const { return reason; }
    WinReason Win() const { return win; }
    // The level as the in-play label names it, read when play starts (a win moves it on).
    int LevelNumber() const { return levelNumber; }

    void OnEnable() override;
    void OnDisable() override;
    void OnGamePlaying(const GameStates::GamePlayingEvent& e);
    void OnCaught(const GamePlay::Managers::Events::SuspectFinishedSuccessfullyEvent& e);
    void OnLevelEnd(const GamePlay::DesignElements::Events::LevelEndTriggeredEvent& e);
    void OnStairClimbed(const GamePlay::Characters::Events::CharacterStairBagDroppedEvent& e);
    void OnReachedTop(const GamePlay::Characters::Events::CharacterReachedLevelEndTopEvent& e);
    void OnCannotReachTop(const GamePlay::Characters::Events::CharacterCannotReachLevelEndTopEvent& e);

private:
    LossReason reason = LossReason::None;
    WinReason win = WinReason::None;
    int stairsClimbed = 0;
    int levelNumber = 1;
};

class OutcomeWords final : public Engine::Component {
public:
    // Editor-set.
    Engine::Ref<Engine::Text> title;
    Engine::Ref<Engine::Text> detail;
    std::string caughtTitle = "Caught!";
    std::string caughtDetail = "He turned round and saw you";
    std::string girlTitle = "Too late!";
    std::string girlDetail = "A girl was still with him at the stairs";

    void OnEnable() override;
    // The loss is known a moment after the screen is asked for: the catch is heard last.
    void LateUpdate() override;

private:
    void Show(LossReason reason);
    Engine::Ref<LevelOutcome> outcome;
    LossReason shown = LossReason::None;
};

class WonWords final : public Engine::Component {
public:
    // Editor-set. "{level}" in the level format is replaced by the level's number.
    Engine::Ref<Engine::Text> title;
    Engine::Ref<Engine::Text> level;
    std::string topTitle = "You won!";
    std::string shortTitle = "So close!";
    std::string noStairsTitle = "Out of bags!";
    std::string levelFormat = "Level {level}";

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Show(WinReason reason, int levelNumber);
    Engine::Ref<LevelOutcome> outcome;
    WinReason shown = WinReason::None;
    int shownLevel = -1;
};

} // namespace BrindleGames::Windows::MainUISystem
