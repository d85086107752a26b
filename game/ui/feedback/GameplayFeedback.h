// The game's own moments for pop-outs: praise over a girl's head when she gives up, and an emoji
// over the guy when he turns round and sees nothing. Both are authored and can be switched off.
#pragma once

#include "engine/content/Asset.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/framework/events/DesignElementEvents.h"
#include "game/framework/events/ManagerEvents.h"
#include "game/ui/feedback/EmojiFeedback.h"

#include <string>
#include <vector>

namespace BrindleGames::Feedback {

class GameplayFeedbackSettings final : public Engine::Asset {
public:
    bool praiseOnGirlDismissed = true;
    std::vector<std::string> praiseWords{"Nice!"};
    Engine::Color praiseColor = Engine::Color::White();
    // Above the girl's head (or her feet when she has no head point).
    Engine::Vec3 praiseOffset{0.f, 0.6f, 0.f};
    bool emojiOnSuspectMissed = true;
    std::vector<EmojiType> emojiTypes{EmojiType::SimpleSmile};
    Engine::Vec3 emojiOffset{0.f, 2.4f, 0.f};
};

class GameplayFeedback final : public Engine::Component {
public:
    const GameplayFeedbackSettings* settings = nullptr; // editor-set; none switches both off

    void OnEnable() override;
    void OnDisable() override;

    void OnGirlDismissed(const GamePlay::DesignElements::Events::GirlDismissedEvent& e);
    void OnSuspectMissed(const GamePlay::Managers::Events::SuspectFinishedUnsuccesfullyEvent& e);
};

} // namespace BrindleGames::Feedback
