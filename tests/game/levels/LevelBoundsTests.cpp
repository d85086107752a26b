// What a level asset and the catalogue may hold: values that would hang the game, fill its memory or
// break its steering are refused with the field's path, values the game can play are accepted, and
// one broken level never keeps the catalogue (and with it the game) from loading.
#include "engine/content/ContentLibrary.h"
#include "game/GameContent.h"
#include "game/flow/AllLevels.h"
#include "game/levels/LevelData.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

using Engine::Json;

// The baseline that the cases alter one value at a time. It must load without errors itself, or a
// refusal would prove nothing about the altered value. Its single platform with one bag also
// enters the level-wide bag count below.
const char* ValidLevel = R"({"type": "LevelData", "fields": {
  "id": "T1",
  "characterData": {"percent": 0.1, "initialDummyShoppingBagCount": 2},
  "suspectData": {"minFirstSuspectPeriod": 2, "maxFirstSuspectPeriod": 4},
  "levelEndData": {"stepCount": 6},
  "platformData": [
    {"length": 40, "width": 6,
     "shoppingBagData": [{"percent": 0.25, "offset": [1, 0, 0]}],
     "trashData": [{"percent": 0.5, "offset": [0, 0, 0]}],
     "girlData": [{"percent": 0.5, "initialHealth": 2, "alignment": "Left"}]}
  ]}})";

// Repeats one valid element, so that a refusal is caused by the length of the list and not by its
// content. A count of zero or less gives an empty array.
Json ManyOf(const Json& element, int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        list.push_back(element);
    }
    return list;
}

class LevelBounds : public ::testing::Test {
protected:
    // The library is built from the two registries while they are still empty and they are filled
    // in the body. They are declared before the library because members are constructed in that
    // order. The root need not exist, since levels are passed in as JSON.
    LevelBounds() : library("/nonexistent", components, assets) {
        BrindleGames::RegisterGameContent(components, assets);
    }

    // The valid level with the value at pointer replaced.
    const BrindleGames::Levels::LevelData* LoadWith(const std::string& pointer, const Json& value) {
        Json json = Json::parse(ValidLevel);
        // Assigning through a pointer also creates a member that is absent, which is how the
        // levelControllerType case adds a field the baseline lacks.
        json[Json::json_pointer(pointer)] = value;
        // Old reports are dropped first, so the error count after a load belongs to that load
        // alone.
        errors.Clear();
        // A refused level comes back as null, and so would an asset of another type. The running
        // number gives each load a new key, so it cannot meet a level loaded earlier.
        return dynamic_cast<const BrindleGames::Levels::LevelData*>(
            library.LoadAssetFromJson("levels/L" + std::to_string(++loads), json, errors));
    }

    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    Engine::ContentLibrary library;
    Engine::ContentErrors errors;
    int loads = 0;
};

// One forbidden value. The reported path can differ from the altered pointer: limits on list sizes
// and on pairs of fields are reported at the object that holds them, with the field named in the
// message.
struct Refused {
    const char* pointer;
    Json value;
    const char* path;    // where the report points
    const char* message; // a fragment of what it says
};

