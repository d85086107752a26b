/*
 * Follows an audio source through playing, pausing, stopping, disabling and destruction, using
 * fixed tick lengths so that clip times can be added up by hand. A source has one main clip, which
 * IsPlaying and Time describe, and any number of one-shots that are counted apart. Each sound
 * takes a voice in the shared audio system, so the tests compare the source's own answers with the
 * voice counts of the system and the device. Changes to a source's fields reach a playing voice on
 * the next tick.
 */
#include "AudioTestSupport.h"

#include "engine/core/Log.h"

namespace {

using AudioTests::AudioTest;
using AudioTests::MakeClip;

TEST_F(AudioTest, IsPlayingEndsWhenTheClipEnds) {
    auto& source = MakeSource();
    source.clip = MakeClip("Click", 1.f);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    engine.Tick(0.5f);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.5f, 1e-5f);
    // The two ticks add up to 1.1 seconds, past the end of the one-second clip. Time then goes
    // back to 0 and does not stay at the clip's length.
    engine.Tick(0.6f);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), 0.f);
    EXPECT_EQ(system->VoiceCount(), 0) << "finished voices are let go";
}

TEST_F(AudioTest, ClipTimeFollowsRealTimeAndPitch) {
    auto& source = MakeSource();
    source.clip = MakeClip("Music", 10.f);
    source.pitch = 2.f;
    engine.GetTime().timeScale = 0.f; // a paused game still hears its music
    source.Play();
    engine.Tick(0.5f);
    // Half a second at pitch 2 moves the clip on by one second. The time scale of 0 has no effect
    // because clips follow unscaled time.
    EXPECT_NEAR(source.Time(), 1.f, 1e-5f);
}

TEST_F(AudioTest, LoopingClipKeepsPlayingAndWraps) {
    auto& source = MakeSource();
    source.clip = MakeClip("Music", 1.f);
    source.loop = true;
    source.Play();
    // Five half-second ticks make 2.5 seconds, so a one-second clip has wrapped twice and stands
    // at 0.5.
    for (int i = 0; i < 5; ++i) {
        engine.Tick(0.5f);
    }
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.5f, 1e-5f);
}

TEST_F(AudioTest, OneShotsLayerOverTheClipAndOverEachOther) {
    auto& source = MakeSource();
    source.clip = MakeClip("Music", 2.f);
    source.Play();
    engine.Tick(0.5f);
    source.PlayOneShot(MakeClip("Coin", 0.3f));
    source.PlayOneShot(MakeClip("Click", 1.f), 0.5f);
    EXPECT_TRUE(source.IsPlaying()) << "a one-shot does not stop the clip";
    // The clip is not counted here, while the device counts it too, hence 2 one-shots but 3
    // voices.
    EXPECT_EQ(source.PlayingOneShotCount(), 2);
    EXPECT_EQ(device->VoiceCount(), 3);

    // Ends the 0.3 second coin but not the one-second click, and takes the clip from 0.5 to 0.9.
    engine.Tick(0.4f);
    EXPECT_EQ(source.PlayingOneShotCount(), 1) << "the short one-shot ended on its own";
    EXPECT_NEAR(source.Time(), 0.9f, 1e-5f) << "nor does it restart the clip";

    // The record of played sounds keeps finished ones, so the coin is still at index 1, in the
    // order of the calls: clip, coin, click.
    ASSERT_EQ(device->Played().size(), 3u);
    EXPECT_EQ(device->Played()[1].clipName, "Coin");
    EXPECT_FLOAT_EQ(device->Played()[2].settings.gain, 0.5f);
    EXPECT_FALSE(device->Played()[1].settings.loop);
}

TEST_F(AudioTest, OneShotPlaysOnAnIdleSourceWithoutMakingItPlay) {
    auto& source = MakeSource();
    source.clip = MakeClip("Music", 2.f);
    source.loop = true;
    source.PlayOneShot(MakeClip("Click", 0.2f));
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.PlayingOneShotCount(), 1);
    EXPECT_FALSE(device->Played()[0].settings.loop) << "the source's loop flag is for its clip only";
}

TEST_F(AudioTest, PlayRestartsTheClipAndLeavesOneShotsAlone) {
    auto& source = MakeSource();
    source.clip = MakeClip("Music", 2.f);
    source.Play();
    source.PlayOneShot(MakeClip("Click", 1.f));
    engine.Tick(0.5f);
    // Restarting replaces the clip's voice and does not add one, so the device still has two: the
    // clip and the one-shot.
    source.Play();
    EXPECT_FLOAT_EQ(source.Time(), 0.f);
    EXPECT_EQ(source.PlayingOneShotCount(), 1);
    EXPECT_EQ(device->VoiceCount(), 2);
}

