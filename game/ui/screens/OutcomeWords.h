// The words of a lost level: being caught by him and a girl still with him at the stairs each
// have their own. LevelOutcome listens through the level (it lives for the whole run);
// OutcomeWords sits on the failed screen and shows the words of the last loss.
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

namespace BrindleGames::Windows::MainUISystem {

enum class LossReason { None, Caught, GirlAtStairs };

class LevelOutcome final : public Engine::Component {
public:
    LossReason Reason() const { return reason; }

    void OnEnable() override;
    void OnDisable() override;
    void OnGamePlaying(const GameStates::GamePlayingEvent& e);
    void OnCaught(const GamePlay::Managers::Events::SuspectFinishedSuccessfullyEvent& e);
    void OnLevelEnd(const GamePlay::DesignElements::Events::LevelEndTriggeredEvent& e);

private:
    LossReason reason = LossReason::None;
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

} // namespace BrindleGames::Windows::MainUISystem