TEST_F(LevelBounds, ValuesTheGameCannotPlayAreRefusedWithTheirPath) {
    const Json bag = Json::parse(R"({"percent": 0.5, "offset": [0, 0, 0]})");
    const Json girl = Json::parse(R"({"percent": 0.5, "initialHealth": 1, "alignment": "Right"})");
    const Json platform = Json::parse(R"({"length": 10, "width": 4})");
    Json crowded = Json::parse(ValidLevel)["fields"]["platformData"];
    for (int i = 0; i < 5; ++i) {
        crowded.push_back(Json{{"length", 10}, {"width", 4}, {"shoppingBagData", ManyOf(bag, 150)}});
    }
    const Refused cases[] = {
        {"/fields/characterData/initialDummyShoppingBagCount", 100000000,
         "/fields/characterData/initialDummyShoppingBagCount", "expected at most 50, got 100000000"},
        {"/fields/characterData/percent", 5, "/fields/characterData/percent", "expected a value from 0 to 1"},
        {"/fields/platformData/0/shoppingBagData/0/percent", -1,
         "/fields/platformData/0/shoppingBagData/0/percent", "expected a value from 0 to 1, got -1"},
        {"/fields/platformData/0/shoppingBagData/0/offset", Json::array({1e300, 0, 0}),
         "/fields/platformData/0/shoppingBagData/0/offset/0", "expected a number that fits a float"},
        {"/fields/platformData/0/trashData/0/offset", Json::array({0, 0, 400}),
         "/fields/platformData/0/trashData/0/offset", "axis 2: expected a value from -50 to 50, got 400"},
        {"/fields/platformData/0/shoppingBagData", ManyOf(bag, 1000), "/fields/platformData/0",
         "shoppingBagData: expected at most 200 entries on a platform, got 1000"},
        {"/fields/platformData/0/girlData", ManyOf(girl, 101), "/fields/platformData/0",
         "girlData: expected at most 100 entries"},
        {"/fields/platformData", ManyOf(platform, 1000), "/fields",
         "expected at most 20 platforms, got 1000"},
        {"/fields/platformData", crowded, "/fields", "expected at most 500 bags in a level, got 751"},
        {"/fields/platformData", Json::array(), "/fields", "a level needs at least one platform"},
        {"/fields/platformData/0/width", 0.5, "/fields/platformData/0/width",
         "expected a value from 1 to 50"},
        {"/fields/platformData/0/length", 0, "/fields/platformData/0/length",
         "expected a value from 1 to 1000"},
        {"/fields/platformData/0/girlData/0/initialHealth", 0,
         "/fields/platformData/0/girlData/0/initialHealth", "expected a value from 1 to 100, got 0"},
        {"/fields/suspectData/minFirstSuspectPeriod", 9, "/fields/suspectData",
         "minFirstSuspectPeriod (9) is greater than maxFirstSuspectPeriod (4)"},
        {"/fields/suspectData/maxFirstSuspectPeriod", 1e30, "/fields/suspectData/maxFirstSuspectPeriod",
         "expected a value from 0 to 600"},
        {"/fields/levelEndData/stepCount", 1000000, "/fields/levelEndData/stepCount", "expected at most 100"},
        {"/fields/levelControllerType", "NoSuchController", "/fields/levelControllerType",
         "expected a level controller class (one of DefaultLevelController, BonusLevelController), got "
         "'NoSuchController'"},
        // The bonus controller refuses a level with a track: the game would wait on the boot screen.
        {"/fields/levelControllerType", "BonusLevelController", "/fields/levelControllerType",
         "BonusLevelController loads BonusLevelData levels, and this is a LevelData: the level would never load"},
    };
    for (const Refused& c : cases) {
        EXPECT_EQ(LoadWith(c.pointer, c.value), nullptr) << c.pointer;
        ASSERT_EQ(errors.Count(), 1) << c.pointer << "\n" << errors.ToString();
        EXPECT_EQ(errors[0].path, c.path) << errors[0].ToString();
        EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].ToString();
    }
}

// A bound holds for the value the game uses, written or not: a platform without a width steered her
// into a band of negative width, one without a length had no track.
TEST_F(LevelBounds, LeftOutValuesAreBoundedLikeWrittenOnes) {
    const struct {
        const char* pointer; // the member taken out
        const char* path;
        const char* message;
    } cases[] = {
        {"/fields/platformData/0/width", "/fields/platformData/0",
         "field 'width' of PlatformData is left out, and its default does not hold: expected a value from 1 to 50, "
         "got 0"},
        {"/fields/platformData/0/length", "/fields/platformData/0",
         "field 'length' of PlatformData is left out, and its default does not hold: expected a value from 1 to "
         "1000, got 0"},
    };
    for (const auto& c : cases) {
        Json json = Json::parse(ValidLevel);
        json[Json::json_pointer(c.pointer).parent_pointer()].erase(Json::json_pointer(c.pointer).back());
        errors.Clear();
        EXPECT_EQ(library.LoadAssetFromJson("levels/L" + std::to_string(++loads), json, errors), nullptr) << c.pointer;
        ASSERT_EQ(errors.Count(), 1) << c.pointer << "\n" << errors.ToString();
        EXPECT_EQ(errors[0].path, c.path) << errors[0].ToString();
        EXPECT_EQ(errors[0].message, c.message) << errors[0].ToString();
    }
    // Left out where the default is a value the game plays: a girl's health of 1, no stairs.
    for (const char* pointer : {"/fields/platformData/0/girlData/0/initialHealth", "/fields/levelEndData/stepCount"}) {
        Json json = Json::parse(ValidLevel);
        json[Json::json_pointer(pointer).parent_pointer()].erase(Json::json_pointer(pointer).back());
        errors.Clear();
        EXPECT_NE(library.LoadAssetFromJson("levels/L" + std::to_string(++loads), json, errors), nullptr)
            << pointer << "\n" << errors.ToString();
    }
}

