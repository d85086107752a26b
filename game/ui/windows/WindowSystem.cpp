/*
 * Keeps the registered windows in order of registration and builds new ones from templates. The
 * order matters, because Get searches from the back and so prefers the latest. Refs to destroyed
 * windows are cleared out on each Add and Remove.
 */
#include "game/ui/windows/WindowSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/ui/windows/UiCamera.h"

#include <algorithm>

namespace BrindleGames::Windows {

void WindowSystem::Prune() {
    std::erase_if(windows, [](const Engine::Ref<IWindow>& w) { return !w; });
}

void WindowSystem::Add(IWindow& panel) {
    Prune();
    // Adding a window again keeps its old place and does not make it the latest.
    if (std::find(windows.begin(), windows.end(), &panel) == windows.end()) {
        windows.emplace_back(&panel);
    }
}

void WindowSystem::Remove(IWindow& panel) {
    auto it = std::find(windows.begin(), windows.end(), &panel);
    if (it != windows.end()) {
        windows.erase(it);
    }
    Prune();
}

IWindow* WindowSystem::Instantiate(const Engine::Template& source) {
    Engine::SceneObject& copy = GetEngine().Instantiate(source, nullptr);
    auto* window = copy.GetComponent<IWindow>();
    if (!window) {
        return nullptr;
    }
    copy.GetTransform().SetAsLastSibling();
    Engine::Canvas* canvas = window->Canvas();
    // Only windows that ask for camera space are bound to the UI camera; others keep the
    // template's canvas settings.
    if (canvas && window->CameraRenderMode() == Engine::RenderMode::ScreenSpaceCamera) {
        canvas->SetRenderMode(Engine::RenderMode::ScreenSpaceCamera);
        canvas->SetWorldCamera(FindUiCamera(GetEngine()));
        canvas->SetPlaneDistance(static_cast<float>(PLANE_DISTANCE));
    }
    return window;
}

} // namespace BrindleGames::Windows
