/*
 * Exercises sound synthesis from both ends: descriptions, built in code or parsed from JSON, are
 * turned into clips and the samples are measured. Waveform content is judged by properties such as
 * peak, end levels and zero crossings, not by stored reference audio, so the expected numbers
 * follow from frequency, duration and sample rate. Clips made at once serve as the reference for
 * clips made on first use, which must match them sample for sample. The parser is checked for its
 * defaults and for errors that name the offending key. Every test builds its own description, so
 * no state passes between them.
 */
#include "engine/audio/AudioSynth.h"
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>

namespace {

using Engine::SynthDescription;
using Engine::SynthWaveform;

// Largest absolute sample, so a negative swing counts as much as a positive one. An empty clip
// gives 0.
float Peak(const Engine::AudioClip& clip) {
    float peak = 0.f;
    for (float s : clip.samples) {
        peak = std::max(peak, std::fabs(s));
    }
    return peak;
}

// One tone to synthesize. Equal start and end frequencies mean a steady pitch, different ones a
// sweep.
struct SynthCase {
    SynthWaveform waveform;
    float frequency;
    float endFrequency;
    float duration;
    float volume;
};

class Synthesis : public ::testing::TestWithParam<SynthCase> {};

// Checks what must hold for each waveform: name, length, loudness bounds and quiet ends. The
// envelope keeps its default, so the bounds on the first and last samples test that default as
// well.
TEST_P(Synthesis, RequestedDurationWithinTheVolumeAndQuietAtTheEnds) {
    const SynthCase c = GetParam();
    SynthDescription d;
    d.name = "Tone";
    d.waveform = c.waveform;
    d.frequency = c.frequency;
    d.endFrequency = c.endFrequency;
    d.duration = c.duration;
    d.volume = c.volume;
    d.sampleRate = 22050;
    const Engine::AudioClip clip = Engine::SynthesizeClip(d);
    EXPECT_EQ(clip.name, "Tone");
    EXPECT_EQ(clip.channels, 1);
    // A length that falls on half a frame rounds away from zero: 0.25 s at 22050 Hz is 5512.5, so
    // 5513 frames are expected.
    EXPECT_EQ(clip.FrameCount(), static_cast<int>(std::lround(c.duration * 22050.f)));
    // Rounding to whole frames moves the length by at most half a frame, so one frame of tolerance
    // is enough.
    EXPECT_NEAR(clip.Length(), c.duration, 1.f / 22050.f);
    const float peak = Peak(clip);
    EXPECT_LE(peak, c.volume + 1e-6f) << "no sample beyond the requested volume, so never past [-1, 1]";
    // The floor is a share of the requested volume, because the envelope and the waveform may keep
    // the peak below it: for volume 0.6 the peak must lie above 0.18 and at most at 0.6.
    EXPECT_GT(peak, c.volume * 0.3f) << "and it is audible";
    EXPECT_LT(std::fabs(clip.samples.front()), 0.05f) << "the attack starts from silence";
    EXPECT_LT(std::fabs(clip.samples.back()), 0.05f) << "the release ends in silence";
}

INSTANTIATE_TEST_SUITE_P(Cases, Synthesis,
                         ::testing::Values(SynthCase{SynthWaveform::Sine, 660.f, 660.f, 0.12f, 0.6f},
                                           SynthCase{SynthWaveform::Triangle, 440.f, 880.f, 0.3f, 1.f},
                                           SynthCase{SynthWaveform::Square, 220.f, 110.f, 0.2f, 1.f},
                                           SynthCase{SynthWaveform::Square, 9000.f, 9000.f, 0.05f, 1.f},
                                           SynthCase{SynthWaveform::Noise, 3000.f, 3000.f, 0.25f, 0.8f},
                                           // an envelope longer than the sound is shortened to fit
                                           SynthCase{SynthWaveform::Sine, 500.f, 500.f, 0.02f, 0.9f}));

// Two separate calls with the same seed must give bit-identical samples, so the noise may not draw
// on state that outlives a call. The second half guards against a seed that is ignored.
TEST(Synthesis, NoiseIsRepeatableForASeed) {
    SynthDescription d;
    d.waveform = SynthWaveform::Noise;
    d.seed = 7;
    EXPECT_EQ(Engine::SynthesizeClip(d).samples, Engine::SynthesizeClip(d).samples);
    SynthDescription other = d;
    other.seed = 8;
    EXPECT_NE(Engine::SynthesizeClip(d).samples, Engine::SynthesizeClip(other).samples);
}

// The text leaves out endFrequency on purpose. The parser must then copy the frequency, so that a
// plain tone does not slide towards some fixed default.
TEST(ParseSynthDescription, ReadsEveryKeyAndDefaultsTheSweepToNone) {
    SynthDescription d;
    std::string error;
    ASSERT_TRUE(Engine::ParseSynthDescription(nlohmann::json::parse(R"({
        "name": "Coin", "waveform": "triangle", "frequency": 880, "duration": 0.15, "volume": 0.4,
        "envelope": { "attack": 0.01, "decay": 0.02, "sustain": 0.3, "release": 0.05 },
        "sampleRate": 22050, "seed": 9 })"),
                                              d, error))
        << error;
    EXPECT_EQ(d.name, "Coin");
    EXPECT_EQ(d.waveform, SynthWaveform::Triangle);
    EXPECT_FLOAT_EQ(d.frequency, 880.f);
    // Follows the 880 given as frequency, since the JSON has no end frequency of its own.
    EXPECT_FLOAT_EQ(d.endFrequency, 880.f);
    EXPECT_FLOAT_EQ(d.duration, 0.15f);
    EXPECT_FLOAT_EQ(d.envelope.sustain, 0.3f);
    EXPECT_EQ(d.sampleRate, 22050);
    EXPECT_EQ(d.seed, 9u);
}

