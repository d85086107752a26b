// Levels played to their end through the headless runner by the level bot, which holds the screen,
// steers towards the next bag, hides on every suspicion and walks on when the guy turns back.
// Short test levels show each way a level ends; the authored levels are played in LevelBotTests.
#include "app/bot/LevelBot.h"
#include "app/runner/GameInstall.h"
#include "app/runner/Session.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ProceduralPose.h"
#include "engine/ui/Graphic.h"
#include "game/characters/shopper/BaseCharacter.h"
#include "game/flow/LevelSystem.h"
#include "game/framework/Brindle.h"
#include "game/framework/EventManager.h"
#include "game/framework/events/CharacterEvents.h"
#include "game/framework/events/DesignElementEvents.h"
#include "game/framework/events/LevelEvents.h"
#include "game/gameplay/CharacterParts.h"
#include "game/gameplay/bags/DummyShoppingBag.h"
#include "game/gameplay/bags/ShoppingBag.h"
#include "game/gameplay/girls/Girl.h"
#include "game/gameplay/stairs/LevelEnd.h"
#include "game/gameplay/stairs/StepGirl.h"
#include "game/gameplay/suspicion/DisguiseBag.h"
#include "game/ui/screens/LevelPanel.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace Runner;
namespace fs = std::filesystem;

namespace {

// The game's content with the level catalogue replaced by one level, so each run starts on it.
class LevelFolder {
public:
    LevelFolder(const std::string& name, const std::string& levelJson) {
        // The process id keeps test programs that run at the same time out of each other's
        // folders, and the name does so for levels within one program.
        root = fs::temp_directory_path() / ("bagdash-gameplay-" + name + "-" + std::to_string(::getpid()));
        // Leftovers have to go first: the copy below is not told to overwrite, so a file already
        // in place would make it throw.
        fs::remove_all(root);
        fs::copy(BAGDASH_CONTENT_DIR, root, fs::copy_options::recursive);
        const std::string key = "levels/" + name;
        // With empty JSON no level file is written, so the catalogue then names a level that has
        // to be in the copied content already.
        if (!levelJson.empty()) {
            std::ofstream(root / (key + ".json")) << levelJson;
        }
        // The first entry is the one the game loops back to; a fresh save starts on the second.
        std::ofstream(root / "levels/catalogue.json")
            << R"({"type": "AllLevels", "fields": {"Levels": [")" << key << R"(", ")" << key << R"("]}})";
    }
    // A catalogue of several levels in play order (the first is the one looped back to).
    LevelFolder(const std::string& name, const std::vector<std::pair<std::string, std::string>>& levels) {
        // Works as the one-level constructor does, but writes every level given and lists them in
        // the same order. Since a fresh save starts on the second entry, the first play is of the
        // second level passed in, not the first.
        root = fs::temp_directory_path() / ("bagdash-gameplay-" + name + "-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::copy(BAGDASH_CONTENT_DIR, root, fs::copy_options::recursive);
        std::string keys;
        for (const auto& [level, json] : levels) {
            std::ofstream(root / ("levels/" + level + ".json")) << json;
            // The separator is left out only before the first key, so levels A and B give
            // "levels/A", "levels/B" and the JSON list has no stray comma.
            keys += std::string(keys.empty() ? "" : ", ") + "\"levels/" + level + "\"";
        }
        // The unnamed stream closes at the end of the statement, so the catalogue is fully on disk
        // before a session reads it.
        std::ofstream(root / "levels/catalogue.json")
            << R"({"type": "AllLevels", "fields": {"Levels": [)" << keys << "]}}";
    }
    // The folder is declared before the session in each test, so the session is destroyed first
    // and its content stays on disk as long as it runs.
    ~LevelFolder() { fs::remove_all(root); }
    std::string Path() const { return root.string(); }

private:
    fs::path root;
};

// A level on one straight platform; the caller fills in bags, trash, girls and the rest.
std::string TestLevel(const std::string& id, int length, int startingBags, const std::string& bags,
                      const std::string& trash, const std::string& girls, float firstPeriod, int steps) {
    // Bags, trash and girls are pasted in as the inside of a JSON list: several objects need their
    // own commas, and an empty string gives an empty list. The shortest and longest first suspect
    // period get the same number, so the seed cannot move the first suspicion.
    return R"({"type": "LevelData", "fields": {"levelControllerType": "DefaultLevelController", "id": ")" +
           id + R"(", "characterData": {"percent": 0.04, "initialDummyShoppingBagCount": )" +
           std::to_string(startingBags) + R"(}, "platformData": [{"length": )" + std::to_string(length) +
           R"(, "width": 6.0, "shoppingBagData": [)" + bags + R"(], "trashData": [)" + trash +
           R"(], "girlData": [)" + girls + R"(]}], "suspectData": {"minFirstSuspectPeriod": )" +
           std::to_string(firstPeriod) + R"(, "maxFirstSuspectPeriod": )" + std::to_string(firstPeriod) +
           R"(}, "levelEndData": {"stepCount": )" + std::to_string(steps) + "}}}";
}

// Both flags stay false when the run ends in some way other than a win or the two fails Play looks
// for, so a test asserts the flag it wants and does not take "not won" for a fail.
struct Outcome {
    bool won = false;
    bool failed = false;
};

// The level bot's skilled player: steers to the next bag, hides on every suspicion.
class PlayerBot {
public:
    explicit PlayerBot(Session& session, Bot::PlayStyle style = Bot::PlayStyle::Skilled)
        : bot(session, style) {}
    Outcome Play(int maxFrames) {
        // The limit is turned from frames into seconds at the 30 frames a second that Boot sets,
        // so 900 frames become 30 seconds. Change the frame time there and this divisor has to
        // follow.
        const Bot::LevelRun run = bot.PlayLevel(maxFrames / 30.0);
        return {run.Won(), run.ending == Bot::Ending::Caught || run.ending == Bot::Ending::GirlAtTheEnd};
    }

private:
    Bot::LevelBot bot;
};

class GameplayScenario : public testing::Test {
protected:
    // The fixed seed and frame time make a run repeatable. A test that restarts the game passes
    // the same data folder to both boots, so that the second finds what the first saved.
    std::unique_ptr<Session> Boot(const LevelFolder& folder, uint64_t seed = 11,
                                  const std::string& dataDir = "") {
        Options o;
        o.contentDir = folder.Path();
        o.dataDir = dataDir;
        o.seed = seed;
        o.frameTime = 1.f / 30.f;
        auto session = std::make_unique<Session>(o);
        session->SetInstaller(InstallGame);
        std::string error;
        // EXPECT and not ASSERT, because gtest's ASSERT macros can only leave a function that
        // returns void. After a failed boot the test therefore still gets a session and goes on
        // with the failure recorded.
        EXPECT_TRUE(session->Boot(error)) << error;
        return session;
    }

