#include "game/ui/popups/SettingsPopUp.h"

#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/audio/MusicSystem.h"
#include "game/audio/SoundSystem.h"
#include "game/audio/VibrationSystem.h"
#include "game/framework/Brindle.h"
#include "game/framework/TimeScaleSystem.h"
#include "game/ui/FlowLink.h"

#include <string>

namespace BrindleGames::Windows::PopUp {

namespace {
std::string Flag(bool value) {
    return value ? "True" : "False";
}

// The switch starts from the setting before it gets a listener, so building the pop-up changes nothing.
template <class F> void Bind(Engine::Toggle* toggle, bool isOn, SettingsPopUp& popUp, F change) {
    if (!toggle) {
        return;
    }
    // Sets the look without raising onValueChanged, which would otherwise flip the service's
    // setting if a listener were present.
    toggle->SetIsOnWithoutNotify(isOn);
    Engine::Ref<SettingsPopUp> self(&popUp);
    toggle->onValueChanged.AddListener([self, change](bool) {
        if (SettingsPopUp* p = self.Get()) {
            (p->*change)();
        }
    });
}
} // namespace

void SettingsPopUp::Initialize() {
    BasePopUp::Initialize();
    if (Engine::RectTransform* contents = ContentsRectTransform()) {
        // The starting size for AppearProgress, which grows the contents from 0 to 1.
        contents->GetTransform().SetLocalScale(Engine::Vec3(0.f));
    }
    auto* vibration = Brindle::GetSystem<Vibration::VibrationSystem>();
    auto* sound = Brindle::GetSystem<AudioSystems::Sounds::SoundSystem>();
    auto* music = Brindle::GetSystem<AudioSystems::Musics::MusicSystem>();
    // A missing system gives false, so its switch starts in the off state.
    Bind(vibrationToggle.Get(), vibration && vibration->IsVibrationEnabled(), *this,
         &SettingsPopUp::ChangeVibrationStatus);
    Bind(soundToggle.Get(), sound && sound->IsSoundEnabled(), *this, &SettingsPopUp::ChangeSoundStatus);
    Bind(musicToggle.Get(), music && music->IsMusicEnabled(), *this, &SettingsPopUp::ChangeMusicStatus);
    if (Engine::Button* privacy = privacyPolicyButton.Get()) {
        // What the privacy policy opens is not decided yet; the button answers with its click sound only.
        privacy->onClick.AddListener([] {});
    }
    if (Engine::Button* close = closeButton.Get()) {
        Engine::Ref<SettingsPopUp> self(this);
        close->onClick.AddListener([self] {
            if (SettingsPopUp* p = self.Get()) {
                p->OnBackgroundTap();
            }
        });
    }
}

void SettingsPopUp::OnPreAppear() {
    BasePopUp::OnPreAppear();
    PausePlay();
}

void SettingsPopUp::OnDisappearingComplete() {
    // The clock is restored before the base class starts the task that destroys this pop-up.
    ResumePlay();
    BasePopUp::OnDisappearingComplete();
}

void SettingsPopUp::OnDestroy() {
    // Covers a pop-up destroyed before it finished disappearing, which would leave the game
    // stopped. After a normal close pausedPlay is already false and this does nothing.
    ResumePlay();
    BasePopUp::OnDestroy();
}

// A stopped clock stands the whole level still (his suspicion included) without leaving the
// playing state, whose end would stop the level for good. The stop is a request to the time-scale
// system, so that a slow-down standing meanwhile (the turn tutorial) neither undoes it nor is
// undone by it.
void SettingsPopUp::PausePlay() {
    if (!pausesPlay || pausedPlay || !FlowLink::IsGamePlaying()) {
        return;
    }
    auto* timeScale = Brindle::GetSystem<TimeScale::TimeScaleSystem>();
    pauseRequest = timeScale ? timeScale->Request(0.f) : 0;
    pausedPlay = true;
}

void SettingsPopUp::ResumePlay() {
    if (!pausedPlay) {
        return;
    }
    pausedPlay = false;
    TimeScale::ReleaseTimeScale(pauseRequest);
}

void SettingsPopUp::ChangeVibrationStatus() {
    auto* vibration = Brindle::GetSystem<Vibration::VibrationSystem>();
    if (!vibration) {
        return;
    }
    // Logs the value returned by the change call, not the position of the switch.
    Engine::Debug::Log("Vibraiton status changed to: " + Flag(vibration->ChangeVibrationStatus()));
}

void SettingsPopUp::ChangeSoundStatus() {
    auto* sound = Brindle::GetSystem<AudioSystems::Sounds::SoundSystem>();
    if (!sound) {
        return;
    }
    Engine::Debug::Log("Music sound status changed to: " + Flag(sound->ChangeSoundStatus()));
}

void SettingsPopUp::ChangeMusicStatus() {
    auto* music = Brindle::GetSystem<AudioSystems::Musics::MusicSystem>();
    if (!music) {
        return;
    }
    Engine::Debug::Log("Music sound status changed to: " + Flag(music->ChangeMusicStatus()));
}

Engine::Task SettingsPopUp::AppearProgress() {
    Engine::RectTransform* contents = ContentsRectTransform();
    if (!contents) {
        // With no contents to animate, the task still waits one frame before finishing.
        co_await Engine::NextFrame();
        co_return;
    }
    // Unscaled time is needed because PausePlay may have set the time scale to 0, where a scaled
    // tween would never advance. OutBack overshoots full size slightly before settling at 1, all
    // within 0.3 seconds.
    Engine::Tween grow = Engine::TweenEngine::Get()
                             .LocalScale(contents->GetTransform(), 1.f, 0.3f)
                             .SetEase(Engine::Ease::OutBack)
                             .SetUnscaledTime();
    co_await grow.Completion();
}

} // namespace BrindleGames::Windows::PopUp
