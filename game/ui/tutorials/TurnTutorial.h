// Teaches the rule that decides every level: on the first levels, the first times the guy turns
// round, time slows down and a hand prompt says to let go; once she hides, it says to wait until he
// looks away, and it goes when the suspicion is over.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace BrindleGames::GameStates {
class GamePlayingEvent;
class GamePlayingEndEvent;
} // namespace BrindleGames::GameStates
namespace BrindleGames::Levels {
class LevelUnloadedEvent;
}
namespace BrindleGames::GamePlay::Characters::Inputs::Events {
class InputStartedEvent;
class InputEndedEvent;
} // namespace BrindleGames::GamePlay::Characters::Inputs::Events
namespace BrindleGames::GamePlay::Managers::Events {
class SuspectStartedEvent;
class SuspectFinishedSuccessfullyEvent;
class SuspectFinishedUnsuccesfullyEvent;
} // namespace BrindleGames::GamePlay::Managers::Events

namespace BrindleGames::Tutorial {

class TapHandTutorial;

class TurnTutorial final : public Engine::Component {
public:
    enum class Phase { Idle, LetGo, Wait };

    // Editor-set: the levels (by the highest level reached) that teach, the slowed time scale
    // while she should let go, and the prompt's two texts.
    std::vector<int> levelNumbers{1};
    int turnsToTeach = 1;
    float slowTimeScale = 0.35f;
    std::string letGoText = "Let go!";
    std::string waitText = "Wait till he looks away";

    Phase CurrentPhase() const { return phase; }

    void OnEnable() override;
    void OnDisable() override;

    void OnGamePlaying(const GameStates::GamePlayingEvent& e);
    void OnGamePlayingEnd(const GameStates::GamePlayingEndEvent& e);
    void OnLevelUnloaded(const Levels::LevelUnloadedEvent& e);
    void OnInputStarted(const GamePlay::Characters::Inputs::Events::InputStartedEvent& e);
    void OnInputEnded(const GamePlay::Characters::Inputs::Events::InputEndedEvent& e);
    void OnSuspectStarted(const GamePlay::Managers::Events::SuspectStartedEvent& e);
    void OnCaught(const GamePlay::Managers::Events::SuspectFinishedSuccessfullyEvent& e);
    void OnNotCaught(const GamePlay::Managers::Events::SuspectFinishedUnsuccesfullyEvent& e);

private:
    void Enter(Phase next);
    void Finish();
    void SlowTime(bool slow);
    void ShowPrompt(const std::string& message);

    Phase phase = Phase::Idle;
    bool teachesThisLevel = false;
    int turnsTaught = 0;
    bool pointerDown = false;
    bool slowed = false;
    // The time-scale request that slows the game while she should let go; 0 when none stands.
    int slowRequest = 0;
    Engine::Ref<TapHandTutorial> prompt;
};

} // namespace BrindleGames::Tutorial
