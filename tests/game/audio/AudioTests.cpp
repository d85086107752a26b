/*
 * Tests sound, music and vibration on the booted service fixture. AudioTest builds its SoundSystem
 * and MusicSystem on first use from hand-made clips, and the tests then read the audio sources to
 * see what plays. VibrationTest puts in a haptics backend that records or counts patterns, so a
 * test can see which requests reached the device. Time passes only when a test ticks the engine or
 * sets the clock itself, so two calls in a row fall in the same frame.
 */
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/haptics/Haptics.h"
#include "game/audio/AudioableData.h"
#include "game/audio/HapticManager.h"
#include "game/audio/MusicSystem.h"
#include "game/audio/SoundComponent.h"
#include "game/audio/SoundSystem.h"
#include "game/audio/VibrationSystem.h"
#include "game/levels/TransformRecords.h"
#include "tests/game/framework/FrameworkFixture.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace {

using namespace BrindleGames::AudioSystems;
using namespace BrindleGames::AudioSystems::Sounds;
using namespace BrindleGames::AudioSystems::Musics;
using BrindleGames::Brindle;
using BrindleGames::Vibration::VibrationSystem;

// Clips are made by hand: the tests need distinct clips, not their sound.
class TestClip final : public Engine::AudioClipAsset {
public:
    // Fills the clip at 1000 samples a second, so 10 seconds are 10000 samples. That is far longer
    // than the few frames of 0.1 s a test runs, so nothing ends on its own halfway through.
    explicit TestClip(float seconds) {
        auto c = std::make_shared<Engine::AudioClip>();
        c->sampleRate = 1000;
        c->samples.assign(static_cast<size_t>(seconds * 1000.f), 0.1f);
        clip = c;
    }
};

class AudioTest : public FrameworkTest::ServiceFixture {
protected:
    void SetUp() override {
        Boot();
        engine->GetOrAddModule<Engine::AudioSystem>();
        click.type = SoundType::ButtonClick;
        click.name = "Click";
        click.clip = &clipA;
        coins.type = SoundType::CurrencyUpdate;
        coins.name = "Coins";
        coins.clip = &clipB;
        // The theme has type None and is given no name, so Play("", MusicType::None) is the call
        // that finds it. The other piece is asked for by name.
        theme.type = MusicType::None;
        theme.clip = &clipA;
        other.type = MusicType::Music1;
        other.name = "Other";
        other.clip = &clipB;
    }
    // Created on first use and kept, so a test that never calls this has no SoundSystem. The
    // object is inactive while uiSounds is filled, so the component never becomes active with an
    // empty list.
    SoundSystem& Sounds() {
        if (!sounds) {
            auto& object = engine->CreateObject("SoundSystem");
            object.SetActive(false);
            sounds = &object.AddComponent<SoundSystem>();
            sounds->uiSounds = {&click, &coins};
            object.SetActive(true);
        }
        return *sounds;
    }
    // Built like Sounds(). The list holds pointers to the fixture's pieces, so a test can still
    // change a piece's fields, such as loop, before playing it.
    MusicSystem& Musics() {
        if (!musics) {
            auto& object = engine->CreateObject("MusicSystem");
            object.SetActive(false);
            musics = &object.AddComponent<MusicSystem>();
            musics->musicList = {&theme, &other};
            object.SetActive(true);
        }
        return *musics;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->Tick(0.1f);
        }
    }
    int UiOneShots() { return Sounds().AudioSource()->PlayingOneShotCount(); }
    // Mirrors the names the tests pass to Play: empty means the theme, anything else the other
    // piece.
    const Music& GetMusic(const std::string& name) const { return name.empty() ? theme : other; }

    TestClip clipA{10.f};
    TestClip clipB{10.f};
    Sound click, coins;
    Music theme, other;
    SoundSystem* sounds = nullptr;
    MusicSystem* musics = nullptr;
};

