// Content the game cannot play, as an author might write it: the content checker names each case in
// one line with the file and the JSON path, and the headless game, given the same content, ends in
// "bad content" (exit code 1) instead of waiting for ever on the boot screen or in play.
#include "engine/content/ContentReader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Engine::Json;

// One change to the copied content, in one of three forms that SetUp tells apart in a fixed order:
// copyOf first, then textFrom, and otherwise the JSON pointer. So {"levels/Level5.json",
// "/fields/platformData/0/width"} takes the width out, and the same edit with a 1 after it sets
// the width to 1.
struct Edit {
    const char* file;
    const char* pointer; // a member to set, or to take out when value is discarded
    // Discarded rather than null marks a removal, so an edit can still set a member to null. The
    // {} that text and copy edits pass here makes a null, which is never read because those forms
    // are handled first.
    Json value = Json::value_t::discarded;
    const char* textFrom = nullptr; // or a plain text replacement
    const char* textTo = nullptr;
    // Relative to the content root, like file. The copy does not overwrite, so file has to be a
    // path that does not exist yet.
    const char* copyOf = nullptr; // or a new file, a copy of this one
};

// Edits are applied in the order given, each to the result of those before it, and both tests of a
// case start from the same edited content.
struct Case {
    // Part of the temporary folder's name and of the test's name, so it has to be unique and made
    // of letters, digits and underscores.
    const char* name;
    std::vector<Edit> edits;
    const char* line; // the first line the checker prints
    // False for content the game plays through although the checker refuses it: the game test is
    // then skipped, the checker test still runs.
    bool runFails = true;
};

// GoogleTest prints a parameter with this operator; without it a failing case would be shown as
// raw bytes.
std::ostream& operator<<(std::ostream& out, const Case& c) { return out << c.name; }

struct ToolRun {
    int exitCode = -1;
    std::string out;
};

// Runs a command through the shell and collects what it writes to standard output; standard error
// is caught only if the command redirects it. The exit code stays -1 when the pipe cannot be
// opened or the process does not exit normally, so a crash is not taken for the expected 1.
ToolRun RunTool(const std::string& command) {
    ToolRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[4096];
    // Reads until the end of the output before closing: a tool still writing to a closed pipe
    // would be cut off and its exit code lost.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) {
        run.out.append(buffer, n);
    }
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A newline at the end adds no empty last line, and empty text gives no lines at all, which the
// checker test rejects before it looks at the first.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

