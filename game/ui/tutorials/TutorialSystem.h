// The hand-tutorial service: hands out a visible tutorial of a class, or spawns one from the pool
// under the main canvas's safe-area panel.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/BaseSystem.h"
#include "game/ui/screens/StaticMainCanvas.h"
#include "game/ui/tutorials/BaseHandTutorial.h"
#include "game/ui/windows/WindowSystem.h"

#include <vector>

namespace BrindleGames::Tutorial {

// Keeps no list of its own instances: a tutorial can be found here only once it is in
// WindowSystem's list.
class TutorialSystem final : public BaseSystem<TutorialSystem> {
public:
    static constexpr const char* MissingTemplateMessage =
        "Hand tutorial prefab can not be found on handTutorialPrefabs List. Please add prefab to list on "
        "TutorialService!";

    // Editor-set.
    std::vector<const Engine::Template*> handTutorialTemplates;

    const std::vector<const Engine::Template*>& HandTutorialTemplates() const {
        return handTutorialTemplates;
    }

    // The registered windows that are hand tutorials, pooled (hidden) ones included.
    std::vector<IHandTutorial*> HandTutorials() const;

    template <class T> T* ForceGet(const Engine::Template* source = nullptr);
    template <class T>
    void Hide(Windows::OptionalSeconds delay = {}, Windows::OptionalSeconds duration = {}) {
        if (T* tutorial = ForceGet<T>()) {
            // The false is disactivate: the tutorial is asked to hide without its object being
            // switched off.
            tutorial->Disappear(delay, duration, false);
        }
    }

private:
    Engine::Transform* SafeAreaTransform() const;
};

template <class T> T* TutorialSystem::ForceGet(const Engine::Template* source) {
    T* existing = nullptr;
    // There is no break, so the T latest in the list is kept and only its visibility is tested
    // below. With A, B and C registered and A and C of class T, existing ends as C.
    for (IHandTutorial* tutorial : HandTutorials()) {
        if (auto* typed = dynamic_cast<T*>(tutorial)) {
            existing = typed;
        }
    }
    // A match alone is not enough, since a pooled tutorial can stay registered while hidden.
    if (existing && existing->IsVisible()) {
        return existing;
    }
    if (!source) {
        for (const Engine::Template* candidate : handTutorialTemplates) {
            // Authored order decides: the first non-null entry whose root carries a T is used,
            // even if later ones would also fit.
            if (candidate && Windows::TemplateHolds<T>(*candidate)) {
                source = candidate;
                break;
            }
        }
        if (!source) {
            Engine::Debug::LogError(MissingTemplateMessage);
            // This may be a hidden T rather than null, so a result from here does not prove that
            // anything is on screen.
            return existing;
        }
    }
    Engine::SceneObject& instance =
        Engine::ObjectPool::Of(GetEngine()).Spawn(*source, SafeAreaTransform(), false);
    // A source passed in by the caller is not checked beforehand, so a template of another class
    // only shows up here, as a null result after the object has been spawned.
    T* spawned = dynamic_cast<T*>(instance.GetComponent<IHandTutorial>());
    // Placed last among its siblings, so that it is drawn over them.
    instance.GetTransform().SetAsLastSibling();
    if (!spawned) {
        Engine::Debug::LogError("Hand tutorial template '" + source->Key() +
                                "' does not hold the tutorial asked for.");
    }
    return spawned;
}

} // namespace BrindleGames::Tutorial
