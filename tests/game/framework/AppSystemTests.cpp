/*
 * Tests how the application's settings reach the engine and the platform, how requests to slow or
 * stop time combine, and how a settings asset is read from JSON. Most tests boot an engine through
 * the shared fixture. Where start-up itself is tested, the system is added to an inactive object
 * and given its settings, and activating the object applies them; the results are then read from
 * the platform module, the engine's time and the logger. The platform has to be added before that
 * activation and removed before the engine outlives it.
 */
#include "FrameworkFixture.h"
#include "engine/content/ContentLibrary.h"
#include "game/framework/AppSystem.h"
#include "game/framework/FrameworkContent.h"
#include "game/framework/TimeScaleSystem.h"

namespace {

using namespace BrindleGames;
using namespace BrindleGames::App;

struct FrameRateCase {
    // Empty means that no rate was asked for, so the device decides.
    std::optional<int> requested;
    int processors;
    int width;
    int expected;
};

// A requested rate wins on any device in the table. Without one, a single processor with a width
// of up to 600 gets 30 and the others get 60; the rows for 600 and 601 hold that boundary in
// place.
TEST(FrameRate, RuleByDevice) {
    const FrameRateCase cases[] = {
        {std::nullopt, 8, 540, 60}, {std::nullopt, 1, 600, 30}, {std::nullopt, 1, 601, 60},
        {std::nullopt, 2, 320, 60}, {45, 1, 320, 45},           {45, 8, 2000, 45},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ChooseFrameRate(c.requested, c.processors, c.width), c.expected)
            << c.processors << " cpus, " << c.width << " px";
    }
}

// The result is the position in the given list, not the value of the enum, so "High" is found at 1
// when two names are given. No match gives -1, and a doubled name throws because the choice would
// be ambiguous.
TEST(Quality, SelectedByLevelName) {
    EXPECT_EQ(FindQualityLevel({"Low", "Medium", "High"}, AppQuality::Medium), 1);
    EXPECT_EQ(FindQualityLevel({"Fastest", "High"}, AppQuality::High), 1);
    EXPECT_EQ(FindQualityLevel({"Fastest"}, AppQuality::Low), -1);
    EXPECT_THROW(FindQualityLevel({"High", "High"}, AppQuality::High), std::runtime_error);
}

class AppSystemTest : public FrameworkTest::ServiceFixture {
protected:
    // The logger is shared by the whole process, so a filter set by one test would otherwise carry
    // over into the next.
    void TearDown() override { Engine::Logger::Get().SetFilter(Engine::LogLevel::Log); }
    // Destroyed before the base fixture's destructor shuts the engine down, which is why the tests
    // that add it also remove it at their end.
    AppPlatform platform;
};

TEST_F(AppSystemTest, StartUpAppliesTheSettings) {
    Boot();
    engine->AddModule(platform);
    // One processor and a width of 480 fall under the low rate, hence the 30 expected below.
    engine->GetScreen().processorCount = 1;
    engine->GetScreen().width = 480;
    Engine::SceneObject& object = engine->CreateObject("AppSystem");
    object.SetActive(false);
    AppSystem& app = object.AddComponent<AppSystem>();
    Engine::RenderQuality levels;
    levels.levels = {{"Low"}, {"Medium"}, {"High"}};
    app.qualityLevels = &levels;
    app.appSettings.qualityLevel = AppQuality::Low;
    app.appSettings.logFilterType = Engine::LogLevel::Warning;
    object.SetActive(true);
    EXPECT_EQ(engine->GetTime().targetFrameRate, 30);
    EXPECT_EQ(platform.qualityLevel, 0);
    EXPECT_EQ(Engine::Logger::Get().Filter(), Engine::LogLevel::Warning);
    EXPECT_EQ(platform.tweenCapacity, 250);
    EXPECT_EQ(platform.sequenceCapacity, 100);
    EXPECT_TRUE(platform.screenNeverSleeps);
    EXPECT_FALSE(platform.touchesAsMouse);
    // Changed after start-up, the filter must reach the logger at once, without another
    // activation.
    app.appSettings.SetLogFilterType(Engine::LogLevel::Error);
    EXPECT_EQ(Engine::Logger::Get().Filter(), Engine::LogLevel::Error);
    engine->RemoveModule(platform);
}

