// The settings pop-up: switches for vibration, sound and music, read from their services when it
// is built, and the privacy-policy button.
#pragma once

#include "game/ui/popups/BasePopUp.h"

namespace Engine {
class Button;
class Toggle;
} // namespace Engine

namespace BrindleGames::Windows::PopUp {

class SettingsPopUp final : public BasePopUp {
public:
    // Editor-set.
    Engine::Ref<Engine::Toggle> vibrationToggle;
    Engine::Ref<Engine::Toggle> soundToggle;
    Engine::Ref<Engine::Toggle> musicToggle;
    Engine::Ref<Engine::Button> privacyPolicyButton;

    // Each flips its service's setting, whatever the switch now shows.
    void ChangeVibrationStatus();
    void ChangeSoundStatus();
    void ChangeMusicStatus();

protected:
    void Initialize() override;
    Engine::Task AppearProgress() override;
};

} // namespace BrindleGames::Windows::PopUp
