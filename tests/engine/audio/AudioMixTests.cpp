/*
 * Checks the gain, pan and pitch that reach the audio device, and the rolloff and mixer
 * calculations behind them. Plain gain is a product of volume, mixer chain, one-shot scale and
 * master volume, with mute forcing it to zero. Spatial tests place a source ten units to the right
 * of a listener, play it for one short tick and read back the voice settings. Expected values are
 * simple fractions that can be worked out by hand.
 */
#include "AudioTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioRolloff.h"

namespace {

using AudioTests::AudioTest;
using AudioTests::MakeClip;
using Engine::AudioMixerGroup;
using Engine::AudioRolloffMode;

// One row of the gain table. The expected value is the product of the gains; for example 0.75 *
// 0.5 * 0.5 = 0.1875, and 0.5 * 0.5 * 0.8 = 0.2.
struct GainCase {
    float volume;
    bool mute;
    float groupGain;
    float parentGain;
    float volumeScale;
    float master;
    float expected;
};

class GainProduct : public AudioTest, public ::testing::WithParamInterface<GainCase> {};

TEST_P(GainProduct, VolumeMuteMixerChainScaleAndMasterMultiply) {
    const GainCase c = GetParam();
    auto master = std::make_shared<AudioMixerGroup>("Master", c.parentGain);
    // The sound group is a child of the master group, so both gains apply. The master group is
    // separate from the system's masterVolume, which is one more factor.
    auto sound = std::make_shared<AudioMixerGroup>("Sound", c.groupGain, master);
    auto& source = MakeSource();
    source.volume = c.volume;
    source.mute = c.mute;
    source.outputAudioMixerGroup = sound;
    system->masterVolume = c.master;
    // Everything is set before this call because no tick follows: the gain checked is the one
    // handed to the device when the sound starts.
    source.PlayOneShot(MakeClip("Click", 1.f), c.volumeScale);
    ASSERT_EQ(device->Played().size(), 1u);
    EXPECT_NEAR(device->Played()[0].settings.gain, c.expected, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Cases, GainProduct,
                         ::testing::Values(GainCase{1.f, false, 1.f, 1.f, 1.f, 1.f, 1.f},
                                           GainCase{0.75f, false, 0.5f, 0.5f, 1.f, 1.f, 0.1875f},
                                           GainCase{0.5f, false, 1.f, 1.f, 0.5f, 0.8f, 0.2f},
                                           GainCase{1.f, true, 1.f, 1.f, 1.f, 1.f, 0.f},
                                           GainCase{1.f, false, 0.f, 1.f, 1.f, 1.f, 0.f},
                                           GainCase{2.f, false, 1.f, 1.f, 1.f, 1.f,
                                                    1.f})); // volume caps at 1

TEST(AudioMixerGroup, MuteSilencesTheGroupAndItsChildrenAndLoopsAreRefused) {
    auto master = std::make_shared<AudioMixerGroup>("Master");
    auto music = std::make_shared<AudioMixerGroup>("Music", 0.5f, master);
    EXPECT_FLOAT_EQ(music->EffectiveGain(), 0.5f);
    master->mute = true;
    // Only the parent is muted, so a gain of 0 on the child shows that mute passes down the chain.
    EXPECT_FLOAT_EQ(music->EffectiveGain(), 0.f);
    // Music already has master as its parent, so the reverse link would close a loop. It is
    // refused by returning false and master is left without a parent.
    EXPECT_FALSE(master->SetParent(music));
    EXPECT_EQ(master->Parent(), nullptr);
    master->SetVolumeDecibels(-20.f);
    master->mute = false;
    // Decibels become a linear gain as 10^(dB / 20), so -20 gives 0.1. The volume was set while
    // muted and appears once the mute is lifted.
    EXPECT_NEAR(master->EffectiveGain(), 0.1f, 1e-6f);
}

TEST_F(AudioTest, MutedSourceKeepsItsPlace) {
    auto& source = MakeSource();
    source.clip = MakeClip("Music", 2.f);
    source.mute = true;
    source.Play();
    // A muted voice must go on advancing, so that lifting the mute later does not bring the clip
    // in late.
    engine.Tick(0.5f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.5f, 1e-5f);
}

struct RolloffCase {
    AudioRolloffMode mode;
    float distance;
    float expected;
};

class Rolloff : public ::testing::TestWithParam<RolloffCase> {};

TEST_P(Rolloff, AttenuationAtMinAndMaxDistance) {
    const RolloffCase c = GetParam();
    Engine::RolloffCurve curve; // the default straight fall
    // The minimum distance is 2 and the maximum 20 in each case, with the source at the distance
    // given by the row.
    EXPECT_NEAR(Engine::RolloffAttenuation(c.mode, 2.f, 20.f, curve, c.distance), c.expected, 1e-6f);
}

// Logarithmic falls as min / distance, so 2 / 4 = 0.5, and keeps its value at the maximum, 2 / 20
// = 0.1, beyond it. Linear runs from 1 at the minimum to 0 at the maximum: (20 - 11) / (20 - 2) =
// 0.5. Custom reads the curve at distance / max, so the default curve gives 1 - 2 / 20 = 0.9 even
// at the minimum distance.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rolloff,
    ::testing::Values(
        RolloffCase{AudioRolloffMode::Logarithmic, 0.f, 1.f},
        RolloffCase{AudioRolloffMode::Logarithmic, 2.f, 1.f},
        RolloffCase{AudioRolloffMode::Logarithmic, 4.f, 0.5f},
        RolloffCase{AudioRolloffMode::Logarithmic, 20.f, 0.1f},
        RolloffCase{AudioRolloffMode::Logarithmic, 200.f, 0.1f}, // held beyond max
        RolloffCase{AudioRolloffMode::Linear, 1.f, 1.f}, RolloffCase{AudioRolloffMode::Linear, 2.f, 1.f},
        RolloffCase{AudioRolloffMode::Linear, 11.f, 0.5f}, RolloffCase{AudioRolloffMode::Linear, 20.f, 0.f},
        RolloffCase{AudioRolloffMode::Linear, 30.f, 0.f}, RolloffCase{AudioRolloffMode::Custom, 0.f, 1.f},
        RolloffCase{AudioRolloffMode::Custom, 2.f, 0.9f}, RolloffCase{AudioRolloffMode::Custom, 10.f, 0.5f},
        RolloffCase{AudioRolloffMode::Custom, 20.f, 0.f}, RolloffCase{AudioRolloffMode::Custom, 40.f, 0.f}));

TEST(RolloffCurve, AuthoredKeysAreFollowedAndHeldAtTheEnds) {
    Engine::RolloffCurve curve;
    curve.keys = {{0.2f, 1.f}, {0.5f, 0.4f}, {1.f, 0.1f}};
    EXPECT_FLOAT_EQ(curve.Evaluate(0.f), 1.f);
    // Halfway between two keys gives the mean of their values: 0.35 lies between 0.2 and 0.5, so
    // (1 + 0.4) / 2 = 0.7. Likewise 0.75 gives (0.4 + 0.1) / 2 = 0.25.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.35f), 0.7f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.75f), 0.25f);
    EXPECT_FLOAT_EQ(curve.Evaluate(3.f), 0.1f);
    // Distance 5 of a maximum of 10 is 0.5 on the curve, which hits the middle key exactly.
    EXPECT_FLOAT_EQ(Engine::RolloffAttenuation(AudioRolloffMode::Custom, 1.f, 10.f, curve, 5.f), 0.4f);
}

class SpatialTest : public AudioTest {
protected:
    SpatialTest() {
        auto& ears = engine.CreateObject("Camera");
        ears.AddComponent<Engine::AudioListener>();
        source = &MakeSource();
        source->clip = MakeClip("Hum", 10.f);
        source->rolloffMode = AudioRolloffMode::Linear;
        // With a linear fall from 0 to 20, the distance of 10 used below gives an attenuation of
        // 0.5.
        source->minDistance = 0.f;
        source->maxDistance = 20.f;
        source->GetTransform().SetPosition({10.f, 0.f, 0.f}); // to the listener's right
    }
    // Starts the source and returns the settings of the newest voice. Using the play count as the
    // id relies on the device numbering voices from 1 in the order they start. Tests set their
    // source fields before calling it.
    const Engine::VoiceSettings& Heard() {
        source->Play();
        engine.Tick(0.01f);
        return device->Find(static_cast<Engine::VoiceId>(device->PlayCount()))->settings;
    }
    Engine::AudioSource* source = nullptr;
};

TEST_F(SpatialTest, FullyThreeDSoundFadesWithDistanceAndPansByDirection) {
    source->spatialBlend = 1.f;
    const auto& v = Heard();
    EXPECT_NEAR(v.gain, 0.5f, 1e-5f);
    EXPECT_NEAR(v.pan, 1.f, 1e-5f);
    EXPECT_NEAR(v.pitch, 1.f, 1e-5f) << "nothing moves, so no doppler";
}

TEST_F(SpatialTest, TwoDSoundIgnoresDistanceAndUsesStereoPan) {
    source->spatialBlend = 0.f;
    source->panStereo = -0.5f;
    const auto& v = Heard();
    EXPECT_NEAR(v.gain, 1.f, 1e-5f);
    EXPECT_NEAR(v.pan, -0.5f, 1e-5f);
}

TEST_F(SpatialTest, HalfBlendMixesTheTwo) {
    source->spatialBlend = 0.5f;
    const auto& v = Heard();
    // Halfway between the flat gain of 1 and the attenuated 0.5 is 0.75; the pan lies halfway
    // between the centre and fully right.
    EXPECT_NEAR(v.gain, 0.75f, 1e-5f);
    EXPECT_NEAR(v.pan, 0.5f, 1e-5f);
}

TEST_F(SpatialTest, SpreadNarrowsThePan) {
    source->spatialBlend = 1.f;
    source->spread = 180.f;
    // The same source pans fully right in the first spatial test; a spread of 180 brings it back
    // to the centre.
    EXPECT_NEAR(Heard().pan, 0.f, 1e-5f);
}

TEST_F(SpatialTest, ListenerOrientationDecidesLeftAndRight) {
    source->spatialBlend = 1.f;
    // Half a turn about the vertical axis puts the unmoved source on the listener's left, so pan
    // has to be worked out in the listener's space.
    engine.Find("Camera")->GetTransform().SetEulerAngles({0.f, 180.f, 0.f});
    EXPECT_NEAR(Heard().pan, -1.f, 1e-5f);
}

TEST_F(SpatialTest, ApproachingSourceSoundsHigherAndDopplerLevelZeroTurnsItOff) {
    source->spatialBlend = 1.f;
    source->Play();
    // This tick gives the source an earlier position to be measured from. The next one sees 5
    // units covered in 0.1 seconds, and the pitch becomes 343 / 293, about 1.17.
    engine.Tick(0.1f);
    source->GetTransform().SetPosition({5.f, 0.f, 0.f}); // 50 m/s towards the listener
    engine.Tick(0.1f);
    const auto* voice = device->Find(1);
    ASSERT_NE(voice, nullptr);
    EXPECT_NEAR(voice->settings.pitch, 343.f / (343.f - 50.f), 1e-3f);

    source->dopplerLevel = 0.f;
    // The source moves at the same speed again, so a pitch of 1 comes from the level being zero
    // and not from standing still.
    source->GetTransform().SetPosition({0.f, 0.f, 0.f});
    engine.Tick(0.1f);
    EXPECT_FLOAT_EQ(device->Find(1)->settings.pitch, 1.f);
}

} // namespace