// The platform's quality levels are the authored ones: the wanted name is looked for among them,
// and a missing or doubled name leaves the platform's default with the start-up carried on.
TEST_F(AppSystemTest, QualityIsChosenByNameAmongTheAuthoredLevels) {
    struct Case {
        const char* label;
        std::vector<std::string> names;
        // The index the platform should end up with; -1 stands for its default.
        int expected;
        Engine::LogLevel level;
        const char* logged;
    };
    const Case cases[] = {
        {"by name", {"Low", "Medium", "High"}, 1, Engine::LogLevel::Log, ""},
        {"other names around it", {"Phone", "Medium"}, 1, Engine::LogLevel::Log, ""},
        {"no such name", {"Low", "High"}, -1, Engine::LogLevel::Warning, "is named 'Medium'"},
        {"two of that name", {"Medium", "Medium"}, -1, Engine::LogLevel::Error, "Two quality levels are named"},
    };
    for (const Case& c : cases) {
        Boot();
        engine->AddModule(platform);
        // The platform object is reused by all cases. Values that no case expects are put in
        // first, so that a result left over from the previous case cannot pass for a new one.
        platform.qualityLevel = 99;
        platform.tweenCapacity = 0;
        Engine::RenderQuality levels;
        for (const std::string& name : c.names) {
            levels.levels.push_back({name});
        }
        Engine::LogCapture log;
        Engine::SceneObject& object = engine->CreateObject("AppSystem");
        object.SetActive(false);
        AppSystem& app = object.AddComponent<AppSystem>();
        app.qualityLevels = &levels;
        app.appSettings.qualityLevel = AppQuality::Medium;
        object.SetActive(true);
        EXPECT_EQ(platform.qualityLevel, c.expected) << c.label;
        // The platform receives the whole list of names even when the wanted one is missing or
        // doubled.
        EXPECT_EQ(platform.QualityLevelNames(), c.names) << c.label;
        // An empty text means the case expects no particular message.
        if (*c.logged) {
            EXPECT_TRUE(log.Contains(c.level, c.logged)) << c.label;
        }
        EXPECT_EQ(platform.tweenCapacity, 250) << c.label << ": the rest of the start-up ran";
        engine->RemoveModule(platform);
    }
}

// Save failures are warnings and errors: the shipped filter must not hide them.
TEST_F(AppSystemTest, TheShippedLogFilterHidesNoWarningOrError) {
    Boot();
    Engine::SceneObject& object = engine->CreateObject("AppSystem");
    object.SetActive(false);
    AppSystem& app = object.AddComponent<AppSystem>();
    // With Exception as the filter all five levels pass, whereas Warning, set further down, holds
    // back Log. The filter value is therefore not a plain minimum severity.
    ASSERT_EQ(app.appSettings.logFilterType, Engine::LogLevel::Exception);
    object.SetActive(true);
    for (Engine::LogLevel level : {Engine::LogLevel::Log, Engine::LogLevel::Warning, Engine::LogLevel::Error,
                                   Engine::LogLevel::Assert, Engine::LogLevel::Exception}) {
        EXPECT_TRUE(Engine::Logger::Get().IsAllowed(level)) << Engine::LogLevelName(level);
    }
    app.appSettings.SetLogFilterType(Engine::LogLevel::Warning);
    EXPECT_FALSE(Engine::Logger::Get().IsAllowed(Engine::LogLevel::Log));
    EXPECT_TRUE(Engine::Logger::Get().IsAllowed(Engine::LogLevel::Warning));
}

