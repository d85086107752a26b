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
    Engine::Ref<Engine::Text> target(label);
    // Under the content's id, so that the next spawn's reset kills it with the rest.
    Engine::TweenEngine::Get()
        .TweenFloat(
            Engine::TweenTarget(*label), [label] { return label->characterSpacing; },
            [label](float s) { label->characterSpacing = s; }, characterSpacing, duration)
        .SetId(Engine::TweenId(content.Get()))
        .OnComplete([target] {
            if (Engine::Text* t = target.Get()) {
                t->characterSpacing = 0.f;
            }
        });
}

} // namespace BrindleGames::Feedback
