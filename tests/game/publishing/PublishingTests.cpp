/*
 * Drives the publishing code through the event bus: game events go in, and the results are read
 * from analytics reports, loading percentages, toasts, callbacks and review counters. The bridge
 * fixture sets the hooks, boots, takes the FrameworkSystem from the registry and observes its
 * analytics; the rate-us fixture adds a handler on top. The file limit test boots again for each
 * authored value. Hooks and bus registrations outlast a single test, so they are undone at the end
 * of each. The remaining tests need no running engine: they check how TryGetJson falls back and
 * that authored content loads.
 */
#include "engine/content/ContentLibrary.h"
#include "engine/services/ReviewService.h"
#include "game/audio/AudioContent.h"
#include "game/audio/Music.h"
#include "game/economy/EconomyContent.h"
#include "game/framework/events/BootEvents.h"
#include "game/publishing/FrameworkSystem.h"
#include "game/publishing/PublishingContent.h"
#include "game/publishing/PublishingHooks.h"
#include "game/publishing/RateUsHandler.h"
#include "game/publishing/RemoteConfigurationSystem.h"
#include "tests/game/framework/FrameworkFixture.h"

#include <map>
#include <string>
#include <vector>

namespace {

using namespace BrindleGames;
using EventSystem::EventManager;
using Publishing::FrameworkSystem;
using Publishing::PublishingHooks;
using Publishing::RemoteConfig::RemoteConfigurationSystem;

// Keeps the percentages in the order they were sent. The bus is given this object's address, so it
// has to be unregistered before the object goes.
struct PercentageRecorder {
    std::vector<int> percentages;
    void OnPercentage(const SetGameOpenLoadingPercentageEvent& e) { percentages.push_back(e.Percentage()); }
};

class BridgeTest : public FrameworkTest::ServiceFixture {
protected:
    void SetUp() override {
        PublishingHooks::Reset();
        // Reads levelNumber at the moment of the call, so a test can change the number between two
        // events and see which one the bridge used.
        PublishingHooks::Current().highestLevelNumber = [this] { return levelNumber; };
        FrameworkSystem::SetDataFolder(folder.Path());
        // A boot starts the bus afresh: listen once the registry is up, before the bridge starts.
        Boot(true, true, [this] { EventManager::RegisterHandler<&PercentageRecorder::OnPercentage>(&loading); });
        bridge = Brindle::GetSystem<FrameworkSystem>();
        // Each report is flattened to its event and level, such as "level_started 1". The observer
        // is added after Boot, so reports made during the boot are not in the list.
        bridge->GetAnalytics()->AddObserver(
            [this](const Engine::AnalyticsReport& r) { reports.push_back(r.event + " " + std::to_string(r.level)); });
    }
    void TearDown() override {
        EventManager::UnregisterHandler<&PercentageRecorder::OnPercentage>(&loading);
        // Quitting skips the systems' teardown, and the bus outlives the engine: unhook by hand.
        bridge->DeInitialize();
        // Comes after DeInitialize, which still needs the bridge that the engine holds.
        Shutdown();
        PublishingHooks::Reset();
    }
    void LevelLoaded() { EventManager::Send(Levels::LevelLoadedEvent::Create(nullptr, nullptr)); }
    void Playing() { EventManager::Send(GameStates::GamePlayingEvent::Create(nullptr)); }