TEST_F(AudioTest, UiSoundsAreFoundByTypeWhenNoNameIsGivenAndByNameOtherwise) {
    // No name, so the type picks the coins sound. The second call names the click and plays
    // although the type differs. The third name is unknown and must not fall back to its type:
    // that would make the count 3.
    Sounds().PlayUI(nullptr, "", SoundType::CurrencyUpdate);
    Sounds().PlayUI(nullptr, "Click", SoundType::CurrencyUpdate);
    Sounds().PlayUI(nullptr, "Nothing", SoundType::ButtonClick);
    EXPECT_EQ(UiOneShots(), 2);
    EXPECT_EQ(Sounds().AudioSource()->GetSceneObject().Name(), "SoundAudioSource");
}

TEST_F(AudioTest, WithSoundOffNothingPlaysAndSwitchingBackReplaysNothing) {
    EXPECT_TRUE(Sounds().IsSoundEnabled()) << "sound starts on";
    EXPECT_FALSE(Sounds().ChangeSoundStatus());
    Sounds().PlayUI(&click, "", SoundType::None);
    // The speaker is built inactive because a SoundComponent that starts without sounds removes
    // itself.
    auto& object = engine->CreateObject("Speaker");
    object.SetActive(false);
    auto& speaker = object.AddComponent<SoundComponent>();
    speaker.sounds = {&click};
    object.SetActive(true);
    Sounds().Play(&speaker, &click);
    // Looked at while sound is off, before anything could have stopped them.
    EXPECT_EQ(UiOneShots(), 0);
    EXPECT_FALSE(speaker.AudioSource()->IsPlaying());
    EXPECT_TRUE(Sounds().ChangeSoundStatus());
    Frames(1);
    EXPECT_EQ(UiOneShots(), 0) << "switching back replays nothing";
    EXPECT_FALSE(speaker.AudioSource()->IsPlaying());
    // The default given is false, so true can only come from the stored setting.
    EXPECT_EQ(Save().Get<bool>("Brindle.Sound.IsSoundEnabled", false), true);
    // The same calls with sound on do play: the counts above are not empty by accident.
    Sounds().PlayUI(&click, "", SoundType::None);
    Sounds().Play(&speaker, &click);
    EXPECT_EQ(UiOneShots(), 1);
    EXPECT_TRUE(speaker.AudioSource()->IsPlaying());
}

TEST_F(AudioTest, RapidPlaysOnAnIdleComponentRestartItThenLayerAOneShot) {
    // Called only to have a SoundSystem in place before the speaker plays.
    Sounds();
    auto& object = engine->CreateObject("Speaker");
    object.SetActive(false);
    auto& speaker = object.AddComponent<SoundComponent>();
    speaker.sounds = {&click, &coins};
    object.SetActive(true);
    // The first call starts the idle source itself. The second finds it playing and adds a
    // one-shot, so the first sound is not cut off. The coins clip is not the source's own, so it
    // becomes the second one-shot.
    speaker.Play(SoundType::ButtonClick);
    speaker.Play(SoundType::ButtonClick);
    EXPECT_TRUE(speaker.AudioSource()->IsPlaying());
    EXPECT_EQ(speaker.AudioSource()->PlayingOneShotCount(), 1);
    speaker.Play(SoundType::CurrencyUpdate);
    EXPECT_EQ(speaker.AudioSource()->PlayingOneShotCount(), 2) << "another clip is always a one-shot";
}

