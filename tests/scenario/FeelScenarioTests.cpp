// How the game teaches and answers the player, played through the headless runner: the first
// turn of the guy on a teaching level slows time and prompts her to let go.
#include "app/runner/GameInstall.h"
#include "app/runner/Session.h"
#include "engine/ui/Graphic.h"
#include "game/ui/tutorials/TapHandTutorial.h"
#include "game/ui/tutorials/TurnTutorial.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace Runner;
namespace fs = std::filesystem;
using BrindleGames::Tutorial::TapHandTutorial;
using BrindleGames::Tutorial::TurnTutorial;

namespace {

// The game's content playing one short level: two bags in her hands, the guy turns after 1.5 s.
class TeachingLevel {
public:
    TeachingLevel() {
        root = fs::temp_directory_path() /
               ("bagdash-feel-" + std::to_string(testing::UnitTest::GetInstance()->random_seed()));
        fs::remove_all(root);
        fs::copy(BAGDASH_CONTENT_DIR, root, fs::copy_options::recursive);
        std::ofstream(root / "levels/Teach.json")
            << R"({"type": "LevelData", "fields": {"levelControllerType": "DefaultLevelController", "id": "Teach",
              "characterData": {"percent": 0.04, "initialDummyShoppingBagCount": 2},
              "platformData": [{"length": 60, "width": 6.0, "shoppingBagData": [], "trashData": [], "girlData": []}],
              "suspectData": {"minFirstSuspectPeriod": 1.5, "maxFirstSuspectPeriod": 1.5},
              "levelEndData": {"stepCount": 2}}})";
        std::ofstream(root / "levels/catalogue.json")
            << R"({"type": "AllLevels", "fields": {"Levels": ["levels/Teach", "levels/Teach"]}})";
    }
    ~TeachingLevel() { fs::remove_all(root); }
    std::string Path() const { return root.string(); }

private:
    fs::path root;
};

class TeachingScenario : public testing::Test {
protected:
    void SetUp() override {
        Options o;
        o.contentDir = level.Path();
        o.frameTime = 1.f / 30.f;
        s = std::make_unique<Session>(o);
        s->SetInstaller(InstallGame);
        std::string error;
        ASSERT_TRUE(s->Boot(error)) << error;
        turn = s->GetEngine().FindFirstOfType<TurnTutorial>();
        ASSERT_NE(turn, nullptr) << "the boot scene teaches the turn";
    }

    // Steps until the event is in the trace (true) or the frames run out.
    bool StepUntil(const std::string& event, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (s->Trace().Find(event) >= 0) {
                return true;
            }
            s->Step();
        }
        return s->Trace().Find(event) >= 0;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            s->Step();
        }
    }
    void PressAndHold() {
        while (s->GetEngine().GetTime().time < 1.0) {
            s->Step();
        }
        s->Platform().Press(Engine::Vec2(540.f, 1100.f));
    }
    float TimeScale() { return s->GetEngine().GetTime().timeScale; }
    // The prompt on screen and its text, or "" when none shows.
    std::string Prompt() {
        for (TapHandTutorial* tap : s->GetEngine().FindAllOfType<TapHandTutorial>()) {
            if ((tap->IsVisible() || tap->IsAppearing()) && !tap->IsDisappearing() && tap->text) {
                return tap->text->text;
            }
        }
        return "";
    }

    TeachingLevel level;
    std::unique_ptr<Session> s;
    TurnTutorial* turn = nullptr;
};

TEST_F(TeachingScenario, HisFirstTurnSlowsTimeUntilSheLetsGoAndThePromptStaysUntilHeLooksAway) {
    PressAndHold();
    ASSERT_TRUE(StepUntil("SuspectStartedEvent", 300));
    Steps(3);
    EXPECT_FLOAT_EQ(TimeScale(), turn->slowTimeScale);
    EXPECT_EQ(Prompt(), turn->letGoText);

    s->Platform().Release();
    Steps(2);
    EXPECT_FLOAT_EQ(TimeScale(), 1.f) << "letting go gives normal speed back";
    EXPECT_EQ(Prompt(), turn->waitText);

    ASSERT_TRUE(StepUntil("SuspectFinishedUnsuccesfullyEvent", 300)) << "hidden, she is not caught";
    Steps(2);
    EXPECT_EQ(Prompt(), "");
    EXPECT_EQ(s->Trace().Find("GameFailedEvent"), -1);

    // Taught once a level: the next turn plays at full speed.
    s->Platform().Press(Engine::Vec2(540.f, 1100.f));
    const int firstTurn = s->Trace().Find("SuspectStartedEvent");
    for (int i = 0; i < 400 && s->Trace().Find("SuspectStartedEvent", firstTurn + 1) < 0; ++i) {
        s->Step();
    }
    ASSERT_GE(s->Trace().Find("SuspectStartedEvent", firstTurn + 1), 0);
    Steps(3);
    EXPECT_FLOAT_EQ(TimeScale(), 1.f);
    EXPECT_EQ(Prompt(), "");
}

TEST_F(TeachingScenario, HoldingThroughTheTurnIsCaughtAndTimeRunsAtFullSpeedAfterwards) {
    PressAndHold();
    ASSERT_TRUE(StepUntil("GameFailedEvent", 600));
    Steps(2);
    EXPECT_FLOAT_EQ(TimeScale(), 1.f);
    EXPECT_EQ(Prompt(), "");
}

TEST_F(TeachingScenario, LevelsBeyondTheTeachingOnesDoNotSlowDown) {
    turn->levelNumbers = {};
    PressAndHold();
    ASSERT_TRUE(StepUntil("SuspectStartedEvent", 300));
    Steps(3);
    EXPECT_FLOAT_EQ(TimeScale(), 1.f);
    EXPECT_EQ(Prompt(), "");
}

} // namespace