TEST_F(AppSystemTest, CleanMemoryCollectsAroundTheUnload) {
    Boot();
    engine->AddModule(platform);
    AppSystem& app = *Brindle::GetSystem<AppSystem>();
    // The task runs up to its first wait as soon as it is started: one collection and the unload
    // request are due before any tick. The second collection follows on the next tick, and the
    // task ends there.
    Engine::TaskHandle task = app.StartTask(app.CleanMemory());
    EXPECT_EQ(platform.garbageCollections, 1);
    EXPECT_EQ(platform.unloadRequests, 1);
    engine->Tick(0.016f);
    EXPECT_EQ(platform.garbageCollections, 2);
    EXPECT_FALSE(task.IsRunning());
    engine->RemoveModule(platform);
}

// The second call comes 0.5 s into the first. If the first one's end still counted, it would
// restore normal speed 0.5 s later, within the nine ticks that follow, and the check for 0.5 would
// fail.
TEST_F(AppSystemTest, SecondSlowDownReplacesTheFirst) {
    Boot();
    auto& timeScale = *Brindle::GetSystem<TimeScale::TimeScaleSystem>();
    timeScale.SetSlower(0.2f, 1.f);
    EXPECT_FLOAT_EQ(engine->GetTime().timeScale, 0.2f);
    for (int i = 0; i < 5; ++i) {
        engine->Tick(0.1f);
    }
    timeScale.SetSlower(0.5f, 1.f);
    for (int i = 0; i < 9; ++i) {
        engine->Tick(0.1f);
    }
    EXPECT_FLOAT_EQ(engine->GetTime().timeScale, 0.5f);
    // Nine ticks made 0.9 s of the second slow-down; two more pass its 1 s with room for rounding.
    // The duration is not itself slowed: at half speed these eleven ticks would come to just 0.55
    // s.
    engine->Tick(0.1f);
    engine->Tick(0.1f);
    EXPECT_FLOAT_EQ(engine->GetTime().timeScale, 1.f);
}

// Requests for a time scale stack: while any stands the slowest applies, and each ends on its own,
// in any order, without putting back a speed it found (which may have ended meanwhile).
TEST_F(AppSystemTest, TimeScaleRequestsStackAndEndInAnyOrder) {
    struct Step {
        const char* action; // "pause", "slow" (0.35), "end pause", "end slow", "base 0.5", "base 1"
        // The engine's time scale directly after the action.
        float expected;
    };
    struct Case {
        const char* label;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"the pause ends first", {{"slow", 0.35f}, {"pause", 0.f}, {"end pause", 0.35f}, {"end slow", 1.f}}},
        {"the slow-down ends first", {{"slow", 0.35f}, {"pause", 0.f}, {"end slow", 0.f}, {"end pause", 1.f}}},
        {"a slow-down within a pause", {{"pause", 0.f}, {"slow", 0.f}, {"end slow", 0.f}, {"end pause", 1.f}}},
        {"the base scale under requests",
         {{"base 0.5", 0.5f}, {"slow", 0.35f}, {"end slow", 0.5f}, {"pause", 0.f}, {"base 1", 0.f},
          {"end pause", 1.f}}},
        {"ending twice changes nothing", {{"slow", 0.35f}, {"end slow", 1.f}, {"pause", 0.f}, {"end slow", 0.f},
                                          {"end pause", 1.f}}},
    };
    // One engine serves all the cases, so each must finish with the base scale at 1 and no request
    // standing, or the next would start from a wrong speed.
    Boot();
    auto& timeScale = *Brindle::GetSystem<TimeScale::TimeScaleSystem>();
    for (const Case& c : cases) {
        int pause = 0;
        // Keeps its number after the release. In the last case that stale number is released again
        // while the pause stands, so the pause must not have been given the same one.
        int slow = 0;
        for (const Step& step : c.steps) {
            // Held as a string so that the comparisons below look at the text and not at pointers.
            const std::string action = step.action;
            if (action == "pause") {
                pause = timeScale.Request(0.f);
            } else if (action == "slow") {
                slow = timeScale.Request(0.35f);
            } else if (action == "end pause") {
                timeScale.Release(pause);
            } else if (action == "end slow") {
                // A second end of the same request must not end another one.
                timeScale.Release(slow);
            } else if (action == "base 0.5") {
                timeScale.SetTimeScale(0.5f);
            } else if (action == "base 1") {
                timeScale.SetTimeScale(1.f);
            }
            EXPECT_FLOAT_EQ(engine->GetTime().timeScale, step.expected) << c.label << ", after " << action;
        }
        EXPECT_EQ(timeScale.RequestCount(), 0) << c.label;
    }
}

