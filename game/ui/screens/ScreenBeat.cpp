/*
 * Hides a canvas group when its object is enabled, then makes it touchable and fades it in after a
 * wait. Without a CanvasGroup on the object, no wait is started.
 */
#include "game/ui/screens/ScreenBeat.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "game/ui/windows/UiTweens.h"

namespace BrindleGames::Windows::MainUISystem {

void ScreenBeat::OnEnable() {
    if (auto* group = GetComponent<Engine::CanvasGroup>()) {
        if (auto* tweens = GetEngine().GetModule<Engine::TweenEngine>()) {
            // A fade left from an earlier showing would keep writing over the zero alpha set
            // below.
            tweens->KillTarget(group);
        }
        group->alpha = 0.f;
        group->blocksRaycasts = false;
        group->interactable = false;
        StartTask(Reveal());
    }
}

Engine::Task ScreenBeat::Reveal() {
    co_await Engine::RealSeconds(beatSeconds);
    if (auto* group = GetComponent<Engine::CanvasGroup>()) {
        // Touch returns as the fade starts: by default at 0.8 s, with full alpha at 1.05 s.
        group->blocksRaycasts = true;
        group->interactable = true;
        UiTweens::Fade(*group, 1.f, fadeSeconds).SetUnscaledTime();
    }
}

} // namespace BrindleGames::Windows::MainUISystem
