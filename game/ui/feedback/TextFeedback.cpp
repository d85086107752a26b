#include "game/ui/feedback/TextFeedback.h"

#include "engine/tween/TweenEngine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace BrindleGames::Feedback {

void TextFeedback::SetDefaults() {
    BaseFeedback::SetDefaults();
    characterSpacing = 0.f;
    text = "Feedback";
    color = Engine::Color::Black();
}

void TextFeedback::OnPreAppear() {
    BaseFeedback::OnPreAppear();
    if (Engine::Text* label = textMesh.Get()) {
        label->SetText(text);
        label->color = color;
    }
}

void TextFeedback::OnAppearingComplete() {
    BaseFeedback::OnAppearingComplete();
    Engine::Text* label = textMesh.Get();
    if (!label) {
        return;
    }
    // Owned by this feedback, whose label it is: the callbacks reach the label through textMesh,
    // and each captures one pointer, which std::function keeps without touching the heap.
    // Under the content's id, so that the next spawn's reset kills it with the rest.
    Engine::TweenEngine::Get()
        .TweenFloat(
            Engine::TweenTarget(label, this),
            [this] {
                const Engine::Text* t = textMesh.Get();
                return t ? t->characterSpacing : 0.f;
            },
            [this](float s) {
                if (Engine::Text* t = textMesh.Get()) {
                    t->characterSpacing = s;
                }
            },
            characterSpacing, duration)
        .SetId(Engine::TweenId(content.Get()))
        .OnComplete([this] {
            if (Engine::Text* t = textMesh.Get()) {
                t->characterSpacing = 0.f;
            }
        });
}

} // namespace BrindleGames::Feedback