// A component's own source takes every level and 3D setting of its data; the custom curve only
// with the custom rolloff.
TEST_F(AudioTest, AComponentSetsItsSourceUpFromItsData) {
    Sounds();
    for (Engine::AudioRolloffMode mode : {Engine::AudioRolloffMode::Custom, Engine::AudioRolloffMode::Linear}) {
        AudioableData data;
        // The float settings all differ from one another, so two that were swapped on the way to
        // the source would show.
        data.priority = 40;
        data.volume = 0.6f;
        data.pitch = 1.3f;
        data.stereoPan = -0.4f;
        data.spatialBlend = 0.7f;
        data.reverbZoneMix = 0.2f;
        ThreeDSoundSettings& placement = data.threeDSoundSettings;
        placement.dopplerLevel = 0.3f;
        placement.spread = 90.f;
        placement.volumeRolloff = mode;
        placement.distanceMin = 2.f;
        placement.distanceMax = 40.f;
        placement.distanceCurve.keys = {{0.f, 1.f}, {0.5f, 0.2f}, {1.f, 0.f}};
        auto& object = engine->CreateObject("Speaker");
        object.SetActive(false);
        auto& speaker = object.AddComponent<SoundComponent>();
        speaker.sounds = {&click};
        speaker.audioableData = &data;
        object.SetActive(true);
        const Engine::AudioSource& source = *speaker.AudioSource();
        EXPECT_EQ(source.priority, 40);
        EXPECT_FLOAT_EQ(source.volume, 0.6f);
        EXPECT_FLOAT_EQ(source.pitch, 1.3f);
        EXPECT_FLOAT_EQ(source.panStereo, -0.4f);
        EXPECT_FLOAT_EQ(source.spatialBlend, 0.7f);
        EXPECT_FLOAT_EQ(source.reverbZoneMix, 0.2f);
        EXPECT_FLOAT_EQ(source.dopplerLevel, 0.3f);
        EXPECT_FLOAT_EQ(source.spread, 90.f);
        EXPECT_EQ(source.rolloffMode, mode);
        EXPECT_FLOAT_EQ(source.minDistance, 2.f);
        EXPECT_FLOAT_EQ(source.maxDistance, 40.f);
        // The data's curve has three keys. With any rolloff but the custom one the source must
        // keep its own two-key curve.
        EXPECT_EQ(source.customRolloffCurve.keys.size(), mode == Engine::AudioRolloffMode::Custom ? 3u : 2u);
        EXPECT_FALSE(source.playOnAwake);
        EXPECT_EQ(source.clip, click.Clip());
        // The speaker points at data, which lives only for this pass of the loop, so the object
        // has to be gone before the pass ends.
        engine->DestroyImmediate(object);
    }
}

TEST_F(AudioTest, AComponentWithoutSoundsRemovesItselfAndSaysSo) {
    // In place before the component is added, so the message is caught whenever it is logged.
    Engine::LogCapture log;
    auto& object = engine->CreateObject("Silent");
    // Added to an active object with an empty list, unlike the other speakers here. Only the
    // component removes itself; the object stays, and no audio source may be left on it.
    object.AddComponent<SoundComponent>();
    Frames(1);
    EXPECT_EQ(object.GetComponent<SoundComponent>(), nullptr);
    EXPECT_EQ(object.GetComponent<Engine::AudioSource>(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Log, "Silent has no sound"));
}

TEST_F(AudioTest, PlayingThePieceThatPlaysLeavesItButAPausedPieceStartsAgain) {
    Musics().Play("", MusicType::None);
    Frames(3);
    Engine::AudioSource& source = *Musics().AudioSource();
    const float position = source.Time();
    ASSERT_GT(position, 0.f);
    // No frame passes between the two readings, so the times must match exactly: any restart would
    // put the position back to 0.
    Musics().Play("", MusicType::None);
    EXPECT_EQ(source.Time(), position);
    Musics().Pause();
    Musics().Play("", MusicType::None);
    Frames(1);
    // One frame after the restart the piece is only one frame in. Had it been resumed, it would
    // stand beyond the three frames played before the pause.
    EXPECT_LT(source.Time(), position) << "a paused piece is played from the start, not resumed";
}

// Music switched off and on goes on with the piece that was playing, whatever its type, where it was.
TEST_F(AudioTest, MusicSwitchedBackOnResumesThePieceThatWasPlaying) {
    // Both pieces run on the same MusicSystem, so the second pass also changes from the theme to
    // the other piece. The theme matters because its type is None: code that took None to mean
    // "nothing was playing" would stay silent for it.
    for (const char* name : {"", "Other"}) {
        Musics().Play(name, MusicType::None);
        Frames(3);
        Engine::AudioSource& source = *Musics().AudioSource();
        const float position = source.Time();
        EXPECT_FALSE(Musics().ChangeMusicStatus());
        EXPECT_FALSE(source.IsPlaying()) << name;
        EXPECT_TRUE(Musics().ChangeMusicStatus());
        EXPECT_TRUE(source.IsPlaying()) << "silent after switching back on: '" << name << "'";
        EXPECT_EQ(source.clip, GetMusic(name).Clip());
        // The engine isn't ticked between switching off and on, so the position has to be exactly
        // the one noted before.
        EXPECT_FLOAT_EQ(source.Time(), position) << "resumed, not started again";
    }
}