    // The events in the order given must all be in the trace, in that order.
    static void ExpectInOrder(const Session& s, const std::vector<std::string>& order) {
        // Each search begins just past the last match, so a name listed twice needs two events in
        // the trace. Other events may lie in between; where the exact number matters a test adds a
        // Count.
        int from = 0;
        for (const std::string& name : order) {
            int i = s.Trace().Find(name, from);
            EXPECT_GE(i, 0) << name << " missing or out of order; trace: " << Names(s);
            // A missing name leaves the starting point where it was, so the names after it are
            // still checked and one gap does not fail the rest of the list.
            from = i < 0 ? from : i + 1;
        }
    }
    static int Count(const Session& s, const std::string& name) {
        int n = 0;
        for (const TraceEntry& e : s.Trace().Events()) {
            n += e.event == name ? 1 : 0;
        }
        return n;
    }
    static std::string Names(const Session& s) {
        std::string out;
        for (const TraceEntry& e : s.Trace().Events()) {
            // Touch events would swamp a failure message. The filter goes by part of the name, so
            // FirstInputEvent is left out too: its absence from a printed trace does not mean it
            // was not raised.
            if (e.event.find("Input") == std::string::npos && e.event.find("Pointer") == std::string::npos) {
                out += e.event + " ";
            }
        }
        return out;
    }
    // The state her animator was asked for (it enters it on its next update).
    static bool ShopperAsked(Session& s, const std::string& state) {
        auto* character = s.GetEngine().FindFirstOfType<BrindleGames::GamePlay::Characters::BaseCharacter>();
        auto* animator =
            character ? character->GetSceneObject().GetComponentInChildren<Engine::Animator>(true) : nullptr;
        // A missing character or animator also reads as false, so an EXPECT_FALSE on one state
        // proves something only beside an EXPECT_TRUE on the other.
        return animator && animator->GetBool(state);
    }
    static int CarriedBags(Session& s) {
        auto* character = s.GetEngine().FindFirstOfType<BrindleGames::GamePlay::Characters::BaseCharacter>();
        // Without a character the answer is -1, which no expected count equals, so a test that
        // expects 0 bags cannot pass because she is gone.
        return character ? BrindleGames::GamePlay::Characters::CarriedBagCount(*character) : -1;
    }

    // The common start of every expected order, from loading to play; Then adds what a test
    // expects after it.
    const std::vector<std::string> loadAndStart = {
        "LevelUnloadedEvent", "PlatformsSpawnedEvent", "CharacterSpawnedEvent", "LevelLoadedEvent",
        "GameReadyEvent",     "FirstInputEvent",       "GamePlayingEvent"};
};

// The first list is taken by value, so the fixture's own list is not changed by the appending.
std::vector<std::string> Then(std::vector<std::string> first, const std::vector<std::string>& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
}

} // namespace