TEST_F(LevelBounds, ValuesAtTheEdgesStillPlay) {
    const std::pair<const char*, Json> cases[] = {
        {"/fields/levelEndData/stepCount", 0},  // no stairs: she reaches the top at once
        {"/fields/levelEndData/stepCount", -3}, // the same
        {"/fields/levelEndData/stepCount", 100},
        {"/fields/characterData/initialDummyShoppingBagCount", -1}, // none
        {"/fields/characterData/percent", 1},
        {"/fields/platformData/0/width", 1},
        {"/fields/suspectData/minFirstSuspectPeriod", 4}, // equal to the maximum: exactly that delay
    };
    for (const auto& [pointer, value] : cases) {
        EXPECT_NE(LoadWith(pointer, value), nullptr) << pointer << " = " << value.dump() << "\n"
                                                     << errors.ToString();
    }
    const auto* level = LoadWith("/fields/levelEndData/stepCount", 0);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->LevelEndData().StepCount(), 0);
}

// A catalogue on disk, with its levels beside it.
class Catalogue : public LevelBounds {
protected:
    Catalogue() {
        // The process id and the test name keep tests that run at the same time out of each
        // other's directories.
        root = std::filesystem::temp_directory_path() /
               ("bagdash-catalogue-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left files under the same name, so the directory is
        // emptied before it is created again.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "levels");
        disk = std::make_unique<Engine::ContentLibrary>(root.string(), components, assets);
    }
    ~Catalogue() override { std::filesystem::remove_all(root); }

    void Write(const std::string& relative, const std::string& text) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before a load reads it. The folder must already exist; only
        // "levels" is created.
        std::ofstream(root / relative, std::ios::binary) << text;
    }
    // Keys are given without the .json ending, as in "levels/A" for the file levels/A.json. The
    // order of the keys is the order of the playable levels.
    void WriteCatalogue(const std::vector<std::string>& keys) {
        Write("levels/catalogue.json", Json{{"type", "AllLevels"}, {"fields", {{"Levels", keys}}}}.dump());
    }
    // Adds to the shared error list without clearing it, so a test that loads more than once has
    // to clear the list itself. The returned pointer is not an owner.
    const BrindleGames::Levels::AllLevels* LoadCatalogue() {
        return disk->LoadAsset<BrindleGames::Levels::AllLevels>("levels/catalogue", errors);
    }

    std::filesystem::path root;
    std::unique_ptr<Engine::ContentLibrary> disk;
};

// The saved progress is a catalogue number: a broken level must not move the levels after it.
TEST_F(Catalogue, OneBrokenLevelLeavesItsEntryEmptyAndNamed) {
    Write("levels/A.json", ValidLevel);
    Write("levels/B.json", R"({"type": "LevelData", "fields": {"characterData": {}, "platformData": []}})");
    Write("levels/C.json", ValidLevel);
    WriteCatalogue({"levels/A", "levels/B", "levels/C"});
    const auto* catalogue = LoadCatalogue();
    ASSERT_NE(catalogue, nullptr) << errors.ToString();
    ASSERT_EQ(catalogue->Levels.size(), 3u);
    EXPECT_EQ(catalogue->Levels[1], nullptr);
    ASSERT_NE(catalogue->Levels[2], nullptr);
    EXPECT_EQ(catalogue->Levels[2]->Key(), "levels/C");
    // The broken level's own problem, then what became of it.
    ASSERT_EQ(errors.Count(), 2) << errors.ToString();
    EXPECT_EQ(errors[0].ToString(),
              "levels/B.json: /fields: platformData: a level needs at least one platform");
    EXPECT_EQ(errors[1].ToString(),
              "levels/catalogue.json: /fields/Levels/1: this entry is left empty, its place in the list kept (its "
              "problems are reported above)");
}

