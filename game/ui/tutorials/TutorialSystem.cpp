/*
 * Feeds TutorialSystem's template lookup with its two inputs: the live hand tutorials, filtered
 * out of the window service's list on each call, and the parent transform for a newly spawned one.
 */
#include "game/ui/tutorials/TutorialSystem.h"

namespace BrindleGames::Tutorial {

std::vector<IHandTutorial*> TutorialSystem::HandTutorials() const {
    std::vector<IHandTutorial*> tutorials;
    if (auto* windowSystem = Brindle::GetSystem<Windows::WindowSystem>()) {
        for (const Engine::Ref<Windows::IWindow>& window : windowSystem->Windows()) {
            if (auto* tutorial = dynamic_cast<IHandTutorial*>(window.Get())) {
                tutorials.push_back(tutorial);
            }
        }
    }
    return tutorials;
}

Engine::Transform* TutorialSystem::SafeAreaTransform() const {
    auto* windowSystem = Brindle::GetSystem<Windows::WindowSystem>();
    // ForceGet creates the main canvas when none is registered, so asking for the parent can
    // itself add a window.
    auto* canvas = windowSystem ? windowSystem->ForceGet<Windows::MainUISystem::StaticMainCanvas>() : nullptr;
    Engine::RectTransform* safeArea = canvas ? canvas->SafeAreaRectTransform() : nullptr;
    return safeArea ? &safeArea->GetTransform() : nullptr;
}

} // namespace BrindleGames::Tutorial
