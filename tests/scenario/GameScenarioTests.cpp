// The game as a player meets it, through the headless runner and the real content: from the boot
// scene to the first touch, and the first steps of a level.
#include "app/bot/LevelBot.h"
#include "app/runner/GameInstall.h"
#include "app/runner/Session.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "game/characters/guy/CharacterFollower.h"
#include "game/characters/guy/CharacterFollowerMovementController.h"
#include "game/characters/shopper/BaseCharacter.h"
#include "game/characters/shopper/CharacterMovementController.h"
#include "game/framework/AppSystem.h"
#include "game/framework/Brindle.h"
#include "game/framework/SaveStorage.h"
#include "game/publishing/PublishingHooks.h"
#include "game/ui/screens/ToastMessageWindow.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Runner;

namespace {

// Each test writes its own input script, boots a session that plays it, steps the frames by hand
// and then judges the run mostly by the trace of events the session has recorded. The helpers
// below only read that trace or step the session, so they can be combined in any order once Boot
// has returned.
class GameScenario : public testing::Test {
protected:
    // The process id and the test name keep the scripts of tests running side by side apart. The
    // name can be read here because the fixture is built while its test is already the current
    // one.
    std::filesystem::path scriptFile =
        std::filesystem::temp_directory_path() /
        ("bagdash-scenario-" + std::to_string(::getpid()) + "-" +
         std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json");

    void TearDown() override { std::filesystem::remove(scriptFile); }

    // Returns the session even when the boot fails: a fatal ASSERT cannot be used in a function
    // that returns a value, so the failure is recorded and the test goes on.
    std::unique_ptr<Session> Boot(const std::string& script, uint64_t seed = 7) {
        // The stream is a temporary, so the script is flushed and closed at the end of this
        // statement, before the session is booted with it.
        std::ofstream(scriptFile) << script;
        Options o;
        o.contentDir = BAGDASH_CONTENT_DIR;
        o.inputScript = scriptFile.string();
        o.seed = seed;
        auto session = std::make_unique<Session>(o);
        session->SetInstaller(InstallGame);
        std::string error;
        EXPECT_TRUE(session->Boot(error)) << error;
        return session;
    }

    // Steps until an event of that class was sent (or gives up), and says whether it was.
    static bool StepUntil(Session& s, const std::string& eventClass, int maxFrames = 1200) {
        // The trace is looked at before each step, so an event that has already been sent costs no
        // frame.
        for (int i = 0; i < maxFrames && s.Trace().Find(eventClass) < 0; ++i) {
            if (!s.Step()) {
                return false;
            }
        }
        // An event sent by the very last step allowed is seen only here, as the loop ends before
        // looking again.
        return s.Trace().Find(eventClass) >= 0;
    }

    // The last event is included; if it never came, the whole trace is returned, which is what a
    // failure message needs.
    static std::vector<std::string> EventsUpTo(const Session& s, const std::string& last) {
        std::vector<std::string> names;
        for (const TraceEntry& e : s.Trace().Events()) {
            names.push_back(e.event);
            if (e.event == last) {
                break;
            }
        }
        return names;
    }

    // Positions of the events in the trace, in the order given; -1 for one that is missing.
    static std::vector<int> Positions(const Session& s, const std::vector<std::string>& order) {
        // Each search starts just after the previous hit, so an event that came too early counts
        // as missing. A missing one leaves the start where it was and the later names are still
        // looked for: A, B, C against a trace of A, C gives 0, -1, 1.
        std::vector<int> at;
        int from = 0;
        for (const std::string& name : order) {
            int i = s.Trace().Find(name, from);
            at.push_back(i);
            from = i < 0 ? from : i + 1;
        }
        return at;
    }
};

} // namespace

TEST_F(GameScenario, FromBootToTheFirstTouchInTheOrderOfTheCatalogue) {
    // The press comes well after the tutorial has appeared.
    auto s = Boot(R"({"units": "fraction", "events": [{"time": 2.0, "press": [0.5, 0.4]},
                                                      {"time": 2.3, "release": true}]})");
    ASSERT_TRUE(StepUntil(*s, "GamePlayingEvent")) << "the first touch did not start the level";
    const std::vector<std::string> order = {
        "GameInitialEvent",     "SceneLoadedEvent",      "LevelUnloadedEvent",
        "GameSceneLoadedEvent", "PlatformsSpawnedEvent", "CharacterSpawnedEvent",
        "LevelLoadedEvent",     "GameReadyEvent",        "TutorialAppearingCompletedEvent",
        "FirstInputEvent",      "GamePlayingEvent"};
    std::vector<int> at = Positions(*s, order);
    // Positions has already enforced the order, so a position that is not -1 proves both presence
    // and order.
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_GE(at[i], 0) << order[i] << " missing or out of order; trace: "
                            << testing::PrintToString(EventsUpTo(*s, "GamePlayingEvent"));
    }
    // Presses before the tutorial has appeared are dropped: the first one counts only after it.
    const auto& events = s->Trace().Events();
    // Index 9 is FirstInputEvent in the list above. The script presses at 2.0 s, and the tiny
    // margin absorbs rounding in the clock.
    EXPECT_GE(events[static_cast<size_t>(at[9])].time, 2.0 - 1e-6);
    EXPECT_EQ(s->Trace().Find("FirstInputEvent", at[9] + 1), -1) << "FirstInputEvent is sent once";
}

