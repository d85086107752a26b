/*
 * Gives the main canvas the window system's plane distance and hands out the safe-area rect. The
 * rect is looked up on first request and then kept, so later calls need no search.
 */
#include "game/ui/screens/StaticMainCanvas.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaPanel.h"
#include "game/ui/windows/WindowSystem.h"

namespace BrindleGames::Windows::MainUISystem {

void StaticMainCanvas::Initialize() {
    BaseWindow::Initialize();
    if (Engine::Canvas* canvas = Canvas()) {
        canvas->SetPlaneDistance(static_cast<float>(WindowSystem::PLANE_DISTANCE));
    }
}

Engine::RectTransform* StaticMainCanvas::SafeAreaRectTransform() {
    // A search that finds nothing leaves the reference empty, so the next call searches again.
    if (!safeAreaTransform) {
        if (auto* panel = GetSceneObject().GetComponentInChildren<Engine::SafeAreaPanel>(true)) {
            safeAreaTransform = panel->GetComponent<Engine::RectTransform>();
        }
    }
    return safeAreaTransform.Get();
}

} // namespace BrindleGames::Windows::MainUISystem