// A piece asked for while music is off starts when music is switched on; a stopped one stays stopped.
TEST_F(AudioTest, MusicSwitchedOnPlaysThePieceAskedForWhileItWasOff) {
    EXPECT_FALSE(Musics().ChangeMusicStatus());
    // The request makes no sound yet but must be remembered, since switching music on is what
    // starts it.
    Musics().Play("Other", MusicType::None);
    EXPECT_FALSE(Musics().AudioSource()->IsPlaying());
    EXPECT_TRUE(Musics().ChangeMusicStatus());
    EXPECT_TRUE(Musics().AudioSource()->IsPlaying());
    EXPECT_EQ(Musics().AudioSource()->clip, other.Clip());
    // Stop also forgets the piece. Music is on here, so the two calls after it switch it off and
    // on again, and that must not bring the piece back.
    Musics().Stop();
    Musics().ChangeMusicStatus();
    Musics().ChangeMusicStatus();
    EXPECT_FALSE(Musics().AudioSource()->IsPlaying());
}

// The source loops as the piece is authored.
TEST_F(AudioTest, MusicLoopsAsThePieceIsAuthored) {
    theme.loop = false;
    other.loop = true;
    // The pieces loop differently and share one source, so the flag has to be set again with each
    // change of piece. If it were only ever switched on, the theme would inherit the loop from the
    // piece before it.
    Musics().Play("Other", MusicType::None);
    EXPECT_TRUE(Musics().AudioSource()->loop);
    Musics().Play("", MusicType::None);
    EXPECT_FALSE(Musics().AudioSource()->loop);
}

// A device without a motor that still notes every pattern sent to it, to show none is.
class UnsupportedButListening final : public Engine::HapticsBackend {
public:
    int vibrations = 0;
    bool IsSupported() const override { return false; }
    void Vibrate(Engine::HapticType, std::span<const int>) override { ++vibrations; }
};

class VibrationTest : public FrameworkTest::ServiceFixture {
protected:
    // Boots the services and installs a backend; a test must call this before anything else. With
    // supported true only recorder is set, otherwise only unsupported, so Played() may be used
    // only after Start(true).
    void Start(bool supported) {
        Boot();
        // The time is a static member and outlives each test. Left over from an earlier test, it
        // could make the rate limit drop the first haptic of this one.
        VibrationSystem::lastHapticTime = 0;
        auto& haptics = engine->GetOrAddModule<Engine::Haptics>();
        if (supported) {
            auto backend = std::make_unique<Engine::RecordingHapticsBackend>();
            // The pointer is taken before the move, because afterwards the unique_ptr is empty and
            // the haptics module owns the backend.
            recorder = backend.get();
            haptics.SetBackend(std::move(backend));
        } else {
            auto backend = std::make_unique<UnsupportedButListening>();
            unsupported = backend.get();
            haptics.SetBackend(std::move(backend));
        }
    }
    VibrationSystem& Vibration() { return *Brindle::GetSystem<VibrationSystem>(); }
    // Reduces the recorded entries to their types, in the order they were played.
    std::vector<Engine::HapticType> Played() const {
        std::vector<Engine::HapticType> out;
        for (const auto& e : recorder->Played()) {
            out.push_back(e.type);
        }
        return out;
    }
    Engine::RecordingHapticsBackend* recorder = nullptr;
    UnsupportedButListening* unsupported = nullptr;
};

TEST_F(VibrationTest, AFreshInstallStartsOffAndSwitchingOnBuzzesOnce) {
    Start(true);
    EXPECT_FALSE(Vibration().IsVibrationEnabled());
    // Vibration is still off, so neither the named trigger nor the general one may reach the
    // device.
    Vibration().TriggerHeavy();
    Vibration().TriggerHaptic(Engine::HapticType::Success);
    EXPECT_TRUE(Played().empty());
    // Returns the new state. Switching on gives one medium impact as a sample; switching off adds
    // nothing, so the list keeps a single entry.
    EXPECT_TRUE(Vibration().ChangeVibrationStatus());
    EXPECT_FALSE(Vibration().ChangeVibrationStatus());
    EXPECT_EQ(Played(), std::vector<Engine::HapticType>{Engine::HapticType::MediumImpact});
}