TEST_F(GameScenario, HoldingWalksDraggingSteersWithinTheBandReleasingStops) {
    // The drags run from 2.1 to 2.5 s and from 2.6 to 3.2 s, one to each edge of the screen, and
    // the release comes at 3.4 s. Stepping to 4.5 s leaves over a second in which any drift after
    // the release would show.
    auto s = Boot(R"({"units": "fraction", "events": [
        {"time": 2.0, "press": [0.5, 0.4]},
        {"time": 2.1, "drag": {"to": [1.0, 0.4], "seconds": 0.4}},
        {"time": 2.6, "drag": {"to": [0.0, 0.4], "seconds": 0.6}},
        {"time": 3.4, "release": true}]})");
    ASSERT_TRUE(StepUntil(*s, "GamePlayingEvent"));
    Engine::Engine& engine = s->GetEngine();
    using namespace BrindleGames::GamePlay::Characters;
    auto* follower = engine.FindFirstOfType<BaseCharacterFollower>();
    auto* movement = engine.FindFirstOfType<BaseCharacterMovementController>();
    ASSERT_NE(follower, nullptr);
    ASSERT_NE(movement, nullptr);
    ASSERT_NE(follower->MovementController(), nullptr);
    Engine::SplineFollower* path = follower->MovementController()->Follower();
    ASSERT_NE(path, nullptr);

    float startPercent = path->GetPercent();
    float maxSideways = 0.f;
    float percentAtRelease = -1.f;
    while (engine.GetTime().time < 4.5) {
        ASSERT_TRUE(s->Step());
        // The absolute value lets one maximum cover both the right and the left sweep.
        maxSideways = std::max(maxSideways, std::abs(movement->GetTransform().LocalPosition().x));
        // -1 means not released yet, so the position is taken once, on the first frame whose trace
        // holds the release.
        if (percentAtRelease < 0 && s->Trace().Find("InputEndedEvent") >= 0) {
            percentAtRelease = path->GetPercent();
        }
    }
    float endPercent = path->GetPercent();

    std::vector<int> at = Positions(*s, {"InputStartedEvent", "InputEndedEvent"});
    EXPECT_GE(at[0], 0);
    EXPECT_GE(at[1], 0) << "InputEndedEvent must follow InputStartedEvent";
    EXPECT_GT(percentAtRelease, startPercent) << "holding the finger walks them along the path";
    EXPECT_NEAR(endPercent, percentAtRelease, 1e-3f) << "after the release they stand";
    EXPECT_GT(maxSideways, 0.1f) << "the drag steered her";
    EXPECT_LE(maxSideways, movement->MaxDistance() + 1e-3f) << "she stays within the band of the platform";
}

TEST_F(GameScenario, TheAdvertToastIsShownOnItsWindow) {
    auto s = Boot(R"({"events": []})");
    ASSERT_TRUE(StepUntil(*s, "GameReadyEvent"));
    const auto& showToast = BrindleGames::Publishing::PublishingHooks::Current().showToast;
    ASSERT_TRUE(showToast);
    showToast("Ad is not ready!");
    // The toast needs some frames to appear; the alpha check below asks for more than half, so the
    // fade need not be complete.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(s->Step());
    }
    auto* toast = s->GetEngine().FindFirstOfType<BrindleGames::Windows::MainUISystem::ToastMessageWindow>();
    ASSERT_NE(toast, nullptr) << "the toast window is not on screen";
    EXPECT_TRUE(toast->IsVisible());
    EXPECT_EQ(toast->toastText->GetText(), "Ad is not ready!");
    EXPECT_GT(toast->textCanvasGroup->alpha, 0.5f);
}