// A description the parser must refuse, with a piece of the message it must give. A fragment
// leaves the rest of the wording free to change.
struct BadSynth {
    const char* json;
    const char* fragment;
};

class ParseSynthErrors : public ::testing::TestWithParam<BadSynth> {};

// Parses into a description that already holds a value. None of the cases supplies a name, so a
// parser that resets or overwrites its output before it has checked everything would lose
// "untouched".
TEST_P(ParseSynthErrors, NameTheKeyAndLeaveTheOutputAlone) {
    SynthDescription d;
    d.name = "untouched";
    std::string error;
    // The JSON library throws on malformed text before the synth parser is reached, so each case
    // must be well-formed JSON with wrong content.
    EXPECT_FALSE(Engine::ParseSynthDescription(nlohmann::json::parse(GetParam().json), d, error));
    EXPECT_NE(error.find(GetParam().fragment), std::string::npos) << error;
    EXPECT_EQ(d.name, "untouched");
}

// Apart from the cases about the waveform or the top-level type, each case gives a valid waveform,
// so that the error reported is about the key under test. In the notes case with frequency -1 the
// first note is valid, which proves that the index in the message is that of the failing note.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseSynthErrors,
    ::testing::Values(
        BadSynth{R"(42)", "expected an object"}, BadSynth{R"({})", "synth waveform: expected one of"},
        BadSynth{R"({"waveform":"saw"})", "got \"saw\""},
        BadSynth{R"({"waveform":"sine","frequency":0})", "synth frequency: expected a number in (0, 20000]"},
        BadSynth{R"({"waveform":"sine","frequency":"high"})", "synth frequency"},
        BadSynth{R"({"waveform":"sine","duration":-1})", "synth duration"},
        BadSynth{R"({"waveform":"sine","duration":60})", "synth duration"},
        BadSynth{R"({"waveform":"sine","volume":1.5})", "synth volume: expected a number in [0, 1], got 1.5"},
        BadSynth{R"({"waveform":"sine","envelope":[1,2]})", "synth envelope: expected an object"},
        BadSynth{R"({"waveform":"sine","envelope":{"sustain":2}})", "synth envelope.sustain"},
        BadSynth{R"({"waveform":"sine","envelope":{"hold":0.1}})", "synth envelope.hold: unknown key"},
        BadSynth{R"({"waveform":"sine","sampleRate":44100.5})", "synth sampleRate"},
        BadSynth{R"({"waveform":"sine","seed":-3})", "synth seed"},
        BadSynth{R"({"waveform":"sine","pitch":2})", "synth pitch: unknown key"},
        BadSynth{R"({"waveform":"sine","notes":[]})", "synth notes: expected a list of 1 to"},
        BadSynth{R"({"waveform":"sine","notes":[{"frequency":440}]})",
                 "synth notes[0]: expected an object with frequency and duration"},
        BadSynth{
            R"({"waveform":"sine","notes":[{"frequency":440,"duration":0.1},{"frequency":-1,"duration":1}]})",
            "synth notes[1].frequency"},
        BadSynth{R"({"waveform":"sine","notes":[{"frequency":440,"duration":0.1,"pan":1}]})",
                 "synth notes[0].pan: unknown key"}));

