/*
 * Finds the canvas for feedback and takes pop-outs from the object pool onto it.
 */
#include "game/ui/feedback/FeedbackSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/framework/Brindle.h"
#include "game/ui/screens/StaticMainCanvas.h"
#include "game/ui/windows/WindowSystem.h"

namespace BrindleGames::Feedback {

Engine::Canvas* FeedbackSystem::Canvas() {
    // The canvas is kept once found. Until the main canvas exists the result is null and the next
    // call looks again.
    if (!canvas) {
        auto* windows = Brindle::GetSystem<Windows::WindowSystem>();
        auto* mainCanvas = windows ? windows->Get<Windows::MainUISystem::StaticMainCanvas>() : nullptr;
        if (mainCanvas) {
            canvas = mainCanvas->Canvas();
        }
    }
    return canvas.Get();
}

IFeedback* FeedbackSystem::Spawn(const Engine::Template& source, Engine::Canvas* target) {
    // Without a target the copy is spawned with no parent.
    Engine::Transform* parent = target ? &target->GetTransform() : nullptr;
    Engine::SceneObject& copy = Engine::ObjectPool::Of(GetEngine()).Spawn(source, parent, false);
    auto* feedback = copy.GetComponent<IFeedback>();
    if (!feedback) {
        return nullptr;
    }
    // A reused copy may hold an old place among its siblings, so it is moved behind the last one
    // to follow the feedback already there.
    copy.GetTransform().SetAsLastSibling();
    return feedback;
}

} // namespace BrindleGames::Feedback