TEST_F(AudioTest, PauseAndUnPauseKeepThePosition) {
    auto& source = MakeSource();
    source.clip = MakeClip("Music", 2.f);
    source.Play();
    source.PlayOneShot(MakeClip("Click", 0.6f));
    engine.Tick(0.3f);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(source.IsPaused());
    // Longer than what is left of either sound, so both would have ended if the pause did not hold
    // them.
    engine.Tick(1.f);
    EXPECT_EQ(source.PlayingOneShotCount(), 1) << "one-shots are held too";
    source.UnPause();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.3f, 1e-5f);
    // The paused second does not count: the one-shot has played 0.3 + 0.2 = 0.5 of its 0.6 seconds
    // and goes on. The last tick brings it to 0.65, past its end.
    engine.Tick(0.2f);
    EXPECT_NEAR(source.Time(), 0.5f, 1e-5f);
    EXPECT_EQ(source.PlayingOneShotCount(), 1);
    engine.Tick(0.15f);
    EXPECT_EQ(source.PlayingOneShotCount(), 0);
}

TEST_F(AudioTest, StopEndsTheClipAndEveryOneShot) {
    auto& source = MakeSource();
    source.clip = MakeClip("Music", 2.f);
    source.Play();
    source.PlayOneShot(MakeClip("Click", 1.f));
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(source.PlayingOneShotCount(), 0);
    EXPECT_EQ(device->VoiceCount(), 0);
    // Stopping must also forget any position to resume from, unlike Pause, so this call has no
    // effect.
    source.UnPause();
    EXPECT_FALSE(source.IsPlaying()) << "nothing to resume after a stop";
}

TEST_F(AudioTest, PlayWithoutAClipDoesNothing) {
    auto& source = MakeSource();
    Engine::LogCapture log;
    // Neither call may start a voice or throw; the test asks for a warning only from the one-shot
    // call.
    source.Play();
    source.PlayOneShot(nullptr);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(device->VoiceCount(), 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "PlayOneShot was called with no clip"));
}

TEST_F(AudioTest, DisablingStopsAndPlayOnAwakePlaysOnEnable) {
    auto& source = engine.CreateObject("Speaker").AddComponent<Engine::AudioSource>();
    EXPECT_FALSE(source.IsPlaying()) << "no clip yet";
    source.clip = MakeClip("Music", 2.f);
    // The clip is assigned after the source was first enabled, so it takes a new enable to start
    // it. Play is not called before the checks that follow.
    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    source.SetEnabled(true);
    EXPECT_TRUE(source.IsPlaying());
    // Deactivating the owning object ends the voice as well, although the source's own enabled
    // flag is untouched.
    source.GetSceneObject().SetActive(false);
    EXPECT_EQ(device->VoiceCount(), 0);

    // Capturing starts only here, so the warning has to come from the Play call below.
    Engine::LogCapture log;
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "cannot play a disabled audio source"));
}

TEST_F(AudioTest, DestroyedSourceLetsItsVoicesGo) {
    auto& source = MakeSource();
    source.clip = MakeClip("Music", 2.f);
    source.Play();
    engine.Destroy(source.GetSceneObject());
    // Destruction is carried out at the end of a frame, so the voices are let go only once a tick
    // has run.
    engine.Tick(0.1f);
    EXPECT_EQ(system->VoiceCount(), 0);
    EXPECT_EQ(device->VoiceCount(), 0);
}

TEST_F(AudioTest, WhenVoicesRunOutTheLeastImportantMakesWay) {
    // A low limit makes every further sound a contest. A higher priority number means less
    // important: 10 outranks 200, which outranks 250.
    system->maxVoices = 2;
    auto& background = MakeSource("Background");
    background.priority = 200;
    auto& ui = MakeSource("Ui");
    ui.priority = 10;
    auto& ambient = MakeSource("Ambient");
    ambient.priority = 250;

    background.clip = MakeClip("Music", 5.f);
    background.Play();
    ui.PlayOneShot(MakeClip("Click", 1.f));
    ui.PlayOneShot(MakeClip("Click", 1.f)); // steals the background music
    EXPECT_FALSE(background.IsPlaying());
    EXPECT_EQ(ui.PlayingOneShotCount(), 2);

    ambient.clip = MakeClip("Wind", 5.f);
    // Both voices now belong to the source with priority 10. At 250 the newcomer outranks neither,
    // so it is refused and nothing is cut off.
    ambient.Play();
    EXPECT_FALSE(ambient.IsPlaying()) << "less important than everything playing: refused";
    EXPECT_EQ(system->VoiceCount(), 2);
}

TEST_F(AudioTest, SettingsChangedWhilePlayingReachTheDeviceAtTheNextFrame) {
    auto& source = MakeSource();
    source.clip = MakeClip("Music", 5.f);
    source.Play();
    source.volume = 0.25f;
    source.loop = true;
    // The voice started with the earlier volume and loop values; the tick passes the new ones to
    // that same voice, without a restart.
    engine.Tick(0.1f);
    ASSERT_EQ(device->VoiceCount(), 1);
    const auto* voice = device->Find(1);
    ASSERT_NE(voice, nullptr);
    EXPECT_FLOAT_EQ(voice->settings.gain, 0.25f);
    EXPECT_TRUE(voice->settings.loop);
}

TEST_F(AudioTest, SwitchingTheDeviceStopsWhatPlays) {
    auto& source = MakeSource();
    source.clip = MakeClip("Music", 5.f);
    source.Play();
    // The system takes ownership of the new backend. Voices are not carried over to it, so the
    // source must report that it stopped, without waiting for a tick.
    system->SetBackend(std::make_unique<Engine::SilentAudioBackend>());
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(system->VoiceCount(), 0);
}

} // namespace