    int levelNumber = 1;
    PercentageRecorder loading;
    FrameworkSystem* bridge = nullptr;
    std::vector<std::string> reports;
};

// The whole list is compared, so a missing, repeated or extra step fails as well as one out of
// order.
TEST_F(BridgeTest, StartUpRaisesTheBootBarInOrder) {
    EXPECT_EQ(loading.percentages, (std::vector<int>{25, 40, 60, 80}));
}

// The number has to be the one held since the level began: read afresh at the win, it would give
// "level_completed 2".
TEST_F(BridgeTest, AWinIsReportedWithTheNumberOfTheLevelPlayed) {
    LevelLoaded();
    Playing();
    levelNumber = 2; // the level system moves on as soon as the won state starts
    EventManager::Send(GameStates::GameWonEvent::Create(nullptr));
    EXPECT_EQ(reports, (std::vector<std::string>{"level_started 1", "level_completed 1"}));
}

// Loading and playing together give one level_started, not two, and the retry is reported as a new
// start with the number unchanged.
TEST_F(BridgeTest, AFailureAndItsRetryCarryTheSameNumber) {
    levelNumber = 4;
    LevelLoaded();
    Playing();
    EventManager::Send(GameStates::GameFailedEvent::Create(nullptr));
    LevelLoaded();
    Playing();
    EXPECT_EQ(reports, (std::vector<std::string>{"level_started 4", "level_failed 4", "level_started 4"}));
}

// The readiness request gets no answer at all here, not an answer of false, so a caller must not
// wait for one.
TEST_F(BridgeTest, AdvertRequestsDoNothingOnADevice) {
    int editorCalls = 0;
    bool answered = false;
    EventManager::Send(ShowInterstitialAdEvent::Create());
    EventManager::Send(ShowRewardedVideoEvent::Create(nullptr, nullptr, nullptr, [&] { ++editorCalls; }));
    EventManager::Send(IsRewardedAdReadyEvent::Create([&](bool) { answered = true; }));
    EXPECT_EQ(editorCalls, 0);
    EXPECT_FALSE(answered);
}

TEST_F(BridgeTest, InTheEditorTheRewardedVideoCallsBackAndAnUnreadyAdShowsTheToast) {
    FrameworkSystem::SetRunningInEditor(true);
    std::vector<std::string> toasts;
    // The hook refers to a local of this test; the Reset in TearDown drops it before another test
    // can show a toast.
    PublishingHooks::Current().showToast = [&](const std::string& m) { toasts.push_back(m); };
    int completed = 0, editor = 0;
    EventManager::Send(ShowRewardedVideoEvent::Create([&] { ++completed; }, nullptr, nullptr, [&] { ++editor; }));
    EXPECT_EQ(editor, 1);
    // In the editor only the fourth callback runs; the first one, passed here to count
    // completions, stays untouched.
    EXPECT_EQ(completed, 0);

    std::vector<bool> answers;
    EventManager::Send(IsRewardedAdReadyEvent::Create([&](bool ready) { answers.push_back(ready); }));
    bridge->editorAdIsReady = false;
    EventManager::Send(IsRewardedAdReadyEvent::Create([&](bool ready) { answers.push_back(ready); }));
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    // Two questions were asked but only one toast is expected: the ready answer shows none.
    EXPECT_EQ(toasts, std::vector<std::string>{"Ad is not ready!"});
}

class RateUsTest : public BridgeTest {
protected:
    // Returns how many review requests this one call caused, not the running total, so a test can
    // call it several times. Six ticks of 0.02 s, 0.12 s in all, give the handler frames to carry
    // a request through to its launch.
    int RequestsAt(int level) {
        levelNumber = level;
        auto& reviews = Engine::ReviewService::Of(*engine);
        const int before = reviews.RequestCount();
        EventManager::Send(RequestRateUsEvent::Create());
        for (int i = 0; i < 6; ++i) {
            engine->Tick(0.02f);
        }
        return reviews.RequestCount() - before;
    }
    void SetUp() override {
        BridgeTest::SetUp();
        // Added after the base SetUp, because there is no engine to create the object in until
        // Boot has run.
        engine->CreateObject("RateUs").AddComponent<RateUsHandler>();
    }
};

// The level must match exactly: 4 is past the first configured level and still asks for nothing.
// The configured value is one below the hook's number, so after SetRateUsLevel(3) the request
// comes at 4 and no longer at 3.
TEST_F(RateUsTest, TheReviewIsAskedForOnlyAtTheConfiguredLevel) {
    EXPECT_EQ(RequestsAt(2), 0);
    EXPECT_EQ(RequestsAt(4), 0);
    EXPECT_EQ(RequestsAt(3), 1);
    EXPECT_EQ(Engine::ReviewService::Of(*engine).LaunchCount(), 1);
    Brindle::GetSystem<RemoteConfigurationSystem>()->SetRateUsLevel(3);
    EXPECT_EQ(RequestsAt(3), 0);
    EXPECT_EQ(RequestsAt(4), 1);
}

// A failed request stops before the launch, so the launch count stays 0. The request result is
// then put back to NoError, since the launch error can only be reached through a request that
// succeeds.
TEST_F(RateUsTest, ReviewServiceErrorsAreLoggedByName) {
    Engine::LogCapture log;
    auto& reviews = Engine::ReviewService::Of(*engine);
    reviews.SetRequestResult(Engine::ReviewErrorCode::PlayStoreNotFound);
    RequestsAt(3);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Error while getting review flow: PlayStoreNotFound"));
    EXPECT_EQ(reviews.LaunchCount(), 0);
    reviews.SetRequestResult(Engine::ReviewErrorCode::NoError);
    reviews.SetLaunchResult(Engine::ReviewErrorCode::ErrorLaunchingFlow);
    RequestsAt(3);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Error while getting launch flow: ErrorLaunchingFlow"));
}

// The size the analytics file may reach is authored with the bridge and reaches its sink.
class BridgeSettingsTest : public FrameworkTest::ServiceFixture {};

TEST_F(BridgeSettingsTest, TheAuthoredFileLimitBoundsTheAnalyticsFile) {
    struct Case {
        int authored;
        std::uint64_t limit;
    };
    // The first two limits pass through as authored; 0 is raised to 1024 bytes.
    for (const Case& c : {Case{4096, 4096u}, Case{262144, 262144u}, Case{0, 1024u}}) {
        PublishingHooks::Reset();
        PublishingHooks::Current().highestLevelNumber = [] { return 1; };
        FrameworkSystem::SetDataFolder(folder.Path());
        Boot();
        Engine::SceneObject& object = engine->CreateObject("FrameworkSystem");
        // The object is inactive while the component is added, so the limit is already in place
        // when activation starts the bridge.
        object.SetActive(false);
        auto& bridge = object.AddComponent<FrameworkSystem>();
        bridge.analyticsFileLimitBytes = c.authored;
        object.SetActive(true);
        ASSERT_NE(bridge.GetAnalytics(), nullptr);
        EXPECT_EQ(bridge.GetAnalytics()->FileLimit(), c.limit) << c.authored;
        // Each round boots its own engine, so the bridge is unhooked and the engine shut down
        // before the next one.
        bridge.DeInitialize();
        Shutdown();
        PublishingHooks::Reset();
    }
}

TEST(TryGetJson, FallsBackToTheDefaultOnAnythingButAValidValue) {
    using R = RemoteConfigurationSystem;
    EXPECT_EQ(R::TryGetJson<int>("", 7), 7);
    EXPECT_EQ(R::TryGetJson<int>("{not json", 7), 7);
    EXPECT_EQ(R::TryGetJson<int>("\"three\"", 7), 7);
    EXPECT_EQ(R::TryGetJson<int>("5", 7), 5);
    // The extra parentheses keep the comma in the map's template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((R::TryGetJson<std::map<std::string, int>>(R"({"RateUsLevel": 4})", {})),
              (std::map<std::string, int>{{"RateUsLevel", 4}}));
}