TEST_F(GameplayScenario, BagsForEveryStairWinAtTheTopWithTheKick) {
    // Three bags for two stairs: two are dropped on the climb and 3 - 2 = 1 is left at the top.
    // The first suspect period of 60 lies beyond the 30 seconds played, so no suspicion cuts in.
    LevelFolder folder("TestWin", TestLevel("TestWin", 14, 3, "", "", "", 60.f, 2));
    auto s = Boot(folder);
    Outcome out = PlayerBot(*s).Play(900);
    ASSERT_TRUE(out.won) << Names(*s);
    ExpectInOrder(*s, Then(loadAndStart, {"LevelEndTriggeredEvent", "CharacterStairBagDroppedEvent",
                                          "CharacterStairBagDroppedEvent", "CharacterReachedLevelEndTopEvent",
                                          "GamePlayingEndEvent", "GameWonEvent"}));
    // The ordered check would also accept a third drop, so the exact number is checked here.
    EXPECT_EQ(Count(*s, "CharacterStairBagDroppedEvent"), 2);
    EXPECT_EQ(Count(*s, "StepGirlDummyShoppingBagThrownEvent"), 2);
    EXPECT_EQ(s->Trace().Find("SuspectStartedEvent"), -1);
    EXPECT_TRUE(ShopperAsked(*s, "Win"));
    EXPECT_FALSE(ShopperAsked(*s, "AlternativeWin"));
    EXPECT_EQ(CarriedBags(*s), 1) << "the bag beyond the stairs stays in her hands";
}

TEST_F(GameplayScenario, RunningOutOfBagsOnTheStairsIsTheAlternativeWin) {
    // One bag for three stairs: she climbs one, cannot reach the top, and the level still counts
    // as won.
    LevelFolder folder("TestAltWin", TestLevel("TestAltWin", 14, 1, "", "", "", 60.f, 3));
    auto s = Boot(folder);
    Outcome out = PlayerBot(*s).Play(900);
    ASSERT_TRUE(out.won) << Names(*s);
    ExpectInOrder(*s, Then(loadAndStart,
                           {"LevelEndTriggeredEvent", "CharacterStairBagDroppedEvent",
                            "CharacterCannotReachLevelEndTopEvent", "GamePlayingEndEvent", "GameWonEvent"}));
    EXPECT_EQ(Count(*s, "CharacterStairBagDroppedEvent"), 1);
    EXPECT_EQ(s->Trace().Find("CharacterReachedLevelEndTopEvent"), -1);
    EXPECT_TRUE(ShopperAsked(*s, "AlternativeWin"));
    EXPECT_FALSE(ShopperAsked(*s, "Win"));
}

TEST_F(GameplayScenario, KnockingABinWithNoBagToHideBehindIsCaught) {
    // The bin stands in her way and she does not steer round it; with no bag she cannot hide when
    // the guy turns round at once.
    LevelFolder folder("TestCatch", TestLevel("TestCatch", 20, 0, "",
                                              R"({"percent": 0.25, "offset": [0, 0, 0]})", "", 60.f, 2));
    auto s = Boot(folder);
    Outcome out = PlayerBot(*s, Bot::PlayStyle::Hider).Play(900);
    ASSERT_TRUE(out.failed) << Names(*s);
    // The suspicion comes from the knocked bin, as the timed one is set past the end of the run.
    // It finishing "successfully" is the guy's success, so a fail follows it.
    ExpectInOrder(*s, Then(loadAndStart,
                           {"TrashTriggeredEvent", "SuspectStartedEvent", "SuspectFinishedSuccessfullyEvent",
                            "GamePlayingEndEvent", "GameFailedEvent"}));
    EXPECT_EQ(s->Trace().Find("LevelEndTriggeredEvent"), -1);
    EXPECT_EQ(s->Trace().Find("GameWonEvent"), -1);
}

TEST_F(GameplayScenario, AGirlStillWithTheGuyAtTheLevelEndFailsIt) {
    // She starts with no bags and the level has none to pick up, so the girl is never dismissed
    // and is still there at the level end.
    LevelFolder folder("TestGirl",
                       TestLevel("TestGirl", 16, 0, "", "",
                                 R"({"percent": 0.3, "initialHealth": 3, "alignment": "Right"})", 60.f, 2));
    auto s = Boot(folder);
    Outcome out = PlayerBot(*s).Play(900);
    ASSERT_TRUE(out.failed) << Names(*s);
    ExpectInOrder(*s, Then(loadAndStart, {"GirlDoneChasingEvent", "LevelEndTriggeredEvent",
                                          "GamePlayingEndEvent", "GameFailedEvent"}));
    EXPECT_EQ(s->Trace().Find("CharacterStairBagDroppedEvent"), -1) << "no climb after a fail";
    EXPECT_EQ(s->Trace().Find("GirlDismissedEvent"), -1);
}

