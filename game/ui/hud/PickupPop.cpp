/*
 * Turns a collected bag into a text pop-out while the component is enabled. The handler asks the
 * feedback service for a pop-out, gives it its words and colour, then places and shows it, because
 * the text feedback writes both to its label just before it appears.
 */
#include "game/ui/hud/PickupPop.h"

#include "game/framework/Brindle.h"
#include "game/framework/EventManager.h"
#include "game/levels/TransformRecords.h"
#include "game/ui/feedback/FeedbackSystem.h"
#include "game/ui/feedback/IFeedbackExtentions.h"
#include "game/ui/feedback/TextFeedback.h"

namespace BrindleGames::Hud {

using EventSystem::EventManager;

void PickupPop::OnEnable() {
    EventManager::RegisterHandler<&PickupPop::OnBagCollected>(this);
}

void PickupPop::OnDisable() {
    EventManager::UnregisterHandler<&PickupPop::OnBagCollected>(this);
}

void PickupPop::OnBagCollected(const GamePlay::DesignElements::Events::ShoppingBagCollectedEvent& e) {
    auto* feedbacks = Brindle::GetSystem<Feedback::FeedbackSystem>();
    // An empty authored text switches the pop-out off.
    if (!feedbacks || text.empty()) {
        return;
    }
    Feedback::TextFeedback* pop = feedbacks->Create<Feedback::TextFeedback>();
    if (!pop) {
        return;
    }
    pop->SetText(text);
    pop->SetColor(color);
    // Counted only once a pop-out exists, so failed creations don't show in Popped().
    ++popped;
    Windows::IWindowExtentions::Show(
        Utilities::Extentions::IFeedbackExtentions::SetAppearPosition(pop, e.TransformData().Position() + offset));
}

} // namespace BrindleGames::Hud
