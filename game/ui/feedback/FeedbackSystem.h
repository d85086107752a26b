// The feedback service: spawns pop-outs from its templates through the object pool onto the main
// canvas. The caller configures the one it gets, then shows it.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/pool/ObjectPool.h"
#include "game/framework/BaseSystem.h"
#include "game/ui/feedback/IFeedback.h"
#include "game/ui/windows/TemplateTypes.h"

#include <vector>

namespace Engine {
class Canvas;
}

namespace BrindleGames::Feedback {

class FeedbackSystem final : public BaseSystem<FeedbackSystem> {
public:
    static constexpr const char* MissingTemplateMessage =
        "Feedback prefab can not be found on feedbackPrefabs List. Please add prefab to list on FeedbackService!";

    // Editor-set.
    std::vector<const Engine::Template*> feedbackTemplates;

    // The main canvas, found on first use.
    Engine::Canvas* Canvas();

    template <class T> T* Create(Engine::Canvas* target = nullptr, const Engine::Template* source = nullptr);

private:
    IFeedback* Spawn(const Engine::Template& source, Engine::Canvas* target);

    Engine::Ref<Engine::Canvas> canvas;
};

template <class T> T* FeedbackSystem::Create(Engine::Canvas* target, const Engine::Template* source) {
    if (!source) {
        for (const Engine::Template* candidate : feedbackTemplates) {
            if (candidate && Windows::TemplateHolds<T>(*candidate)) {
                source = candidate;
                break;
            }
        }
    }
    if (!source) {
        Engine::Debug::LogError(MissingTemplateMessage);
        return nullptr;
    }
    IFeedback* feedback = Spawn(*source, target ? target : Canvas());
    T* typed = dynamic_cast<T*>(feedback);
    if (feedback && !typed) {
        Engine::Debug::LogError("Feedback template '" + source->Key() + "' does not hold the feedback asked for.");
    }
    return typed;
}

} // namespace BrindleGames::Feedback