TEST_F(GameplayScenario, AWonLevelSurvivesAQuitAndARestart) {
    LevelFolder folder("TestQuit", TestLevel("TestQuit", 14, 3, "", "", "", 60.f, 2));
    // The save lives outside the level folder and outlasts both sessions; it is the only thing
    // handed from the first to the second by this test.
    const fs::path data = fs::temp_directory_path() / ("bagdash-quit-data-" + std::to_string(::getpid()));
    fs::remove_all(data);
    fs::create_directories(data);
    auto currentLevel = [] {
        auto* levels = BrindleGames::Brindle::GetSystem<BrindleGames::Levels::LevelSystem>();
        return levels ? levels->HighestLevelNumber() : -1;
    };
    // These stand outside the blocks because each block destroys its session at its end: the
    // second boot must come after the first game is gone, as it would in a real restart.
    int before = 0;
    int won = 0;
    {
        auto s = Boot(folder, 11, data.string());
        before = currentLevel();
        ASSERT_TRUE(PlayerBot(*s).Play(900).won) << Names(*s);
        won = currentLevel();
        // Without this the last comparison would prove nothing: a level number that never moved
        // would also be the same after the restart.
        ASSERT_NE(won, before);
        // Closing the window: no pause of its own comes first.
        s->Platform().Quit();
        // Stops as soon as Step reports the end, with ten frames as the limit; the check after it
        // tells a real quit from a loop that merely ran out.
        for (int i = 0; i < 10 && s->Step(); ++i) {
        }
        ASSERT_TRUE(s->GetEngine().QuitRequested());
    }
    {
        auto s = Boot(folder, 11, data.string());
        for (int i = 0; i < 5; ++i) {
            ASSERT_TRUE(s->Step());
        }
        EXPECT_EQ(currentLevel(), won) << "the level won before the quit was lost";
    }
    fs::remove_all(data);
}

TEST_F(GameplayScenario, TheLevelLabelShowsTheLevelReachedOnEveryLevelAfterNextAndRetry) {
    const std::string girl =
        TestLevel("TestLabelGirl", 16, 0, "", "",
                  R"({"percent": 0.3, "initialHealth": 3, "alignment": "Right"})", 60.f, 2);
    // A fresh save starts on the second entry, so TestLabelWin2 is won first, Next leads to
    // TestLabelGirl and Retry plays that again. TestLabelWin only fills the loop-back place.
    LevelFolder folder("TestLabel",
                       {{"TestLabelWin", TestLevel("TestLabelWin", 14, 3, "", "", "", 60.f, 2)},
                        {"TestLabelWin2", TestLevel("TestLabelWin2", 14, 3, "", "", "", 60.f, 2)},
                        {"TestLabelGirl", girl}});
    auto s = Boot(folder);
    using namespace BrindleGames;
    auto highest = [] { return Brindle::GetSystem<Levels::LevelSystem>()->HighestLevelNumber(); };
    // The in-play screen is hidden once the level is over; its label keeps what it showed.
    auto label = [&] {
        auto* panel = s->GetEngine().FindFirstOfType<GamePlay::UI::LevelPanel>(true);
        return panel && panel->levelText ? panel->levelText->GetText() : std::string("(no label)");
    };
    Bot::LevelBot bot(*s, Bot::PlayStyle::Skilled);

    ASSERT_TRUE(bot.PlayLevel(30.0).Won()) << Names(*s);
    // The win has already moved the highest level on by one, so the level just played is one less:
    // if it now reads 2, the label must still say "Level 1".
    const int first = highest() - 1;
    EXPECT_EQ(label(), "Level " + std::to_string(first));

    ASSERT_TRUE(bot.TapOutcomeButton()) << "Next";
    EXPECT_EQ(bot.PlayLevel(30.0).ending, Bot::Ending::GirlAtTheEnd) << Names(*s);
    EXPECT_EQ(label(), "Level " + std::to_string(first + 1)) << "after Next";

    ASSERT_TRUE(bot.TapOutcomeButton()) << "Retry";
    EXPECT_EQ(bot.PlayLevel(30.0).ending, Bot::Ending::GirlAtTheEnd) << Names(*s);
    // Two fails in a row must not move the number, so it stays where the single win put it.
    EXPECT_EQ(highest(), first + 1);
    EXPECT_EQ(label(), "Level " + std::to_string(first + 1)) << "after Retry";
}

// The stairs as built for a level with more stairs than step materials: they take the materials in
// turn, and the top platform wears the last stair's.
TEST_F(GameplayScenario, TheStairsTakeTheStepMaterialsInTurnAndTheTopTheLastStairs) {
    LevelFolder folder("TestStairs", TestLevel("TestStairs", 14, 0, "", "", "", 60.f, 8));
    auto s = Boot(folder);
    // Nobody plays here; the session is only stepped until the level has loaded, for at most 120
    // frames, or four seconds.
    for (int i = 0; i < 120 && Count(*s, "LevelLoadedEvent") == 0; ++i) {
        ASSERT_TRUE(s->Step());
    }
    using namespace BrindleGames::GamePlay::DesignElements::LevelEnds;
    auto* end = s->GetEngine().FindFirstOfType<LevelEnd>();
    ASSERT_NE(end, nullptr);
    StepsController* steps = end->StepsController();
    ASSERT_NE(steps, nullptr);
    const auto& materials = steps->materials;
    // With a single material every stair would match whatever the order, so at least two are
    // needed for the test to mean anything.
    ASSERT_GE(materials.size(), 2u);
    ASSERT_LT(materials.size(), 8u) << "the level must wrap round the list";
    ASSERT_EQ(steps->SpawnedElements().size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        const BaseStep* step = steps->SpawnedElements()[i];
        // An empty list would skip the loop below and let the stair pass unchecked.
        ASSERT_FALSE(step->meshRenderers.empty());
        for (const auto& renderer : step->meshRenderers) {
            ASSERT_TRUE(renderer);
            // With three materials, for example, stairs 0 to 7 take 0, 1, 2, 0, 1, 2, 0, 1.
            EXPECT_EQ(renderer->material, materials[i % materials.size()]) << "stair " << i;
        }
    }
    ASSERT_NE(end->TopPlatformController(), nullptr);
    const BaseTopPlatform* top = end->TopPlatformController()->TopPlatform();
    ASSERT_NE(top, nullptr);
    const auto* topRenderer = top->GetSceneObject().GetComponentInChildren<Engine::MeshRenderer>();
    ASSERT_NE(topRenderer, nullptr);
    // Stair 7 is the last of the eight, so with three materials the top would wear number 1.
    EXPECT_EQ(topRenderer->material, materials[7 % materials.size()]);
}

