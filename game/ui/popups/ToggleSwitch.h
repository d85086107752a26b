// The look of an on/off switch that does not rely on colour alone: the knob slides to the right
// when on and to the left when off, the track changes colour and a word says which it is.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>

namespace Engine {
class Image;
class RectTransform;
class Text;
class Toggle;
} // namespace Engine

namespace BrindleGames::Windows::PopUp {

class ToggleSwitch final : public Engine::Component {
public:
    // Editor-set.
    Engine::Ref<Engine::Toggle> toggle;
    Engine::Ref<Engine::RectTransform> knob;
    Engine::Ref<Engine::Image> track;
    Engine::Ref<Engine::Text> stateText;
    Engine::Vec2 onPosition{35.f, 0.f};
    Engine::Vec2 offPosition{-35.f, 0.f};
    Engine::Color onColor{0.09f, 0.5f, 0.3f, 1.f};
    Engine::Color offColor{0.29f, 0.27f, 0.35f, 1.f};
    std::string onText = "ON";
    std::string offText = "OFF";
    // Where the word stands: on the side the knob has left.
    Engine::Vec2 onTextPosition{-32.f, 0.f};
    Engine::Vec2 offTextPosition{32.f, 0.f};

    void OnEnable() override;
    void LateUpdate() override;

private:
    void Show(bool isOn);
    int shown = -1;
};

} // namespace BrindleGames::Windows::PopUp