// A tune is its notes one after another: the lengths add up, a rest is silent, and each note has
// its own pitch (counted by the zero crossings of a sine).
TEST(AudioSynth, NotesFollowOneAnotherEachAtItsPitchAndARestIsSilent) {
    SynthDescription d;
    std::string error;
    // Zero attack, decay and release with full sustain keep each note at a constant level, so no
    // crossing near a note's edge is lost in a fade. At 8000 Hz the notes take exactly 4000, 2000
    // and 4000 frames.
    ASSERT_TRUE(Engine::ParseSynthDescription(nlohmann::json::parse(R"({"waveform": "sine", "volume": 0.5,
        "sampleRate": 8000, "envelope": {"attack": 0, "decay": 0, "sustain": 1, "release": 0},
        "notes": [{"frequency": 200, "duration": 0.5}, {"frequency": 400, "duration": 0.25, "volume": 0},
                  {"frequency": 400, "duration": 0.5}]})"),
                                              d, error))
        << error;
    ASSERT_EQ(d.notes.size(), 3u);
    const Engine::AudioClip clip = Engine::SynthesizeClip(d);
    // 0.5 + 0.25 + 0.5 s is 1.25 s, which is 10000 frames at 8000 Hz.
    ASSERT_EQ(clip.FrameCount(), 8000 * 5 / 4);
    // Counts sign changes between neighbours inside [from, to). Starting at from + 1 keeps the
    // pair that straddles the start out, and a sample of exactly 0 counts as positive.
    auto crossings = [&](int from, int to) {
        int n = 0;
        for (int i = from + 1; i < to; ++i) {
            n += (clip.samples[static_cast<size_t>(i - 1)] < 0.f) !=
                 (clip.samples[static_cast<size_t>(i)] < 0.f);
        }
        return n;
    };
    // A sine crosses zero twice per cycle: 200 Hz for 0.5 s is 100 cycles, so 200 crossings. The
    // tolerance covers crossings lost or gained at the borders.
    EXPECT_NEAR(crossings(0, 4000), 200, 3);
    float rest = 0.f;
    for (int i = 4000; i < 6000; ++i) {
        rest = std::max(rest, std::abs(clip.samples[static_cast<size_t>(i)]));
    }
    // Volume 0 must give exact zeros, not merely small values.
    EXPECT_EQ(rest, 0.f);
    // The second sounding note starts after the rest, at frame 6000: 400 Hz for 0.5 s gives 400
    // crossings.
    EXPECT_NEAR(crossings(6000, 10000), 400, 3);
}

// The scales differ by direction: reading divides by 32768, so 16384 becomes 0.5, while writing
// multiplies by 32767. Hence -32768 comes back as -32767 and 32767 as 32766. Four values in two
// channels make two frames.
TEST(AudioClip, SixteenBitRoundTripAndSaturation) {
    const int16_t pcm[] = {0, 16384, -32768, 32767};
    auto clip = Engine::AudioClip::FromInt16("Pcm", 2, 8000, pcm);
    EXPECT_EQ(clip.FrameCount(), 2);
    EXPECT_FLOAT_EQ(clip.Length(), 2.f / 8000.f);
    EXPECT_FLOAT_EQ(clip.samples[1], 0.5f);
    // Far beyond full scale, so writing must clamp to 32767 instead of wrapping round.
    clip.samples[0] = 3.f;
    const auto back = clip.ToInt16();
    EXPECT_EQ(back[0], 32767);
    EXPECT_EQ(back[2], -32767);
    EXPECT_EQ(back[3], 32766);
}

} // namespace