// Each stair takes one bag; she reaches the guy only with a bag for every stair, and with none
// she stops at the foot. Both end in a win.
struct ClimbCase {
    // Goes into both the level id and the test's name, so it has to be unique and made of letters
    // and digits only.
    const char* name;
    int bags;
    int steps;
    bool reachesTop;
};

// gtest finds this by the argument's type and prints the case's name in messages in place of its
// raw bytes.
void PrintTo(const ClimbCase& c, std::ostream* os) {
    *os << c.name;
}

class Climb : public GameplayScenario, public testing::WithParamInterface<ClimbCase> {};

TEST_P(Climb, OneStairPerBagAndTheTopOnlyWithEnough) {
    const ClimbCase c = GetParam();
    const std::string id = std::string("TestClimb") + c.name;
    LevelFolder folder(id, TestLevel(id, 14, c.bags, "", "", "", 60.f, c.steps));
    auto s = Boot(folder);
    Outcome out = PlayerBot(*s).Play(900);
    ASSERT_TRUE(out.won) << Names(*s);
    // She climbs until either bags or stairs run out: 0 bags on 3 stairs give 0, 3 bags on 3
    // stairs give 3.
    const int climbed = std::min(c.bags, c.steps);
    EXPECT_EQ(Count(*s, "CharacterStairBagDroppedEvent"), climbed);
    EXPECT_EQ(Count(*s, "StepGirlDummyShoppingBagThrownEvent"), climbed);
    // Exactly one of the two endings is raised, once; the other must be absent.
    EXPECT_EQ(Count(*s, "CharacterReachedLevelEndTopEvent"), c.reachesTop ? 1 : 0);
    EXPECT_EQ(Count(*s, "CharacterCannotReachLevelEndTopEvent"), c.reachesTop ? 0 : 1);
    EXPECT_TRUE(ShopperAsked(*s, c.reachesTop ? "Win" : "AlternativeWin"));
    EXPECT_EQ(CarriedBags(*s), c.bags - climbed);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Climb,
    testing::Values(ClimbCase{"NoBags", 0, 3, false}, ClimbCase{"OneBagPerStair", 3, 3, true},
                    ClimbCase{"NoStairs", 2, 0, true}), // 0 of 0 stairs is every stair
    [](const testing::TestParamInfo<ClimbCase>& info) { return std::string(info.param.name); });

namespace {

float ShopperX(Session& s) {
    auto* character = s.GetEngine().FindFirstOfType<BrindleGames::GamePlay::Characters::BaseCharacter>();
    return character ? character->GetTransform().Position().x : 1e9f;
}

// A finger on the screen, driven frame by frame: the scenario's own hand where the bot's steering
// would hide what the first press does.
class Finger {
public:
    explicit Finger(Session& session) : s(session) {}

    // Touches the middle of the screen once the level's tutorial invites it, lifting and touching
    // again until play starts (the input opens as the tutorial settles); the finger stays down.
    bool PressUntilPlaying(double maxSeconds = 20.0) {
        const int playingBefore = CountOf("GamePlayingEvent");
        const double giveUpAt = s.GetEngine().GetTime().time + maxSeconds;
        double pressedAt = -1.0;
        while (CountOf("GamePlayingEvent") == playingBefore) {
            const double now = s.GetEngine().GetTime().time;
            if (now > giveUpAt || !s.Step()) {
                return false;
            }
            if (down && now - pressedAt > 0.5) {
                Lift();
            } else if (!down && (pressedAt < 0.0 || now - pressedAt > 0.6)) {
                x = s.GetOptions().width * 0.5f;
                s.Platform().Press(Engine::Vec2(x, y()));
                down = true;
                pressedAt = now;
            }
        }
        return down;
    }
    // Holds the screen, dragging sideways by dx pixels a frame, until the level is won or lost;
    // whereAtTheLevelEnd is the shopper's x when the guy reached the level end.
    bool DragUntilTheEnd(float dx, float& whereAtTheLevelEnd, double maxSeconds = 30.0) {
        const int endsBefore = CountOf("GameWonEvent") + CountOf("GameFailedEvent");
        int levelEndsBefore = CountOf("LevelEndTriggeredEvent");
        const double giveUpAt = s.GetEngine().GetTime().time + maxSeconds;
        while (CountOf("GameWonEvent") + CountOf("GameFailedEvent") == endsBefore) {
            if (s.GetEngine().GetTime().time > giveUpAt) {
                return false;
            }
            x = std::clamp(x + dx, 1.f, s.GetOptions().width - 1.f);
            s.Platform().Move(Engine::Vec2(x, y()));
            if (!s.Step()) {
                return false;
            }
            if (CountOf("LevelEndTriggeredEvent") > levelEndsBefore && levelEndsBefore >= 0) {
                whereAtTheLevelEnd = ShopperX(s);
                levelEndsBefore = -1;
            }
        }
        Lift();
        return true;
    }
    void Lift() {
        if (down) {
            s.Platform().Release();
            down = false;
        }
    }

private:
    int CountOf(const std::string& name) const {
        int n = 0;
        for (const TraceEntry& e : s.Trace().Events()) {
            n += e.event == name ? 1 : 0;
        }
        return n;
    }
    float y() const { return s.GetOptions().height * 0.4f; }

