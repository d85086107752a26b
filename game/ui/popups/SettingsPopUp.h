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
    // Editor-set: closes the pop-up like a tap on the backdrop.
    Engine::Ref<Engine::Button> closeButton;
    // Editor-set: while the pop-up is open during play, the game stands still.
    bool pausesPlay = true;

    bool IsPausingPlay() const { return pausedPlay; }

    // Each flips its service's setting, whatever the switch now shows.
    void ChangeVibrationStatus();
    void ChangeSoundStatus();
    void ChangeMusicStatus();

protected:
    void Initialize() override;
    Engine::Task AppearProgress() override;
    void OnPreAppear() override;
    void OnDisappearingComplete() override;
    void OnDestroy() override;

private:
    void PausePlay();
    void ResumePlay();

    bool pausedPlay = false;
    // The time-scale request that stops play while the pop-up is open; 0 when none stands.
    int pauseRequest = 0;
};

} // namespace BrindleGames::Windows::PopUp