namespace {

// Content loading makes every clip this way; a game that never plays a sound never pays for it.
TEST(SynthesisLater, KnowsItsLengthAtOnceAndMakesTheSamplesOnFirstUse) {
    const SynthWaveform waveforms[] = {SynthWaveform::Sine, SynthWaveform::Triangle, SynthWaveform::Square,
                                       SynthWaveform::Noise};
    for (SynthWaveform w : waveforms) {
        SynthDescription d;
        d.name = "Later";
        d.waveform = w;
        d.frequency = 300.f;
        d.endFrequency = 900.f;
        d.duration = 0.25f;
        // The three notes last 0.1, 0.05 and 0.1 s, 0.25 s together, so the length check below
        // holds for the tune as it does for the single tones.
        if (w == SynthWaveform::Square) {
            // A tune too: its notes one after another, with a rest.
            d.notes = {{300.f, 300.f, 0.1f, 1.f}, {500.f, 400.f, 0.05f, 0.f}, {700.f, 700.f, 0.1f, 0.5f}};
        }
        const Engine::AudioClip now = Engine::SynthesizeClip(d);
        const Engine::AudioClip later = Engine::SynthesizeClipLater(d);
        // The order of the checks matters: the length is asked for while nothing is rendered, and
        // only then does Samples() trigger the work. Reading the samples earlier would make the
        // second IsRendered() check fail.
        EXPECT_FALSE(later.IsRendered());
        EXPECT_EQ(later.FrameCount(), now.FrameCount());
        EXPECT_FLOAT_EQ(later.Length(), now.Length());
        EXPECT_GT(later.Length(), 0.2f);
        EXPECT_FALSE(later.IsRendered()) << "asking for the length made the samples";
        EXPECT_EQ(later.Samples(), now.samples);
        EXPECT_TRUE(later.IsRendered());
        EXPECT_EQ(later.ToInt16(), now.ToInt16());
    }
}

// The device needs only the clip's length to tell when a voice is finished, so playing on it must
// not cost any synthesis.
TEST(SynthesisLater, TheSilentBackendPlaysWithoutMakingSamples) {
    SynthDescription d;
    d.duration = 0.5f;
    auto clip = std::make_shared<const Engine::AudioClip>(Engine::SynthesizeClipLater(d));
    Engine::SilentAudioBackend silent;
    ASSERT_TRUE(silent.Start(1, clip, {}));
    // Stays well inside the 0.5 s clip, so the voice has to be still playing.
    silent.Advance(0.1);
    EXPECT_FALSE(silent.IsFinished(1));
    EXPECT_FALSE(clip->IsRendered());
}

TEST(Synthesis, TheSweepEndsAtTheEndFrequency) {
    // A square wave's period shows its pitch: count the sign changes in the first and last tenth.
    SynthDescription d;
    d.waveform = SynthWaveform::Square;
    d.frequency = 200.f;
    d.endFrequency = 800.f;
    d.duration = 1.f;
    // No fades and full sustain: the samples keep their full level, so the crossings reflect the
    // pitch alone.
    d.envelope = {0.f, 0.f, 1.f, 0.f};
    const Engine::AudioClip clip = Engine::SynthesizeClip(d);
    auto crossings = [&](size_t from, size_t to) {
        int n = 0;
        for (size_t i = from + 1; i < to; ++i) {
            n += (clip.samples[i - 1] < 0.f) != (clip.samples[i] < 0.f);
        }
        return n;
    };
    // Taken from the sample count, so the test does not depend on the default sample rate.
    const size_t tenth = clip.samples.size() / 10;
    // 200 Hz rising to about 230 Hz in the first tenth: ~43 crossings; 700 to 800 Hz in the last: ~150.
    EXPECT_NEAR(crossings(0, tenth), 43, 4);
    // The figures fit a sweep by equal ratios in equal times: 800 / 4^0.1 is about 696 Hz at the
    // start of the last tenth, a mean near 750 Hz, and two crossings per cycle over 0.1 s make
    // about 150.
    EXPECT_NEAR(crossings(clip.samples.size() - tenth, clip.samples.size()), 150, 6);
}

} // namespace