    Session& s;
    bool down = false;
    float x = 0.f;
};

} // namespace

// A level that ends while she still slides sideways (the finger moving at the level end), then the
// next attempt: its first press, held still, leaves her where that level put her.
struct SlideCase {
    const char* name;
    std::string level;
    bool won;
};

void PrintTo(const SlideCase& c, std::ostream* os) {
    *os << c.name;
}

class SlideAtTheEnd : public GameplayScenario, public testing::WithParamInterface<SlideCase> {};

TEST_P(SlideAtTheEnd, DoesNotCarryIntoTheFirstPressOfTheNextAttempt) {
    const SlideCase c = GetParam();
    LevelFolder folder(c.name, c.level);
    auto s = Boot(folder);
    Finger finger(*s);
    ASSERT_TRUE(finger.PressUntilPlaying()) << Names(*s);
    float atTheLevelEnd = 0.f;
    ASSERT_TRUE(finger.DragUntilTheEnd(2.f, atTheLevelEnd)) << Names(*s);
    ASSERT_EQ(Count(*s, c.won ? "GameWonEvent" : "GameFailedEvent"), 1) << Names(*s);
    ASSERT_GT(atTheLevelEnd, 0.3f) << "she was steered off the middle";

    Bot::LevelBot bot(*s, Bot::PlayStyle::Skilled);
    ASSERT_TRUE(bot.TapOutcomeButton()) << (c.won ? "Next" : "Retry");
    ASSERT_TRUE(finger.PressUntilPlaying()) << Names(*s);
    for (int frame = 0; frame < 30; ++frame) {
        ASSERT_TRUE(s->Step());
        ASSERT_NEAR(ShopperX(*s), 0.f, 1e-3f) << "frame " << frame << " of a finger held still";
    }
    finger.Lift();
}

INSTANTIATE_TEST_SUITE_P(
    Table, SlideAtTheEnd,
    testing::Values(SlideCase{"TestSlideNext", TestLevel("TestSlideNext", 14, 3, "", "", "", 60.f, 2), true},
                    SlideCase{"TestSlideRetry",
                              TestLevel("TestSlideRetry", 16, 0, "", "",
                                        R"({"percent": 0.3, "initialHealth": 3, "alignment": "Right"})",
                                        60.f, 2),
                              false}),
    [](const testing::TestParamInfo<SlideCase>& info) { return std::string(info.param.name); });

// A girl standing within reach of the stairs: the guy does not meet her before the level end, but
// passes her on his way up while she climbs. Play still goes on for the climb; no bag may go to her,
// for the stairs need every one.
TEST_F(GameplayScenario, AGirlTheGuyPassesOnTheStairsGetsNoBagFromTheClimb) {
    LevelFolder folder("TestStairGirl",
                       TestLevel("TestStairGirl", 14, 3, "", "",
                                 R"({"percent": 0.3, "initialHealth": 3, "alignment": "Right"})", 60.f, 3));
    auto s = Boot(folder);
    for (int i = 0; i < 300 && Count(*s, "LevelLoadedEvent") == 0; ++i) {
        ASSERT_TRUE(s->Step());
    }
    // Moved where a level could not put her: 1 m before the level end, so past its trigger.
    auto* girl = s->GetEngine().FindFirstOfType<BrindleGames::GamePlay::DesignElements::Girls::Girl>();
    ASSERT_NE(girl, nullptr);
    const Engine::Vec3 at = girl->GetTransform().Position();
    girl->GetTransform().SetPosition(Engine::Vec3(at.x, at.y, 13.f));

    Outcome out = PlayerBot(*s).Play(900);
    ASSERT_TRUE(out.won) << Names(*s);
    const int levelEnd = s->Trace().Find("LevelEndTriggeredEvent");
    ASSERT_GE(levelEnd, 0);
    ASSERT_GE(s->Trace().Find("GirlDoneChasingEvent", levelEnd), 0) << "the guy met her on the stairs";
    EXPECT_EQ(s->Trace().Find("DummyShoppingBagThrowStartedEvent", levelEnd), -1) << Names(*s);
    EXPECT_EQ(Count(*s, "CharacterStairBagDroppedEvent"), 3);
    EXPECT_EQ(Count(*s, "StepGirlDummyShoppingBagThrownEvent"), 3);
    EXPECT_EQ(Count(*s, "CharacterReachedLevelEndTopEvent"), 1);
}