// A save that does not reach the disk is shown to the player, briefly and without stopping play,
// with the notice the settings give.
TEST_F(GameScenario, AFailedSaveShowsTheSettingsNoticeOnTheToastStrip) {
    auto s = Boot(R"({"events": []})");
    ASSERT_TRUE(StepUntil(*s, "GameReadyEvent"));
    auto* app = BrindleGames::Brindle::GetSystem<BrindleGames::App::AppSystem>();
    ASSERT_NE(app, nullptr);
    // Read from the settings rather than written out here, so rewording the notice in the content
    // does not break the test.
    const std::string notice = app->Settings().saveFailedNotice;
    ASSERT_FALSE(notice.empty()) << "content/settings.json gives the notice";
    auto* storage = s->GetEngine().GetModule<BrindleGames::Save::SaveStorage>();
    ASSERT_NE(storage, nullptr);
    auto* toast = s->GetEngine().FindFirstOfType<BrindleGames::Windows::MainUISystem::ToastMessageWindow>();
    EXPECT_TRUE(toast == nullptr || !toast->IsVisible()) << "nothing to tell yet";

    // Replaced only after the level is ready, so the boot runs with the normal writer and the
    // failure belongs to the save that follows.
    storage->SetWriter([](const std::filesystem::path&, std::string_view, std::string& error) {
        error = "no space left on the device";
        return false;
    });
    // The pause is what brings on the save; the game is resumed before stepping on.
    s->GetEngine().SetApplicationPaused(true);
    s->GetEngine().SetApplicationPaused(false);
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(s->Step());
    }
    // Looked up again because the window may not have existed at the first look.
    toast = s->GetEngine().FindFirstOfType<BrindleGames::Windows::MainUISystem::ToastMessageWindow>();
    ASSERT_NE(toast, nullptr) << "the toast window is not on screen";
    EXPECT_TRUE(toast->IsVisible());
    EXPECT_EQ(toast->toastText->GetText(), notice);
    EXPECT_GT(toast->textCanvasGroup->alpha, 0.5f);
    EXPECT_FALSE(toast->textCanvasGroup->blocksRaycasts) << "the notice never takes a touch";
}

// Once the tutorial has appeared, the very next press starts play, however soon it comes: on the
// first level, while the boot screen is about to go, and on the level after the won screen's
// button, while the loading cover fades out over it.
TEST(FirstTouch, AnyPressAfterTheTutorialHasAppearedStartsPlay) {
    for (bool afterAWin : {false, true}) {
        // Counted in frames of 1/60 s, so 14 is about 0.23 s; 0 presses straight after the step
        // that announced the tutorial.
        for (int framesLater : {0, 4, 9, 14}) {
            SCOPED_TRACE((afterAWin ? "level 2 after the won screen, " : "level 1 at boot, ") +
                         std::to_string(framesLater) + " frames after the tutorial appeared");
            Options o;
            o.contentDir = BAGDASH_CONTENT_DIR;
            o.frameTime = 1.f / 60.f;
            Session s(o);
            s.SetInstaller(InstallGame);
            std::string error;
            ASSERT_TRUE(s.Boot(error)) << error;
            // Where in the trace the search begins. After a win it moves to the end of the trace,
            // otherwise the first level's tutorial event would be found again and the press would
            // come too early.
            int from = 0;
            if (afterAWin) {
                Bot::LevelBot bot(s, Bot::PlayStyle::Skilled);
                ASSERT_TRUE(bot.PlayLevel().Won());
                ASSERT_TRUE(bot.TapOutcomeButton());
                from = static_cast<int>(s.Trace().Events().size());
            }
            // Gives up after 600 frames, ten seconds of game time.
            for (int i = 0; i < 600 && s.Trace().Find("TutorialAppearingCompletedEvent", from) < 0; ++i) {
                s.Step();
            }
            const int invited = s.Trace().Find("TutorialAppearingCompletedEvent", from);
            ASSERT_GE(invited, 0);
            for (int i = 0; i < framesLater; ++i) {
                s.Step();
            }
            s.Platform().Press(Engine::Vec2(540.f, 900.f));
            // A single step: the press must be taken and play must start within this one frame.
            s.Step();
            // Searching from the tutorial's own position keeps the first level's events from
            // passing for the second's.
            EXPECT_GE(s.Trace().Find("FirstInputEvent", invited), 0) << "the press was swallowed";
            EXPECT_GE(s.Trace().Find("GamePlayingEvent", invited), 0);
        }
    }
}