// An empty entry means a level that could not be read; one written as null is refused.
TEST_F(Catalogue, AnEntryWrittenAsNullIsRefused) {
    Write("levels/A.json", ValidLevel);
    Write("levels/catalogue.json",
          Json{{"type", "AllLevels"}, {"fields", {{"Levels", {"levels/A", nullptr, "levels/A"}}}}}.dump());
    EXPECT_EQ(LoadCatalogue(), nullptr);
    EXPECT_TRUE(errors.Contains("levels/catalogue.json: /fields/Levels/1: expected an entry, got null"))
        << errors.ToString();
}

// Entry 0 is outside the progression: the count that matters is of the levels after it.
TEST_F(Catalogue, TooFewPlayableLevelsAreRefused) {
    Write("levels/A.json", ValidLevel);
    const std::pair<std::vector<std::string>, const char*> lists[] = {
        {{}, "got 0 (of 0 entries)"},
        {{"levels/A"}, "got 0 (of 1 entry)"},
        {{"levels/A", "levels/Missing"}, "got 0 (of 2 entries)"},
    };
    for (const auto& [list, got] : lists) {
        WriteCatalogue(list);
        errors.Clear();
        disk = std::make_unique<Engine::ContentLibrary>(root.string(), components, assets);
        EXPECT_EQ(LoadCatalogue(), nullptr) << list.size();
        EXPECT_TRUE(errors.Contains("levels/catalogue.json: /fields/Levels: expected at least 1 playable level after "
                                    "entry 0 (which is outside the progression), " +
                                    std::string(got)))
            << errors.ToString();
    }
    // Two entries are one level to play, for ever.
    WriteCatalogue({"levels/A", "levels/A"});
    errors.Clear();
    disk = std::make_unique<Engine::ContentLibrary>(root.string(), components, assets);
    const auto* two = LoadCatalogue();
    ASSERT_NE(two, nullptr) << errors.ToString();
    EXPECT_EQ(two->Levels.size(), 2u);
}

// Progress reaches every entry from 1 on; a bonus level there builds nothing, and play would never
// end. It is named in one line and its entry left empty, as for a level that cannot be read; at
// entry 0 it is allowed.
TEST_F(Catalogue, ABonusLevelInTheProgressionIsNamedAndItsEntryLeftEmpty) {
    Write("levels/A.json", ValidLevel);
    Write("levels/Bonus.json", R"({"type": "BonusLevelData", "fields": {"id": "B"}})");
    WriteCatalogue({"levels/Bonus", "levels/A", "levels/Bonus", "levels/A"});
    const auto* catalogue = LoadCatalogue();
    ASSERT_NE(catalogue, nullptr) << errors.ToString();
    ASSERT_EQ(catalogue->Levels.size(), 4u);
    EXPECT_EQ(catalogue->Levels[0]->Key(), "levels/Bonus");
    EXPECT_EQ(catalogue->Levels[2], nullptr);
    EXPECT_EQ(catalogue->Levels[3]->Key(), "levels/A");
    ASSERT_EQ(errors.Count(), 1) << errors.ToString();
    EXPECT_EQ(errors[0].ToString(),
              "levels/catalogue.json: /fields/Levels/2: 'levels/Bonus' is a BonusLevelData, which has no track to "
              "play, and progress reaches every entry from 1 on (only entry 0 may be one) (this entry is left "
              "empty, its place in the list kept)");
}

} // namespace
