// A word of praise that pops out in its colour and letter spacing.
#pragma once

#include "game/ui/feedback/BaseFeedback.h"

#include <string>

namespace Engine {
class Text;
}

namespace BrindleGames::Feedback {

// The setters only store values: OnPreAppear writes text and colour to the label, and
// OnAppearingComplete starts the spacing tween.
class TextFeedback final : public BaseFeedback {
public:
    // Editor-set.
    Engine::Ref<Engine::Text> textMesh;

    const std::string& Text() const { return text; }
    void SetText(std::string value) { text = std::move(value); }
    float CharacterSpacing() const { return characterSpacing; }
    // The spacing the label is tweened to over the feedback's duration; on completion the label
    // goes back to 0.
    void SetCharacterSpacing(float value) { characterSpacing = value; }
    Engine::Color Color() const { return color; }
    void SetColor(Engine::Color value) { color = value; }

    void SetDefaults() override;

protected:
    void OnPreAppear() override;
    void OnAppearingComplete() override;

private:
    // SetDefaults repeats these three initial values, so change both together.
    std::string text = "Feedback";
    float characterSpacing = 0.f;
    Engine::Color color = Engine::Color::Black();
};

} // namespace BrindleGames::Feedback
