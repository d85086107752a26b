// The authored levels, played by the level bot on the two test seeds of content/playtest/targets.json:
// each level is won by a skilled player, who climbs at least the stairs its author asked for in a
// play time inside its band, and lost by one who holds the screen throughout. On the second seed
// the whole catalogue is won in one session, level after level, back round to the first. The full
// table over more seeds is `bagdash levels report`.
#include "app/bot/LevelBot.h"
#include "app/bot/LevelReport.h"
#include "app/runner/GameInstall.h"
#include "app/runner/Session.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"
#include "game/flow/LevelSystem.h"
#include "game/framework/Brindle.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

const Bot::Targets& TheTargets() {
    static const Bot::Targets targets = [] {
        Bot::Targets t;
        std::string error;
        if (!Bot::LoadTargets(Bot::TargetsPath(BAGDASH_CONTENT_DIR), t, error)) {
            ADD_FAILURE() << error;
        }
        return t;
    }();
    return targets;
}

std::vector<std::string> CatalogueIds() {
    std::string error;
    std::vector<std::string> ids = Bot::CatalogueLevelIds(BAGDASH_CONTENT_DIR, error);
    if (ids.empty()) {
        // Still one case, so that the failure is reported rather than the suite being empty.
        ids.push_back("catalogue unreadable: " + error);
    }
    return ids;
}

std::string Describe(const Bot::LevelRun& r) {
    std::ostringstream out;
    out << r.levelId << " seed " << r.seed << " " << Bot::StyleName(r.style) << ": "
        << Bot::EndingName(r.ending) << ", stairs " << r.stairsClimbed << "/" << r.stairs << ", bags "
        << r.bagsCollected << "/" << r.bags << ", suspicions " << r.suspicions << ", throws " << r.throws
        << ", bins " << r.binsKnocked << ", " << r.playTime << " s";
    return out.str();
}

// The icons of coin flights, on screen or not.
int CoinIcons(Engine::Engine& engine) {
    int n = 0;
    for (const Engine::Image* image : engine.FindAllOfType<Engine::Image>(true)) {
        n += image->GetSceneObject().Name() == "CurrencyIcon" ? 1 : 0;
    }
    return n;
}

class AuthoredLevel : public testing::TestWithParam<std::string> {};

