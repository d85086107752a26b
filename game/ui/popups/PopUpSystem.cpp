/*
 * Places new pop-ups in the safe area and gathers the existing ones. The system keeps no list of
 * its own: PopUps filters the window system's list on each call, so Get, Hide and HideAll reach
 * only pop-ups registered there. Create picks the template and Instantiate makes the copy.
 */
#include "game/ui/popups/PopUpSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/screens/StaticMainCanvas.h"

namespace BrindleGames::Windows::PopUp {

Engine::RectTransform* PopUpSystem::SafeAreaRectTransform() const {
    auto* windows = Brindle::GetSystem<WindowSystem>();
    auto* mainCanvas = windows ? windows->ForceGet<MainUISystem::StaticMainCanvas>() : nullptr;
    return mainCanvas ? mainCanvas->SafeAreaRectTransform() : nullptr;
}

std::vector<IPopUp*> PopUpSystem::PopUps() const {
    std::vector<IPopUp*> found;
    if (auto* windows = Brindle::GetSystem<WindowSystem>()) {
        for (const Engine::Ref<IWindow>& window : windows->Windows()) {
            if (auto* popUp = dynamic_cast<IPopUp*>(window.Get())) {
                found.push_back(popUp);
            }
        }
    }
    return found;
}

void PopUpSystem::HideAll(OptionalSeconds delay, OptionalSeconds duration) {
    // PopUps returns a separate vector, so a change to the window list during Disappear does not
    // disturb this loop.
    for (IPopUp* popUp : PopUps()) {
        popUp->Disappear(delay, duration, false);
    }
}

IPopUp* PopUpSystem::Instantiate(const Engine::Template& source) {
    Engine::RectTransform* safeArea = SafeAreaRectTransform();
    // Without a main canvas or safe area, the copy is made with no parent.
    Engine::Transform* parent = safeArea ? &safeArea->GetTransform() : nullptr;
    Engine::SceneObject& copy = GetEngine().Instantiate(source, parent, false);
    auto* popUp = copy.GetComponent<IPopUp>();
    if (!popUp) {
        return nullptr;
    }
    copy.GetTransform().SetAsLastSibling();
    return popUp;
}

} // namespace BrindleGames::Windows::PopUp