// The timed slow-down is a request too: its restore, due while a pause stands, must not start the
// game again under the pause.
TEST_F(AppSystemTest, ASlowDownEndingDuringAPauseLeavesThePause) {
    Boot();
    auto& timeScale = *Brindle::GetSystem<TimeScale::TimeScaleSystem>();
    timeScale.SetSlower(0.2f, 1.f);
    const int pause = timeScale.Request(0.f);
    // Twelve ticks make 1.2 s, past the slow-down's 1 s even though the game stands still. The
    // scale stays 0 under the pause, and going to 1 rather than 0.2 on release shows that the
    // slow-down had ended meanwhile.
    for (int i = 0; i < 12; ++i) {
        engine->Tick(0.1f);
    }
    EXPECT_FLOAT_EQ(engine->GetTime().timeScale, 0.f);
    timeScale.Release(pause);
    EXPECT_FLOAT_EQ(engine->GetTime().timeScale, 1.f);
}

TEST(AppSettingsContent, TheSettingsAssetIsReadFromContentAndChecked) {
    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    // Makes the "AppSettings" type known to the registries that the library reads with.
    RegisterFrameworkContent(components, assets);
    Engine::ContentLibrary content("unused", components, assets);
    Engine::ContentErrors errors;
    const auto* settings = content.LoadAsset<AppSettingsAsset>("settings", errors);
    EXPECT_EQ(settings, nullptr) << "there is no such file in this folder";
    // Drops the report of the missing file, so that the message of the assertion below is about
    // the JSON alone.
    errors.Clear();
    // The cast gives null both for a failed load and for an asset of another type, and the
    // assertion stops the test in either case.
    settings = dynamic_cast<const AppSettingsAsset*>(
        content.LoadAssetFromJson("settings", Engine::Json::parse(R"({"type": "AppSettings",
                                "fields": {"qualityLevel": "Medium", "saveFormat": "Binary", "logFilterType": "Warning"}})"),
                                  errors));
    ASSERT_NE(settings, nullptr) << errors.ToString();
    EXPECT_EQ(settings->qualityLevel, AppQuality::Medium);
    EXPECT_EQ(settings->saveFormat, Save::SaveFormat::Binary);
    EXPECT_EQ(settings->logFilterType, Engine::LogLevel::Warning);

    Engine::ContentErrors bad;
    // An unknown enum name refuses the whole asset instead of falling back to a default, and the
    // error quotes the offending value.
    EXPECT_EQ(content.LoadAssetFromJson("other", Engine::Json::parse(R"({"type": "AppSettings",
                                                                        "fields": {"qualityLevel": "Ultra"}})"),
                                        bad),
              nullptr);
    EXPECT_TRUE(bad.Contains("Ultra")) << bad.ToString();

    // The system reads the asset it is given rather than its own initial values.
    App::AppSystem system;
    // No engine is booted here: both getters must answer from the asset alone, without a start-up.
    system.settingsAsset = settings;
    EXPECT_EQ(system.SaveDataFormat(), Save::SaveFormat::Binary);
    EXPECT_EQ(system.QualityLevel(), AppQuality::Medium);
}

} // namespace