TEST_F(VibrationTest, AnUnsupportedDevicePlaysNothingButStillKeepsTheSetting) {
    Start(false);
    EXPECT_FALSE(Vibration().IsSupported());
    // The setting can be switched on even though the device can't vibrate, and the sample buzz
    // must be held back as well.
    EXPECT_TRUE(Vibration().ChangeVibrationStatus());
    Vibration().TriggerSuccess();
    Vibration().TriggerHeavy();
    EXPECT_EQ(unsupported->vibrations, 0) << "nothing reaches a device that cannot vibrate";
    Vibration().Save();
    // Reads with false as the default, so true shows that the setting was really written.
    EXPECT_TRUE(Save().Get<bool>("Brindle.Vibration.IsVibrationEnabled", false));
}

TEST_F(VibrationTest, TheRateLimitDropsHapticsCloserThanFiftyMilliseconds) {
    Start(true);
    Vibration().ChangeVibrationStatus();
    // Drops the buzz that came from switching on, so the counts below start at zero.
    recorder->Clear();
    // Sets the clock by hand instead of ticking, which gives exact gaps between requests.
    auto at = [&](double time) {
        engine->GetTime().time = time;
        Vibration().TriggerHaptic(Engine::HapticType::Selection);
    };
    at(1.00);
    at(1.03);
    EXPECT_EQ(recorder->Played().size(), 1u);
    // The gap is measured from the last haptic played, not from the last one asked for. 1.06 is 60
    // ms after 1.00 and passes; counted from the dropped request at 1.03 it would be only 30 ms
    // and fail.
    at(1.06);
    EXPECT_EQ(recorder->Played().size(), 2u);
    // A paused game: time stands still, so the next request is dropped.
    at(1.06);
    EXPECT_EQ(recorder->Played().size(), 2u);
}

// Each moment with its pattern; none goes through the rate limit, so the same moment twice in one
// frame buzzes twice.
TEST_F(VibrationTest, TheHapticManagerMapsGameMomentsWithoutTheLimit) {
    Start(true);
    Vibration().ChangeVibrationStatus();
    // The manager is never called directly: it has to exist before the first event is sent, and
    // the events alone must make it play.
    engine->CreateObject("HapticManager").AddComponent<BrindleGames::Vibration::HapticManager>();
    using namespace BrindleGames;
    using EventSystem::EventManager;
    namespace Design = GamePlay::DesignElements::Events;
    namespace Managers = GamePlay::Managers::Events;
    using T = Engine::HapticType;
    // The event is made inside a function because each case sends it twice and needs a new one
    // each time.
    struct Case {
        const char* moment;
        std::function<void()> send;
        T expected;
    };
    const Case cases[] = {
        {"won", [] { EventManager::Send(GameStates::GameWonEvent::Create(nullptr)); }, T::Success},
        {"failed", [] { EventManager::Send(GameStates::GameFailedEvent::Create(nullptr)); }, T::Failure},
        {"bag collected",
         [] { EventManager::Send(Design::ShoppingBagCollectedEvent::Create(nullptr, TransformData())); },
         T::LightImpact},
        {"bin knocked", [] { EventManager::Send(Design::TrashTriggeredEvent::Create(nullptr)); }, T::Warning},
        {"girl dismissed", [] { EventManager::Send(Design::GirlDismissedEvent::Create(nullptr)); },
         T::MediumImpact},
        {"guy looks back", [] { EventManager::Send(Managers::SuspectStartedEvent::Create()); }, T::Warning},
        {"guy missed her", [] { EventManager::Send(Managers::SuspectFinishedUnsuccesfullyEvent::Create()); },
         T::LightImpact},
        {"bag handed to a step girl",
         [] { EventManager::Send(Design::StepGirlDummyShoppingBagThrownEvent::Create(nullptr)); },
         T::MediumImpact},
    };
    for (const Case& c : cases) {
        // Also removes the buzz from switching vibration on before the first case.
        recorder->Clear();
        c.send();
        c.send();
        // Both sends happen at the same engine time, so a manager that used the rate-limited
        // TriggerHaptic would leave only one entry here.
        EXPECT_EQ(Played(), (std::vector<T>{c.expected, c.expected})) << c.moment;
    }
}

} // namespace
