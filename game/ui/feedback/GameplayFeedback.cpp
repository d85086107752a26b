/*
 * Turns two gameplay events into pop-outs, a random word over a dismissed girl and a random emoji
 * over the guy. The handlers are registered while the component is enabled, so OnEnable and
 * OnDisable must name the same pair. Each handler checks its settings and systems first, then
 * creates the pop-out, fills it in and shows it last.
 */
#include "game/ui/feedback/GameplayFeedback.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/characters/guy/Guy.h"
#include "game/framework/Brindle.h"
#include "game/framework/EventManager.h"
#include "game/gameplay/girls/Girl.h"
#include "game/ui/feedback/FeedbackSystem.h"
#include "game/ui/feedback/IFeedbackExtentions.h"
#include "game/ui/feedback/TextFeedback.h"

namespace BrindleGames::Feedback {

using EventSystem::EventManager;
using Ext = Utilities::Extentions::IFeedbackExtentions;

void GameplayFeedback::OnEnable() {
    EventManager::RegisterHandler<&GameplayFeedback::OnGirlDismissed>(this);
    EventManager::RegisterHandler<&GameplayFeedback::OnSuspectMissed>(this);
}

void GameplayFeedback::OnDisable() {
    EventManager::UnregisterHandler<&GameplayFeedback::OnGirlDismissed>(this);
    EventManager::UnregisterHandler<&GameplayFeedback::OnSuspectMissed>(this);
}

void GameplayFeedback::OnGirlDismissed(const GamePlay::DesignElements::Events::GirlDismissedEvent& e) {
    auto* girl = e.Girl();
    auto* feedbacks = Brindle::GetSystem<FeedbackSystem>();
    if (!settings || !settings->praiseOnGirlDismissed || settings->praiseWords.empty() || !girl || !feedbacks) {
        return;
    }
    // The head point is optional, with the girl's own object as the fallback. With the default
    // offset, a head at (1, 1.5, 0) puts the praise at (1, 2.1, 0).
    Engine::SceneObject* head = girl->headTransform.Get();
    const Engine::Vec3 at = (head ? head : &girl->GetSceneObject())->GetTransform().Position() + settings->praiseOffset;
    // Null when no listed template holds a TextFeedback; Create has then logged the error.
    TextFeedback* praise = feedbacks->Create<TextFeedback>();
    if (!praise) {
        return;
    }
    const auto& words = settings->praiseWords;
    // The empty check above guarantees at least one word to index.
    praise->SetText(words[static_cast<size_t>(GetEngine().GetRandom().Range(0, static_cast<int>(words.size())))]);
    praise->SetColor(settings->praiseColor);
    // TextFeedback copies its word and colour to the label in OnPreAppear, so both must be set
    // before showing.
    Windows::IWindowExtentions::Show(Ext::SetAppearPosition(praise, at));
}

void GameplayFeedback::OnSuspectMissed(const GamePlay::Managers::Events::SuspectFinishedUnsuccesfullyEvent&) {
    auto* feedbacks = Brindle::GetSystem<FeedbackSystem>();
    if (!settings || !settings->emojiOnSuspectMissed || settings->emojiTypes.empty() || !feedbacks) {
        return;
    }
    // The event carries nothing used here, so the guy is searched for by type on each miss.
    auto* guy = GetEngine().FindFirstOfType<GamePlay::Characters::BaseGuy>();
    if (!guy) {
        return;
    }
    EmojiFeedback* emoji = feedbacks->Create<EmojiFeedback>();
    if (!emoji) {
        return;
    }
    const auto& types = settings->emojiTypes;
    emoji->SetEmojiType(types[static_cast<size_t>(GetEngine().GetRandom().Range(0, static_cast<int>(types.size())))]);
    const Engine::Vec3 at = guy->GetSceneObject().GetTransform().Position() + settings->emojiOffset;
    Windows::IWindowExtentions::Show(Ext::SetAppearPosition(emoji, at));
}

} // namespace BrindleGames::Feedback