namespace {

namespace CharacterEvents = BrindleGames::GamePlay::Characters::Events;
using Bus = BrindleGames::EventSystem::EventManager;

// Throws in the middle of the climb, from a handler heard before the game's own.
template <class E> class Breaker : public Engine::Component {
public:
    int at = 0; // for a stair event: the stair it breaks on
    void OnEnable() override { Bus::RegisterHandler<&Breaker::On>(this); }
    void OnDisable() override { Bus::UnregisterHandler<&Breaker::On>(this); }
    void On(const E& e) {
        if constexpr (std::is_same_v<E, CharacterEvents::CharacterStairBagDroppedEvent>) {
            if (e.StepNumber() != at) {
                return;
            }
        }
        throw std::runtime_error("broken on purpose");
    }
};

} // namespace

namespace {

// Watches, frame by frame, the bags a player sees leave her hands: every thrown bag from its throw
// until it arrives, and every step girl's bag from the frame it appears.
class BagWatch : public Engine::Component {
public:
    struct Shown {
        int level;
        float weight; // how far open when first seen
    };
    int level = 0;
    int throws = 0;
    int backInHerHands = 0;
    std::vector<Shown> shown;

    void OnEnable() override {
        BrindleGames::EventSystem::EventManager::RegisterHandler<&BagWatch::OnLevelLoaded>(this);
        BrindleGames::EventSystem::EventManager::RegisterHandler<&BagWatch::OnThrowStarted>(this);
        BrindleGames::EventSystem::EventManager::RegisterHandler<&BagWatch::OnThrown>(this);
    }
    void OnDisable() override {
        BrindleGames::EventSystem::EventManager::UnregisterHandler<&BagWatch::OnLevelLoaded>(this);
        BrindleGames::EventSystem::EventManager::UnregisterHandler<&BagWatch::OnThrowStarted>(this);
        BrindleGames::EventSystem::EventManager::UnregisterHandler<&BagWatch::OnThrown>(this);
    }
    void OnLevelLoaded(const BrindleGames::Levels::LevelLoadedEvent&) { ++level; }
    void OnThrowStarted(const BrindleGames::GamePlay::DesignElements::Events::DummyShoppingBagThrowStartedEvent& e) {
        ++throws;
        flying.emplace_back(e.DummyShoppingBag()->GetSceneObject());
    }
    void OnThrown(const BrindleGames::GamePlay::DesignElements::Events::DummyShoppingBagThrownEvent& e) {
        std::erase_if(flying, [&](const Engine::Ref<Engine::SceneObject>& bag) {
            return !bag || bag.Get() == &e.DummyShoppingBag()->GetSceneObject();
        });
    }
    void LateUpdate() override {
        for (const Engine::Ref<Engine::SceneObject>& bag : flying) {
            if (bag && bag->ActiveInHierarchy() && bag->GetTransform().Parent()) {
                ++backInHerHands;
            }
        }
        using BrindleGames::GamePlay::DesignElements::LevelEnds::StepGirlAnimatorController;
        for (StepGirlAnimatorController* girl : GetEngine().FindAllOfType<StepGirlAnimatorController>()) {
            auto* bag = girl->DisguiseBag();
            const bool active = bag && bag->GetSceneObject().ActiveInHierarchy();
            bool& was = seen[girl];
            if (active && !was) {
                shown.push_back({level, bag->GetBlendShapeWeight(0)});
            }
            was = active;
        }
    }

private:
    std::vector<Engine::Ref<Engine::SceneObject>> flying;
    std::map<const void*, bool> seen;
};

} // namespace

// Something inside the climb throws: the error is logged and the level still ends, won, and its
// won screen leads on. It never stays in play with the input off.
struct BrokenClimbCase {
    const char* name;
    std::function<void(Engine::SceneObject&)> breaker;
    const char* outcome;
};

void PrintTo(const BrokenClimbCase& c, std::ostream* os) {
    *os << c.name;
}

class BrokenClimb : public GameplayScenario, public testing::WithParamInterface<BrokenClimbCase> {};

