/*
 * Checks that haptic presets reach a backend only when it supports them, and that the preset
 * patterns are well formed. The module owns its backend and passes each play request to it; a
 * recording backend stores type, time and frame for the tests to read back. Its clock comes either
 * from the engine the module belongs to or from a callback.
 */
#include "engine/haptics/Haptics.h"

#include <gtest/gtest.h>

namespace {

using Engine::HapticType;

TEST(Haptics, RecordingBackendSeesPresetsInOrderWithTheGameTime) {
    Engine::Engine engine;
    auto recording = std::make_unique<Engine::RecordingHapticsBackend>();
    // Ownership moves to the module below, so this plain pointer is kept for reading and stays
    // valid until the backend is replaced.
    auto* record = recording.get();
    Engine::Haptics& haptics = engine.GetOrAddModule<Engine::Haptics>();
    haptics.SetBackend(std::move(recording));
    ASSERT_TRUE(haptics.IsSupported());

    haptics.Play(HapticType::LightImpact);
    // One tick moves the clock to 0.25 s and frame 1; the preset played before it keeps frame 0.
    engine.Tick(0.25f);
    haptics.Play(HapticType::Warning);
    haptics.Play(HapticType::Success);

    ASSERT_EQ(record->Played().size(), 3u);
    EXPECT_EQ(record->Played()[0].type, HapticType::LightImpact);
    EXPECT_EQ(record->Played()[0].frame, 0);
    EXPECT_EQ(record->Played()[1].type, HapticType::Warning);
    EXPECT_DOUBLE_EQ(record->Played()[1].time, 0.25);
    EXPECT_EQ(record->Played()[1].frame, 1);
    EXPECT_EQ(record->Played()[2].type, HapticType::Success);
}

TEST(Haptics, RecordingBackendUsesTheClockItIsGiven) {
    Engine::Haptics haptics(std::make_unique<Engine::RecordingHapticsBackend>([](double& time, int64_t& frame) {
        time = 12.5;
        frame = 7;
    }));
    haptics.Play(HapticType::HeavyImpact);
    // The cast is correct because this same type was handed to the constructor above.
    auto& record = static_cast<Engine::RecordingHapticsBackend&>(haptics.Backend());
    ASSERT_EQ(record.Played().size(), 1u);
    EXPECT_DOUBLE_EQ(record.Played()[0].time, 12.5);
    EXPECT_EQ(record.Played()[0].frame, 7);
}

// Counts what reaches the backend, to show that an unsupported one is never asked to vibrate.
class CountingUnsupported final : public Engine::HapticsBackend {
public:
    explicit CountingUnsupported(int& calls) : calls(calls) {}
    bool IsSupported() const override { return false; }
    void Vibrate(HapticType, std::span<const int>) override { ++calls; }
    // Refers to the test's own counter, which must outlive the backend and can be read without
    // reaching into it.
    int& calls;
};

TEST(Haptics, UnsupportedBackendPlaysNothing) {
    int calls = 0;
    Engine::Haptics haptics(std::make_unique<CountingUnsupported>(calls));
    EXPECT_FALSE(haptics.IsSupported());
    haptics.Play(HapticType::Failure);
    EXPECT_EQ(calls, 0);

    haptics.SetBackend(nullptr);
    EXPECT_FALSE(haptics.IsSupported()) << "no backend reads as unsupported";
    // Nothing is asserted here: the call only has to return without a backend to use.
    haptics.Play(HapticType::Selection);
}

TEST(Haptics, DesktopBuildIsUnsupported) {
    Engine::Haptics haptics;
    EXPECT_FALSE(haptics.IsSupported());
}

TEST(HapticPattern, EveryPresetHasAPatternThatStartsWithVibration) {
    // Relies on the enum values running from 0 up to the count without gaps.
    for (int i = 0; i < Engine::HapticTypeCount; ++i) {
        auto type = static_cast<HapticType>(i);
        auto pattern = Engine::HapticPatternFor(type);
        ASSERT_FALSE(pattern.empty()) << Engine::HapticTypeName(type);
        // Entries alternate between vibration and pause, starting with vibration, so an odd count
        // ends on vibration: on, off, on makes three.
        EXPECT_EQ(pattern.size() % 2, 1u) << "ends with vibration, not a pause: " << Engine::HapticTypeName(type);
        for (int ms : pattern) {
            EXPECT_GT(ms, 0);
        }
    }
    EXPECT_LT(Engine::HapticPatternDurationMs(HapticType::LightImpact),
              Engine::HapticPatternDurationMs(HapticType::MediumImpact));
    EXPECT_LT(Engine::HapticPatternDurationMs(HapticType::MediumImpact),
              Engine::HapticPatternDurationMs(HapticType::HeavyImpact));
    EXPECT_EQ(Engine::HapticTypeName(HapticType::HeavyImpact), "HeavyImpact");
}

} // namespace
