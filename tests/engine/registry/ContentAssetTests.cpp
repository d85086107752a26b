/*
 * Loads animator controller, audio clip and mixer group assets through a content library, then
 * checks the objects they build and the errors they report. The tests of working content read
 * assets by key from the fixture folder; the failing ones parse JSON text written in the test.
 * Either way a null asset means failure, and the reason is in the fixture's error list. Each test
 * gets a new fixture, with its own library and error list.
 */
#include "RegistryTestSupport.h"

#include "engine/registry/AnimatorControllerAsset.h"
#include "engine/registry/AudioClipAsset.h"
#include "engine/registry/AudioMixerGroupAsset.h"

#include <cmath>

namespace RegistryTest {
namespace {

class ContentAssets : public RegistryFixture {};

TEST_F(ContentAssets, AnAnimatorControllerLoadsFromItsFile) {
    const auto* a = library.LoadAsset<AnimatorControllerAsset>("anim/Shopper", errors);
    ASSERT_TRUE(a) << errors.ToString();
    ASSERT_TRUE(a->controller);
    EXPECT_EQ(a->controller->name, "Shopper");
    ASSERT_EQ(a->controller->states.size(), 3u);
    // The state is picked by its position in the fixture, but its exit is compared with what
    // FindState returns, so the check holds wherever Idle stands in the list.
    EXPECT_EQ(a->controller->states[2].exitState, a->controller->FindState("Idle"));
    EXPECT_EQ(a->controller->defaultState, a->controller->FindState("Idle"));
}

TEST_F(ContentAssets, ASynthClipIsReadyWhenItsAssetLoadsAndMadeOnFirstUse) {
    const auto* a = library.LoadAsset<AudioClipAsset>("audio/Beep", errors);
    ASSERT_TRUE(a) << errors.ToString();
    ASSERT_TRUE(a->clip);
    EXPECT_EQ(a->clip->name, "audio/Beep") << "an unnamed sound is named after its key";
    EXPECT_EQ(a->clip->sampleRate, 8000);
    // 800 frames at 8000 per second are a tenth of a second of sound.
    EXPECT_EQ(a->clip->FrameCount(), 800);
    EXPECT_EQ(a->description.waveform, SynthWaveform::Square);
    EXPECT_FLOAT_EQ(a->description.endFrequency, 990.f);
    // Has to stay ahead of the loop below, because asking for Samples() counts as the first use.
    EXPECT_FALSE(a->clip->IsRendered()) << "loading content makes no samples";
    // The peak is the largest absolute sample: above zero it rules out silence, and the 1e-6 on
    // the upper bound leaves room for float rounding.
    float peak = 0.f;
    for (float s : a->clip->Samples()) {
        peak = std::max(peak, std::fabs(s));
    }
    EXPECT_GT(peak, 0.f);
    EXPECT_LE(peak, 0.4f + 1e-6f);
}

TEST_F(ContentAssets, ProblemsInsideAssetsAreContentErrors) {
    // One asset text, the path its error must carry and a part of the message. The message is
    // searched for as a substring, so the detail that follows "bad animator controller: " is left
    // open.
    struct Case {
        const char* json;
        const char* path;
        const char* message;
    } cases[] = {
        {R"({"type": "AnimatorControllerAsset", "fields": {"controller": {"states": [
            {"name": "Hand", "trigger": "Hand", "loop": false, "exit": "Nowhere"}]}}})",
         "/fields/controller", "bad animator controller: "},
        {R"({"type": "AnimatorControllerAsset", "fields": {"controller": []}})", "/fields/controller",
         "bad animator controller: "},
        {R"({"type": "AnimatorControllerAsset", "fields": {}})", "/fields",
         "missing required field 'controller' (animator controller)"},
        {R"({"type": "AudioClipAsset", "fields": {"synth": {"waveform": "kazoo"}}})", "/fields/synth",
         "bad sound: synth waveform"},
        {R"({"type": "AudioClipAsset", "fields": {"synth": {"waveform": "sine", "volume": 3}}})", "/fields/synth",
         "bad sound: synth volume"},
        {R"({"type": "AudioClipAsset", "fields": {}})", "/fields", "missing required field 'synth'"},
        {R"({"type": "AudioMixerGroupAsset", "fields": {"parent": "anim/Shopper"}})", "/fields/parent",
         "expected a AudioMixerGroupAsset"},
        {R"({"type": "AudioMixer", "fields": {}})", "/type", "unknown asset type 'AudioMixer'"},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The error list belongs to the fixture and keeps growing, so without this the second case
        // would count the first one's error too.
        errors.Clear();
        // A key of its own for each case, bad/Asset0, bad/Asset1 and so on, which also ties the
        // reported file name to that case.
        std::string key = "bad/Asset" + std::to_string(i++);
        EXPECT_FALSE(AssetFromText(key, c.json));
        // Exactly one error: a follow-on error for the same fault fails too. It is an assert
        // because errors[0] is read next.
        ASSERT_EQ(errors.Count(), 1) << errors.ToString();
        EXPECT_EQ(errors[0].file, "assets/" + key + ".json");
        EXPECT_EQ(errors[0].path, c.path);
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
    }
}

TEST_F(ContentAssets, MixerGroupsChainThroughTheirParents) {
    const auto* sound = library.LoadAsset<AudioMixerGroupAsset>("audio/Sound", errors);
    const auto* master = library.LoadAsset<AudioMixerGroupAsset>("audio/Master", errors);
    ASSERT_TRUE(sound && master) << errors.ToString();
    EXPECT_EQ(sound->Group()->Name(), "Effects");
    EXPECT_EQ(master->Group()->Name(), "Master") << "an unnamed group is named after its key";
    EXPECT_EQ(sound->Group()->Parent(), master->Group());
    EXPECT_FLOAT_EQ(sound->Group()->EffectiveGain(), 0.4f);
    // The mute is set on the parent after the child's gain was read as 0.4, so the child must take
    // its gain from the live chain and not from a kept value.
    master->Group()->mute = true;
    EXPECT_FLOAT_EQ(sound->Group()->EffectiveGain(), 0.f) << "every user shares the one group";
}

TEST_F(ContentAssets, AMixerGroupThatIsItsOwnAncestorIsRefusedWhenUsed) {
    // The asset names itself as parent, the shortest possible loop. Loading accepts it without
    // following the chain; only Group() does that, and it reports the loop by throwing.
    const auto* a = dynamic_cast<const AudioMixerGroupAsset*>(
        AssetFromText("loop/A", R"({"type": "AudioMixerGroupAsset", "fields": {"parent": "loop/A"}})"));
    ASSERT_TRUE(a) << errors.ToString();
    EXPECT_THROW(a->Group(), std::invalid_argument);
}

} // namespace
} // namespace RegistryTest