class UnplayableContent : public ::testing::TestWithParam<Case> {
protected:
    // Builds a private, edited copy of the whole content for each test. A failed assertion here is
    // fatal, so the test body does not run on content that lacks its edit, and TearDown still
    // removes the folder.
    void SetUp() override {
        // The process id keeps test processes running side by side apart. The two tests of one
        // case share the name within a process, but run one after the other.
        root = fs::temp_directory_path() / ("bagdash-unplayable-" + std::to_string(::getpid()) + "-" + GetParam().name);
        // A folder left by an earlier process with the same id would make the copy below fail on
        // files that already exist.
        fs::remove_all(root);
        fs::copy(BAGDASH_CONTENT_DIR, root, fs::copy_options::recursive);
        for (const Edit& e : GetParam().edits) {
            const fs::path file = root / e.file;
            if (e.copyOf) {
                fs::create_directories(file.parent_path());
                fs::copy_file(root / e.copyOf, file);
                continue;
            }
            std::ifstream in(file, std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            in.close();
            // Text edits reach what a parsed value cannot hold, such as a member given twice:
            // parsing and writing it back would leave just one of them.
            if (e.textFrom) {
                const size_t at = text.find(e.textFrom);
                // Only the first occurrence is replaced. If the content no longer has the text,
                // the case stops here instead of checking unchanged content.
                ASSERT_NE(at, std::string::npos) << e.file << ": " << e.textFrom;
                text.replace(at, std::string(e.textFrom).size(), e.textTo);
            } else {
                Json json = Json::parse(text);
                const Json::json_pointer pointer(e.pointer);
                // A member to take out must exist; for one to set, only its parent must, so an
                // edit can also add a member. Setting "/fields/platformData/0/width" asks for
                // "/fields/platformData/0".
                ASSERT_TRUE(e.value.is_discarded() ? json.contains(pointer) : json.contains(pointer.parent_pointer()))
                    << e.file << ": " << e.pointer;
                if (e.value.is_discarded()) {
                    Json& parent = json[pointer.parent_pointer()];
                    if (parent.is_array()) {
                        // Array entries are erased by index and the later ones move down:
                        // "/scenes/1" erases entry 1, and a former entry 2 would become entry 1.
                        // An edit that follows in the same array has to count with that.
                        parent.erase(std::stoul(pointer.back()));
                    } else {
                        parent.erase(pointer.back());
                    }
                } else {
                    json[pointer] = e.value;
                }
                // The whole file is laid out anew, so a text edit that follows on the same file
                // has to match this layout, not the authored one.
                text = json.dump(2);
            }
            // The temporary stream is closed at the end of the statement, so the next edit or the
            // tool reads the complete file.
            std::ofstream(file, std::ios::binary) << text;
        }
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
};

TEST_P(UnplayableContent, TheCheckerNamesItInOneLine) {
    // Standard error is dropped so that the first line compared below comes from standard output
    // alone. The quotes keep a path with spaces in one argument.
    const ToolRun run = RunTool(std::string("\"") + BAGDASH_VALIDATE_EXE + "\" \"" + root.string() + "\" 2>/dev/null");
    EXPECT_EQ(run.exitCode, 1) << run.out;
    const std::vector<std::string> lines = Lines(run.out);
    ASSERT_FALSE(lines.empty());
    // The whole line is compared, so rewording a checker message, or changing the authored values
    // it quotes, means changing the case as well.
    EXPECT_EQ(lines[0], GetParam().line);
    // Whatever follows only says what became of a level that refers to it.
    for (size_t i = 1; i < lines.size(); ++i) {
        EXPECT_NE(lines[i].find("this entry is left empty, its place in the list kept (its problems are reported above)"),
                  std::string::npos)
            << lines[i];
    }
}

#ifdef BAGDASH_EXE
// Built only where the build defines the path of the game's executable; the checker test does not
// depend on it.
TEST_P(UnplayableContent, TheGameEndsInBadContent) {
    if (!GetParam().runFails) {
        GTEST_SKIP() << "the game plays it; only the checker can tell (see the case)";
    }
    // Standard error is joined in here, as the output is only shown when the exit code is wrong.
    // The seconds have to outlast the few the game needs to notice that it is stuck on the boot
    // screen.
    const ToolRun run = RunTool(std::string("\"") + BAGDASH_EXE + "\" run --content \"" + root.string() +
                                "\" --seconds 6 2>&1");
    EXPECT_EQ(run.exitCode, 1) << run.out;
}
#endif

const Case cases[] = {
    {"PlatformWithoutWidth",
     {{"levels/Level5.json", "/fields/platformData/0/width"}},
     "levels/Level5.json: /fields/platformData/0: field 'width' of PlatformData is left out, and its default does "
     "not hold: expected a value from 1 to 50, got 0"},
    {"PlatformWithoutLength",
     {{"levels/Level5.json", "/fields/platformData/0/length"}},
     "levels/Level5.json: /fields/platformData/0: field 'length' of PlatformData is left out, and its default does "
     "not hold: expected a value from 1 to 1000, got 0"},
    {"SteeringMarginWiderThanANarrowPlatform",
     {{"levels/Level5.json", "/fields/platformData/0/width", 1},
      {"templates/characters/Shopper.json", "/components/3/fields/maxDistanceOffset", 0.8}},
     "templates/characters/Shopper.json: /components/3/fields/maxDistanceOffset: 0.8 leaves her no room to steer on "
     "the narrowest platform (levels/Level5.json: /fields/platformData/0, 1 wide): expected less than half its "
     "width (0.5)"},
    {"NegativeSteeringMargin",
     {{"templates/characters/Shopper.json", "/components/3/fields/maxDistanceOffset", -0.5}},
     "templates/characters/Shopper.json: /components/3/fields/maxDistanceOffset: expected a value of 0 or more"},
    {"LevelDataForTheBonusController",
     {{"levels/Level5.json", "/fields/levelControllerType", "BonusLevelController"}},
     "levels/Level5.json: /fields/levelControllerType: BonusLevelController loads BonusLevelData levels, and this is "
     "a LevelData: the level would never load (name the controller of its class)"},
    {"NoGameScene",
     {{"templates/boot/Flow.json", "/children/1/components/0/fields/gameScenes", Json::array()}},
     "templates/boot/Flow.json: /children/1/components/0/fields/gameScenes: expected at least one game scene "
     "(levels are built in the first), got none"},
    {"MisspeltGameScene",
     {{"templates/boot/Flow.json", "/children/1/components/0/fields/gameScenes/0/scenePath", "scenes/Gmae.json"}},
     "templates/boot/Flow.json: /children/1/components/0/fields/gameScenes: entry 0: 'scenes/Gmae.json' is not the "
     "path of a scene of scenes/build.json (scenes/Boot.json, scenes/Game.json)"},
    {"BuildListWithoutTheGameScene",
     {{"scenes/build.json", "/scenes/1"}},
     "templates/boot/Flow.json: /children/1/components/0/fields/gameScenes: entry 0: 'scenes/Game.json' is not the "
     "path of a scene of scenes/build.json (scenes/Boot.json)"},
    {"BonusLevelInTheProgression",
     {{"levels/catalogue.json", nullptr, {}, "\"levels/Level3\",", "\"levels/Level3\", \"levels/Bonus1\","}},
     "levels/catalogue.json: /fields/Levels/4: 'levels/Bonus1' is a BonusLevelData, which has no track to play, and "
     "progress reaches every entry from 1 on (only entry 0 may be one) (this entry is left empty, its place in the "
     "list kept)"},
    {"LevelSystemWithoutTheCatalogue",
     {{"templates/boot/Flow.json", "/children/2/components/0/fields/allLeves"}},
     "templates/boot/Flow.json: /children/2/components/0/fields: field 'allLeves' of LevelSystem is left out, and its "
     "default does not hold: expected the key of the level catalogue, got none"},
    // Found by neither reader alone; the game, left on the boot screen, says so after a few seconds.
    {"NoControllerForTheLevels",
     {{"templates/boot/Flow.json", "/children/2/children/0"}},
     "levels/catalogue.json: /fields/Levels/0: 'levels/Level1' is loaded by DefaultLevelController, and the level "
     "system of templates/boot/Flow.json (object 'LevelSystem') has none on it or below it: the game would stay on "
     "the boot screen"},
    {"CurrencyFormatWithoutTheAmount",
     {{"assets/currencies/Coin.json", "/fields/specialFormat", "x{1}"}},
     "assets/currencies/Coin.json: /fields/specialFormat: expected a format with the amount as {0} (braces doubled "
     "to show them), got 'x{1}'"},
    {"MemberGivenTwice",
     {{"levels/Level5.json", nullptr, {}, "\"id\": \"Level5\",", "\"id\": \"Level5\", \"id\": \"Level5b\","}},
     "levels/Level5.json: /fields/id: member 'id' is given twice in one object (only one of them could be used)"},
    // The game no longer hangs on it (no throw starts once the level end is reached), but the girl
    // would join him only during the climb: the level does not play as it was written.
    {"GirlMetOnlyAfterTheLevelEnd",
     {{"levels/Level5.json", "/fields/platformData/0/girlData/0/percent", 0.985}},
     "levels/Level5.json: /fields/platformData/0/girlData/0/percent: a girl at 0.985 (z 78.8) is met by the guy only "
     "after he has reached the level end at z 80 (her trigger starts at z 78.5, the level end's at z 78.25): "
     "expected a percent of at most 0.9787, which starts her trigger 0.25 m before the level end's",
     false},
    // A level is known by its id: the level tests, the level bot's targets and saves.
    {"LevelWithoutTargets",
     {{"playtest/targets.json", "/levels/Level5"}},
     "playtest/targets.json: /levels: no targets for 'Level5' (levels/catalogue.json: /fields/Levels/5): the level "
     "tests play every level of the catalogue against its targets",
     false},
    {"TwoLevelsWithOneId",
     {{"levels/extra/Level3.json", nullptr, {}, nullptr, nullptr, "levels/Level3.json"},
      {"levels/catalogue.json", nullptr, {}, "\"levels/Level4\",", "\"levels/extra/Level3\","}},
     "levels/catalogue.json: /fields/Levels/4: 'levels/extra/Level3' has the id 'Level3', and so has 'levels/Level3' "
     "(entry 3): each level of the catalogue needs an id of its own",
     false},
    {"IdThatIsNotTheFileName",
     {{"levels/Level5.json", "/fields/id", "Level5b"}},
     "levels/Level5.json: /fields/id: expected 'Level5', the name of the file, got 'Level5b': saves and the level "
     "targets know a level by its id",
     false},
    {"IdOfAnotherLevel",
     {{"levels/Level5.json", "/fields/id", "Level3"}},
     "levels/Level5.json: /fields/id: expected 'Level5', the name of the file, got 'Level3' (the id of "
     "levels/Level3.json as well): saves and the level targets know a level by its id",
     false},
    // Drawn in play, and so looked at by the picture tests.
    {"DrawnTemplateWithoutItsPicture",
     {{"look/Visible.json", "/pictures/3"}},
     "look/Visible.json: /pictures: gameplay template 'gameplay/Trash' is drawn in play and has no picture here: add "
     "{ \"template\": \"gameplay/Trash\", \"colour\": \"#RRGGBB\" } with the colour it shows most",
     false},
    // The track's spawners, on the game scene's level object.
    {"ElementListWithoutItsSpawner",
     {{"templates/game/Level.json", "/children/3"}},
     "levels/Level10.json: /fields/platformData/0/trashData: the content has no TrashSpawner to place the trash "
     "bins listed here (the track's spawners are in templates/game/Level.json), nor those of 7 more levels: they "
     "would never be placed",
     false},
    {"SpawnerOfAnotherElement",
     {{"templates/game/Level.json", "/children/3/components/0/fields/elementTemplate", "gameplay/Girl"}},
     "templates/game/Level.json: /children/3/components/0/fields/elementTemplate: 'gameplay/Girl' has no trash bin "
     "on its root object, where the TrashSpawner takes its element from each instance: the level would stop at its "
     "first trash bin",
     false},
};

// Names each test after its case instead of its index, so adding a case in the middle does not
// rename the others.
INSTANTIATE_TEST_SUITE_P(Cases, UnplayableContent, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