// The first test seed, each level in a session of its own; the second seed is the catalogue session
// below, which holds every level to the same targets.
TEST_P(AuthoredLevel, PaysASkilledPlayerAndFailsACarelessOne) {
    const std::string id = GetParam();
    const auto target = TheTargets().levels.find(id);
    ASSERT_NE(target, TheTargets().levels.end())
        << "no targets for " << id << " in " << Bot::TargetsPath(BAGDASH_CONTENT_DIR);
    ASSERT_FALSE(TheTargets().testSeeds.empty());
    for (Bot::PlayStyle style : {Bot::PlayStyle::Skilled, Bot::PlayStyle::Careless}) {
        Bot::SessionOptions options;
        options.contentDir = BAGDASH_CONTENT_DIR;
        options.seed = TheTargets().testSeeds.front();
        std::string error;
        const Bot::LevelRun run = Bot::PlayOneLevel(options, id, style, error);
        ASSERT_TRUE(error.empty()) << error;
        for (const std::string& problem : Bot::CheckRun(run, target->second)) {
            ADD_FAILURE() << problem << " — " << Describe(run);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, AuthoredLevel, testing::ValuesIn(CatalogueIds()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name;
                             for (char c : info.param) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST(CatalogueSession, WinsEveryLevelInOrderAndComesBackToTheFirst) {
    Runner::Options o;
    o.contentDir = BAGDASH_CONTENT_DIR;
    o.seed = TheTargets().testSeeds.back();
    o.frameTime = 1.f / 30.f;
    Runner::Session session(o);
    session.SetInstaller(Runner::InstallGame);
    std::string error;
    ASSERT_TRUE(session.Boot(error)) << error;
    const std::vector<std::string> ids = Bot::CatalogueLevelIds(BAGDASH_CONTENT_DIR, error);
    ASSERT_GE(ids.size(), 1u) << error;

    Bot::LevelBot bot(session, Bot::PlayStyle::Skilled);
    for (size_t i = 0; i < ids.size(); ++i) {
        const Bot::LevelRun run = bot.PlayLevel();
        ASSERT_EQ(run.levelId, ids[i]) << "level " << i + 1 << " of the session";
        ASSERT_TRUE(run.Won()) << Describe(run);
        // The bot taps Next before the coins of a win have landed: none of them stays behind.
        EXPECT_EQ(CoinIcons(session.GetEngine()), 0) << "coins of an earlier win at the win of " << run.levelId;
        const auto target = TheTargets().levels.find(run.levelId);
        ASSERT_NE(target, TheTargets().levels.end()) << "no targets for " << run.levelId;
        for (const std::string& problem : Bot::CheckRun(run, target->second)) {
            ADD_FAILURE() << problem << " — " << Describe(run);
        }
        ASSERT_TRUE(bot.TapOutcomeButton()) << "the won screen of " << run.levelId << " led nowhere";
    }
    // The next-level button of the last level loads the first level again.
    auto* levels = BrindleGames::Brindle::GetSystem<BrindleGames::Levels::LevelSystem>();
    ASSERT_NE(levels, nullptr);
    ASSERT_NE(levels->CurrentLevel(), nullptr);
    EXPECT_EQ(levels->CurrentLevel()->ID(), ids.front());
    EXPECT_EQ(levels->CurrentLevelNumber(), 1);
    EXPECT_EQ(levels->HighestLevelNumber(), static_cast<int>(ids.size()) + 1);
    const Bot::LevelRun again = bot.PlayLevel();
    EXPECT_EQ(again.levelId, ids.front());
    EXPECT_TRUE(again.Won()) << Describe(again);
}

// A game closed right after a win keeps the win's coins along with the level: they are kept at the
// win, before they fly in on the won screen.
TEST(CatalogueSession, AGameClosedRightAfterAWinKeepsItsCoins) {
    Runner::Options o;
    o.contentDir = BAGDASH_CONTENT_DIR;
    o.seed = TheTargets().testSeeds.back();
    o.frameTime = 1.f / 30.f;
    Runner::Session session(o);
    session.SetInstaller(Runner::InstallGame);
    std::string error;
    ASSERT_TRUE(session.Boot(error)) << error;
    Bot::LevelBot bot(session, Bot::PlayStyle::Skilled);
    const Bot::LevelRun run = bot.PlayLevel();
    ASSERT_TRUE(run.Won()) << Describe(run);
    session.Platform().Quit();
    for (int frame = 0; frame < 10 && session.Step(); ++frame) {
    }
    const nlohmann::json* saved = nullptr;
    for (const Runner::StateEntry& state : session.Trace().States()) {
        if (state.kind == "save") {
            saved = &state.data;
        }
    }
    ASSERT_NE(saved, nullptr) << "nothing saved on closing";
    EXPECT_EQ(saved->value("Brindle.Level.HighestLevelNumber", 0), 2) << saved->dump();
    EXPECT_GT(saved->value("Brindle.Currency.Coin", 0.0), 0.0) << saved->dump();
}

// A level the bot cannot play is refused with what is wrong, not with which level it got instead:
// an unknown id lists the ids there are, and an entry the catalogue left out names its problem.
TEST(LevelBotRefusal, SaysWhyTheLevelCannotBePlayed) {
    namespace fs = std::filesystem;
    const fs::path content = fs::temp_directory_path() / ("bagdash-bot-content-" + std::to_string(::getpid()));
    fs::remove_all(content);
    fs::copy(BAGDASH_CONTENT_DIR, content, fs::copy_options::recursive);
    {
        std::ifstream in(content / "levels/Level3.json");
        std::stringstream text;
        text << in.rdbuf();
        std::string json = text.str();
        const std::string from = "\"DefaultLevelController\"";
        const size_t at = json.find(from);
        ASSERT_NE(at, std::string::npos);
        json.replace(at, from.size(), "\"NoSuchController\"");
        std::ofstream(content / "levels/Level3.json") << json;
    }
    {
        std::string error, leftOut;
        const std::vector<std::string> ids = Bot::CatalogueLevelIds(content.string(), error, &leftOut);
        EXPECT_TRUE(error.empty()) << error;
        EXPECT_EQ(std::count(ids.begin(), ids.end(), std::string()), 0) << "an empty entry listed as a level";
        EXPECT_EQ(std::count(ids.begin(), ids.end(), std::string("Level3")), 0);
        EXPECT_NE(leftOut.find("levels/Level3.json"), std::string::npos) << leftOut;
    }
    struct Case {
        const char* level;
        std::vector<std::string> expected;
    } cases[] = {
        {"Level99", {"no entry of the progression has the id 'Level99'", "Level1, Level2, Level4"}},
        {"Level3", {"'Level3'", "levels/Level3.json: /fields/levelControllerType"}},
    };
    for (const Case& c : cases) {
        Bot::SessionOptions options;
        options.contentDir = content.string();
        std::string error;
        Bot::PlayOneLevel(options, c.level, Bot::PlayStyle::Skilled, error);
        for (const std::string& part : c.expected) {
            EXPECT_NE(error.find(part), std::string::npos) << c.level << ": " << error;
        }
    }
    fs::remove_all(content);
}

// A targets file an author got wrong is refused with the file and the place named.
struct BadTargets {
    const char* name;
    const char* json; // null: no file at all
    const char* expected;
};
void PrintTo(const BadTargets& c, std::ostream* os) {
    *os << c.name;
}

class TargetsFile : public testing::TestWithParam<BadTargets> {};

TEST_P(TargetsFile, IsRefusedWithTheFileAndThePlace) {
    const BadTargets c = GetParam();
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() /
        ("bagdash-targets-" + std::to_string(::getpid()) + "-" + std::string(c.name) + ".json");
    std::filesystem::remove(path);
    if (c.json) {
        std::ofstream(path) << c.json;
    }
    Bot::Targets targets;
    std::string error;
    EXPECT_FALSE(Bot::LoadTargets(path.string(), targets, error));
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    std::filesystem::remove(path);
}

INSTANTIATE_TEST_SUITE_P(
    Table, TargetsFile,
    testing::Values(
        BadTargets{"Missing", nullptr, "cannot be read"},
        BadTargets{"NotJson", "{ seeds", "not a JSON object"},
        BadTargets{"NoSeeds", R"({"testSeeds": [3], "levels": {}})", "/reportSeeds"},
        BadTargets{"NegativeSeed", R"({"reportSeeds": [-1], "testSeeds": [3], "levels": {}})",
                   "/reportSeeds"},
        BadTargets{"NoStairs",
                   R"({"reportSeeds": [1], "testSeeds": [3], "levels": {"L": {"playTime": [1, 2]}}})",
                   "/levels/L/minStairs"},
        BadTargets{"IdeaNotText",
                   R"({"reportSeeds": [1], "testSeeds": [3], "levels": {"L": {"idea": 4, "minStairs": 1,
                       "playTime": [1, 2]}}})",
                   "/levels/L/idea"},
        BadTargets{
            "BandBackwards",
            R"({"reportSeeds": [1], "testSeeds": [3], "levels": {"L": {"minStairs": 1, "playTime": [9, 2]}}})",
            "/levels/L/playTime"}),
    [](const testing::TestParamInfo<BadTargets>& info) { return std::string(info.param.name); });

} // namespace
