/*
 * Shows one message at a time with two separate animations, a fade of the text's canvas group and
 * a slide of the panel. Each is killed through its own target before a new message starts or when
 * the window is disabled. An unset reference skips only its own part, but the text is set only
 * along with the fade.
 */
#include "game/ui/screens/ToastMessageWindow.h"

#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/windows/UiTweens.h"

namespace BrindleGames::Windows::MainUISystem {

namespace {
constexpr float FadeSeconds = 0.1f;
constexpr float HoldSeconds = 1.2f;
// Longer than the fade's 0.1 + 1.2 + 0.1 = 1.4 s, so the message is gone before the slide ends.
constexpr float SlideSeconds = 2.f;
const Engine::Vec2 SlideFrom{0.f, -250.f};
} // namespace

void ToastMessageWindow::ShowPanel(const std::string& message) {
    auto& tweens = Engine::TweenEngine::Get();
    if (Engine::CanvasGroup* group = textCanvasGroup.Get()) {
        // Goes first, or the previous message's sequence would fade the new text out early.
        tweens.KillTarget(group);
        group->alpha = 0.f;
        if (Engine::Text* text = toastText.Get()) {
            text->SetText(message);
        }
        tweens.CreateSequence()
            .SetId(Engine::TweenId(group))
            .Append(UiTweens::Fade(*group, 1.f, FadeSeconds))
            .AppendInterval(HoldSeconds)
            .Append(UiTweens::Fade(*group, 0.f, FadeSeconds));
    }
    if (Engine::RectTransform* panel = textPanelRectTransform.Get()) {
        tweens.KillTarget(panel);
        // Back to the start, so a toast that interrupts another slides the whole way again.
        panel->SetAnchoredPosition(SlideFrom);
        UiTweens::AnchorPos(*panel, Engine::Vec2(0.f), SlideSeconds);
    }
}

// Cut short where they are: a toast hidden mid-message keeps its alpha and position.
void ToastMessageWindow::OnDisable() {
    BaseWindow::OnDisable();
    if (auto* tweens = GetEngine().GetModule<Engine::TweenEngine>()) {
        if (textCanvasGroup) {
            tweens->KillTarget(textCanvasGroup.Get());
        }
        if (textPanelRectTransform) {
            tweens->KillTarget(textPanelRectTransform.Get());
        }
    }
}

} // namespace BrindleGames::Windows::MainUISystem