TEST_P(BrokenClimb, EndsTheLevelWithAnError) {
    const BrokenClimbCase& c = GetParam();
    const std::string id = std::string("TestBroken") + c.name;
    LevelFolder folder(id, TestLevel(id, 14, 2, "", "", "", 60.f, 2));
    auto s = Boot(folder);
    for (int i = 0; i < 300 && Count(*s, "LevelLoadedEvent") == 0; ++i) {
        ASSERT_TRUE(s->Step());
    }
    c.breaker(s->GetEngine().CreateObject("Breaker"));
    Engine::LogCapture log;
    Outcome out = PlayerBot(*s).Play(900);
    ASSERT_TRUE(out.won) << Names(*s);
    EXPECT_EQ(Count(*s, c.outcome), 1) << Names(*s);
    EXPECT_EQ(Count(*s, "GameWonEvent"), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "climb"));
    Bot::LevelBot bot(*s, Bot::PlayStyle::Skilled);
    EXPECT_TRUE(bot.TapOutcomeButton()) << "the won screen leads on";
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenClimb,
    testing::Values(
        // She stands on the last stair, short of the top.
        BrokenClimbCase{"LastHandOver",
                        [](Engine::SceneObject& o) {
                            o.AddComponent<Breaker<CharacterEvents::CharacterStairBagDroppedEvent>>().at = 1;
                        },
                        "CharacterCannotReachLevelEndTopEvent"},
        // The top was reached; its announcement breaks before the level end hears of it.
        BrokenClimbCase{"TopAnnouncement",
                        [](Engine::SceneObject& o) {
                            o.AddComponent<Breaker<CharacterEvents::CharacterReachedLevelEndTopEvent>>();
                        },
                        "CharacterReachedLevelEndTopEvent"}),
    [](const testing::TestParamInfo<BrokenClimbCase>& info) { return std::string(info.param.name); });

// Two shipped levels one after the other, as a player meets them: the second reuses the first's
// pooled stairs and bags. A thrown bag flies to its girl even when it was thrown before it reached
// her hands, and every step girl's bag opens over its time, on the second level too.
TEST_F(GameplayScenario, ThrownAndHandedBagsLookRightOnTwoShippedLevelsInARow) {
    Options o;
    o.contentDir = BAGDASH_CONTENT_DIR;
    o.seed = 3;
    o.frameTime = 1.f / 30.f;
    Session s(o);
    s.SetInstaller(InstallGame);
    s.AddAfterBoot([](Session&) {
        BrindleGames::Brindle::GetSystem<BrindleGames::Levels::LevelSystem>()->SetCurrentLevelNumberViaID("Level19");
    });
    std::string error;
    ASSERT_TRUE(s.Boot(error)) << error;
    auto& watch = s.GetEngine().CreateObject("BagWatch").AddComponent<BagWatch>();
    Bot::LevelBot bot(s, Bot::PlayStyle::Skilled);
    for (const char* id : {"Level19", "Level20"}) {
        const Bot::LevelRun run = bot.PlayLevel();
        ASSERT_EQ(run.levelId, id);
        ASSERT_TRUE(run.Won()) << id << ": " << Bot::EndingName(run.ending);
        ASSERT_GT(run.stairsClimbed, 0) << id;
        ASSERT_TRUE(bot.TapOutcomeButton()) << id;
    }
    EXPECT_GT(watch.throws, 0);
    EXPECT_EQ(watch.backInHerHands, 0) << "frames in which a thrown bag was back in her hands";
    int onTheSecond = 0;
    for (const BagWatch::Shown& bag : watch.shown) {
        onTheSecond += bag.level == 2 ? 1 : 0;
        EXPECT_LT(bag.weight, 50.f) << "a step girl's bag on level " << bag.level << " popped open";
    }
    EXPECT_GT(onTheSecond, 0) << "the second level's stairs were climbed";
}

// A girl still on her way to the guy when the level end fails the level stops where she is and
// stands there on the failed screen; she does not arrive, nor walk on the spot.
TEST_F(GameplayScenario, AGirlStillRunningWhenTheLevelEndFailsItStandsOnTheFailedScreen) {
    LevelFolder folder("TestLateGirl",
                       TestLevel("TestLateGirl", 30, 0, "", "",
                                 R"({"percent": 0.92, "initialHealth": 3, "alignment": "Right"})", 60.f, 2));
    auto s = Boot(folder);
    Outcome out = PlayerBot(*s).Play(900);
    ASSERT_TRUE(out.failed) << Names(*s);
    ASSERT_EQ(s->Trace().Find("GirlDoneChasingEvent"), -1) << "she had reached him: " << Names(*s);
    auto* girl = s->GetEngine().FindFirstOfType<BrindleGames::GamePlay::DesignElements::Girls::Girl>();
    ASSERT_NE(girl, nullptr);
    ASSERT_TRUE(girl->AnimatorController()->IsAttractedToGuy()) << "the guy had passed her";
    const Engine::Vec3 stoppedAt = girl->GetTransform().Position();
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(s->Step());
    }
    EXPECT_EQ(girl->GetTransform().Position(), stoppedAt);
    EXPECT_FALSE(girl->MovementController()->IsChasing());
    EXPECT_FALSE(girl->MovementController()->IsChasingDone());
    auto* animator = girl->GetSceneObject().GetComponentInChildren<Engine::Animator>(true);
    auto* pose = girl->GetSceneObject().GetComponentInChildren<Engine::ProceduralPose>(true);
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(pose, nullptr);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_EQ(pose->CurrentPose(), "Idle");
    EXPECT_FLOAT_EQ(pose->BlendWeight(), 1.f) << "still blending out of her run";
}
