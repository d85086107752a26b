#include "engine/audio/SilentAudioBackend.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

std::shared_ptr<const Engine::AudioClip> Clip(std::string name) {
    auto clip = std::make_shared<Engine::AudioClip>();
    clip->name = std::move(name);
    clip->samples.assign(441, 0.f);
    return clip;
}

// A soak plays thousands of levels through the silent device: its record keeps the latest starts
// in order and counts them all, where it once kept every start it ever heard.
TEST(SilentAudioBackend, KeepsTheLatestStartsInOrderAndCountsEveryOne) {
    Engine::SilentAudioBackend device;
    auto step = Clip("a footstep of the long walk");
    auto coin = Clip("Coin");
    const size_t capacity = Engine::SilentAudioBackend::RecordCapacity;
    const size_t total = capacity * 2 + 5;
    for (size_t i = 0; i < total; ++i) {
        ASSERT_TRUE(device.Start(static_cast<Engine::VoiceId>(i + 1), i % 3 == 0 ? coin : step, {}));
        device.Stop(static_cast<Engine::VoiceId>(i + 1));
        device.Advance(1.0);
    }
    EXPECT_EQ(device.PlayCount(), static_cast<long long>(total));
    EXPECT_EQ(device.PlayCount("Coin"), static_cast<long long>((total + 2) / 3));
    EXPECT_EQ(device.PlayCount("a footstep of the long walk") + device.PlayCount("Coin"), device.PlayCount());
    EXPECT_EQ(device.PlayCount("never played"), 0);
    EXPECT_EQ(device.VoiceCount(), 0);

    const auto played = device.Played();
    ASSERT_EQ(played.size(), capacity);
    // Start i happened at clock i: the oldest kept is the first that the ring did not overwrite.
    const double oldest = static_cast<double>(total - capacity);
    double expected = oldest;
    for (const auto& record : played) {
        ASSERT_DOUBLE_EQ(record.time, expected);
        EXPECT_EQ(record.clipName,
                  static_cast<size_t>(expected) % 3 == 0 ? "Coin" : "a footstep of the long walk");
        expected += 1.0;
    }
    EXPECT_DOUBLE_EQ(played.back().time, static_cast<double>(total - 1));
}

TEST(SilentAudioBackend, ARestartedVoiceIsOneVoiceAndAStoppedOneIsForgotten) {
    Engine::SilentAudioBackend device;
    auto clip = Clip("Hum");
    device.Start(1, clip, {});
    device.Start(2, clip, {});
    device.Advance(0.004);
    device.Start(1, clip, {}); // from its beginning again
    EXPECT_EQ(device.VoiceCount(), 2);
    EXPECT_DOUBLE_EQ(device.Position(1), 0.0);
    EXPECT_DOUBLE_EQ(device.Position(2), 0.004);
    device.Stop(1);
    EXPECT_EQ(device.Find(1), nullptr);
    EXPECT_TRUE(device.IsFinished(1));
    ASSERT_NE(device.Find(2), nullptr);
    EXPECT_FALSE(device.IsFinished(2));
}

} // namespace