// A value of the wrong kind, or one the type cannot hold, is no value: it must never come back
// changed into something else (2.7 as 2, true as 1, a wrapped-round number).
TEST(TryGetJson, AValueOfTheWrongKindOrOutOfRangeGivesTheDefault) {
    using R = RemoteConfigurationSystem;
    struct IntCase {
        const char* json;
        int expected;
    };
    // The kind of number counts, not just its value: 2.0 is whole but still gives the default.
    // Both ends of the int range are accepted. The lowest is written as -2147483647 - 1 because
    // 2147483648 alone does not fit an int.
    for (const IntCase& c : {IntCase{"2.7", 7}, IntCase{"2.0", 7}, IntCase{"true", 7}, IntCase{"\"3\"", 7},
                             IntCase{"3000000000", 7}, IntCase{"-3000000000", 7}, IntCase{"1e300", 7},
                             IntCase{"null", 7}, IntCase{"[3]", 7}, IntCase{"-4", -4},
                             IntCase{"2147483647", 2147483647}, IntCase{"-2147483648", -2147483647 - 1}}) {
        EXPECT_EQ(R::TryGetJson<int>(c.json, 7), c.expected) << "int from " << c.json;
    }
    struct UnsignedCase {
        const char* json;
        unsigned expected;
    };
    // Wrapped round, -1 would come back as 4294967295 and 4294967296 as 0; both must give 7, while
    // the true largest value passes.
    for (const UnsignedCase& c : {UnsignedCase{"-1", 7u}, UnsignedCase{"4294967296", 7u}, UnsignedCase{"1.5", 7u},
                                  UnsignedCase{"4294967295", 4294967295u}, UnsignedCase{"0", 0u}}) {
        EXPECT_EQ(R::TryGetJson<unsigned>(c.json, 7u), c.expected) << "unsigned from " << c.json;
    }
    struct FloatCase {
        const char* json;
        float expected;
    };
    // A whole number is accepted for a float, so 3 gives 3.f, though a fraction is refused for an
    // int. 1e300 is beyond a float's range and gives the default.
    for (const FloatCase& c : {FloatCase{"1e300", 7.f}, FloatCase{"-1e300", 7.f}, FloatCase{"false", 7.f},
                               FloatCase{"2.5", 2.5f}, FloatCase{"3", 3.f}}) {
        EXPECT_EQ(R::TryGetJson<float>(c.json, 7.f), c.expected) << "float from " << c.json;
    }
    EXPECT_EQ(R::TryGetJson<double>("1e300", 7.0), 1e300) << "a double holds it";
    EXPECT_EQ(R::TryGetJson<long long>("3000000000", 7LL), 3000000000LL);
    struct BoolCase {
        const char* json;
        bool expected;
    };
    // The default is true, so a 0 or the text "false" read as false would show up; only the bare
    // JSON false changes the result.
    for (const BoolCase& c : {BoolCase{"1", true}, BoolCase{"0", true}, BoolCase{"\"false\"", true},
                              BoolCase{"false", false}}) {
        EXPECT_EQ(R::TryGetJson<bool>(c.json, true), c.expected) << "bool from " << c.json;
    }
    EXPECT_EQ(R::TryGetJson<std::string>("12", std::string("none")), "none");
    // One bad item spoils the whole value rather than slipping through converted.
    const std::map<std::string, int> fallback{{"RateUsLevel", 2}};
    EXPECT_EQ((R::TryGetJson<std::map<std::string, int>>(R"({"RateUsLevel": 2.7})", fallback)), fallback);
    // Converting the bad item would give {1, 2, 1} and dropping it {1, 2}; the expected {9} rules
    // out both.
    EXPECT_EQ((R::TryGetJson<std::vector<int>>("[1, 2, true]", {9})), (std::vector<int>{9}));
    EXPECT_EQ((R::TryGetJson<std::vector<int>>("[1, 2, 3]", {9})), (std::vector<int>{1, 2, 3}));
}

// The authored objects and assets of this folder load with the registrations it hands the lead.
TEST(EconomyContent, TemplatesAndAssetsLoad) {
    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    // All three registrations fill the same two registries, so one library can build objects and
    // assets from each of them.
    RegisterAudioContent(components, assets);
    RegisterEconomyContent(components, assets);
    RegisterPublishingContent(components, assets);
    Engine::ContentLibrary content(BAGDASH_TEST_CONTENT_DIR, components, assets);
    Engine::ContentErrors errors;
    EXPECT_NE(content.LoadTemplate("boot/Economy", errors), nullptr);
    EXPECT_NE(content.LoadTemplate("game/Economy", errors), nullptr);
    EXPECT_NE(content.LoadAsset("currencies/Coin", errors), nullptr);
    const auto* music = content.LoadAsset<AudioSystems::Musics::Music>("sounds/Music1", errors);
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
    // These two checks stop the test, since the lines below go through both pointers.
    ASSERT_NE(music, nullptr);
    ASSERT_NE(music->Clip(), nullptr);
    // A tune that takes a while to come round again, not one short glide.
    EXPECT_GT(music->Clip()->Length(), 12.f);
    EXPECT_TRUE(music->Loop());
}

} // namespace
