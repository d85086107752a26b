#include "game/ui/windows/LoadingWindow.h"

#include "engine/ui/CanvasGroup.h"
#include "game/ui/windows/UiTweens.h"

namespace BrindleGames::Windows {

namespace {
constexpr float FadeSeconds = 0.3f;

void SetAlpha(Engine::CanvasGroup* group, float alpha) {
    if (group) {
        group->alpha = alpha;
    }
}
} // namespace

// A freshly made cover hides the screen at once, before any fade has run.
void LoadingWindow::Initialize() {
    BaseWindow::Initialize();
    SetAlpha(CanvasGroup(), 1.f);
}

void LoadingWindow::OnPreAppear() {
    SetAlpha(CanvasGroup(), 0.f);
}

Engine::Task LoadingWindow::AppearProgress() {
    if (Engine::CanvasGroup* group = CanvasGroup()) {
        co_await UiTweens::Fade(*group, 1.f, FadeSeconds).SetEase(Engine::Ease::Linear).Completion();
    }
}

void LoadingWindow::OnPreDisappear() {
    SetAlpha(CanvasGroup(), 1.f);
}

// The cover lets touches through from the start of its fade (the disappear sequence turned them
// off): it only fades once the level under it is built, and that level's tutorial may already be
// inviting the first touch, which a cover still catching touches would swallow.
Engine::Task LoadingWindow::DisappearProgress() {
    if (Engine::CanvasGroup* group = CanvasGroup()) {
        co_await UiTweens::Fade(*group, 0.f, FadeSeconds).SetEase(Engine::Ease::Linear).Completion();
    }
}

} // namespace BrindleGames::Windows
