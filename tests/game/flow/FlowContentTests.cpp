/*
 * Loads the game's own flow and level content, and feeds deliberately broken JSON to the same
 * library, to check that good content loads and bad content is refused with a precise message. The
 * fixture registers the known component and asset types before a test loads anything, since the
 * library works from those registries. Loads report into one shared error list, so tests that
 * expect a single error clear it before each attempt.
 */
#include "engine/content/ContentLibrary.h"
#include "engine/registry/EngineContent.h"
#include "engine/render/RenderContent.h"
#include "game/flow/AllLevels.h"
#include "game/flow/FlowContent.h"
#include "game/flow/GameStateClasses.h"
#include "game/flow/GameStateSystem.h"
#include "game/flow/LevelSystem.h"
#include "game/flow/SceneSystem.h"
#include "game/framework/AppSettings.h"
#include "game/framework/FrameworkContent.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelsContent.h"

#include <gtest/gtest.h>

using namespace BrindleGames;

namespace {

class FlowContentFiles : public ::testing::Test {
protected:
    // The body runs once the members exist, so the library is already built on the two registries
    // when they are filled here. What matters is that this comes before the first load.
    FlowContentFiles() {
        Engine::RegisterEngineContent(components, assets);
        Engine::RegisterRenderContent(components, assets); // the boot cameras carry the light
        RegisterFrameworkContent(components, assets);
        RegisterLevelsContent(components, assets);
        RegisterFlowContent(components, assets);
    }
    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    // Takes both registries, so it must stay declared below them: members are constructed in the
    // order of declaration.
    Engine::ContentLibrary content{BAGDASH_CONTENT_DIR, components, assets};
    Engine::ContentErrors errors;
};

TEST_F(FlowContentFiles, TheSixStateAssetsAreOnePerClass) {
    std::vector<std::string> classes;
    for (const char* key : {"states/GameInitialState", "states/GameReadyState", "states/GamePlayingState",
                            "states/GamePausedState", "states/GameWonState", "states/GameFailedState"}) {
        const auto* state = content.LoadAsset<GameStates::BaseGameState>(key, errors);
        ASSERT_NE(state, nullptr) << key;
        // typeid is applied to the object, not the pointer, so it gives the concrete state class
        // behind the BaseGameState pointer.
        classes.emplace_back(GameStates::GameStateClasses().NameOf(typeid(*state)));
    }
    EXPECT_EQ(errors.Count(), 0) << errors.ToString();
    // std::unique only finds equal neighbours, so the names are sorted first. It returns the end
    // of the range exactly when no class name occurs twice.
    std::sort(classes.begin(), classes.end());
    EXPECT_EQ(std::unique(classes.begin(), classes.end()), classes.end());
}

// Whatever the catalogue lists, progress must never land on an entry with nothing to play: a
// bonus level builds nothing, so the suspicion timer would fail it over and over.
TEST_F(FlowContentFiles, EveryEntryTheProgressReachesBuildsALevelToPlay) {
    const auto* catalogue = content.LoadAsset<Levels::AllLevels>("levels/catalogue", errors);
    ASSERT_NE(catalogue, nullptr) << errors.ToString();
    // Entry 0 is outside the progression and the fallback index is 1.
    ASSERT_GE(catalogue->Levels.size(), 2u);
    // Entry 0 must still exist and name a controller, but it is let off the track checks. The
    // ASSERTs end the test at the first bad entry because the lines after them use the pointer.
    for (size_t i = 0; i < catalogue->Levels.size(); ++i) {
        const Levels::BaseLevel* entry = catalogue->Levels[i];
        ASSERT_NE(entry, nullptr) << i;
        ASSERT_TRUE(entry->LevelControllerType().has_value()) << i;
        if (i == 0) {
            continue;
        }
        // The cast gives null for an entry of another level class, such as a bonus level. An entry
        // that passes must also list some platforms, or there would still be nothing to run on.
        const auto* level = dynamic_cast<const Levels::LevelData*>(entry);
        ASSERT_NE(level, nullptr) << "catalogue entry " << i << " (" << entry->ID()
                                  << ") has no track to play";
        EXPECT_FALSE(level->PlatformData().empty()) << entry->ID();
    }
}

TEST_F(FlowContentFiles, TheFlowTemplateAndTheSettingsLoad) {
    EXPECT_NE(content.LoadTemplate("boot/Flow", errors), nullptr);
    EXPECT_NE(content.LoadAsset<AppSettingsAsset>("settings", errors), nullptr);
    EXPECT_EQ(errors.Count(), 0) << errors.ToString();
}

TEST_F(FlowContentFiles, AControllerThatCannotLoadTheLevelIsAContentError) {
    // The first name is no known controller. The second is a real one, but for a different class
    // of level data, which could otherwise go unnoticed until the level was due to load. The
    // numbers in the expected paths follow the order of the cases.
    const std::pair<const char*, const char*> cases[] = {
        {"Nope", "levels/Broken0.json: /fields/levelControllerType: expected a level controller class"},
        {"DefaultLevelController",
         "levels/Broken1.json: /fields/levelControllerType: DefaultLevelController loads LevelData levels, and "
         "this is a BonusLevelData: the level would never load (name the controller of its class)"},
    };
    int i = 0;
    for (const auto& [controller, line] : cases) {
        const Engine::Json json = {{"type", "BonusLevelData"}, {"fields", {{"levelControllerType", controller}}}};
        errors.Clear();
        EXPECT_EQ(content.LoadAssetFromJson("levels/Broken" + std::to_string(i++), json, errors), nullptr);
        // An ASSERT, because the next line reads the first error and needs it to exist.
        ASSERT_EQ(errors.Count(), 1) << errors.ToString();
        // rfind with position 0 matches only at the start, so this is a prefix check: the message
        // may go on after the expected text.
        EXPECT_EQ(errors[0].ToString().rfind(line, 0), 0u) << errors[0].ToString();
    }
}

// The game builds levels in the first game scene and waits, on the boot screen, for a game scene of
// that path to load: a list it cannot use is refused where it is written.
TEST_F(FlowContentFiles, GameScenesMustBeScenesOfTheBuildList) {
    // The cases are a missing field, an empty list, a misspelt path and a scene's name given in
    // place of its path. A missing field has no place of its own in the JSON, so its error points
    // at the fields object. Entries count from 0, so the bad second scene is entry 1.
    const std::pair<const char*, const char*> cases[] = {
        {R"({})", "/components/0/fields: field 'gameScenes' of SceneSystem is left out, and its default does not hold: "
                  "expected at least one game scene (levels are built in the first), got none"},
        {R"({"gameScenes": []})",
         "/components/0/fields/gameScenes: expected at least one game scene (levels are built in the first), got none"},
        {R"({"gameScenes": [{"scenePath": "scenes/Gmae.json"}]})",
         "/components/0/fields/gameScenes: entry 0: 'scenes/Gmae.json' is not the path of a scene of "
         "scenes/build.json (scenes/Boot.json, scenes/Game.json)"},
        {R"({"gameScenes": [{"scenePath": "scenes/Game.json"}, {"scenePath": "Game"}]})",
         "/components/0/fields/gameScenes: entry 1: 'Game' is not the path of a scene of scenes/build.json "
         "(scenes/Boot.json, scenes/Game.json); the scene named so has the path 'scenes/Game.json', which is what "
         "the game looks for"},
    };
    int i = 0;
    for (const auto& [fields, line] : cases) {
        const std::string key = "SceneSystem" + std::to_string(i++);
        // The case's fields are spliced in as text, and the closing piece ends the component, the
        // list and the template in turn.
        const auto json = Engine::Json::parse(R"({"name": "S", "components": [{"type": "SceneSystem", "fields": )" +
                                              std::string(fields) + "}]}");
        errors.Clear();
        EXPECT_EQ(content.LoadTemplateFromJson(key, json, errors), nullptr) << fields;
        ASSERT_EQ(errors.Count(), 1) << errors.ToString();
        // Here the whole message must match, including the file path made from the key, such as
        // templates/SceneSystem0.json.
        EXPECT_EQ(errors[0].ToString(), "templates/" + key + ".json: " + line);
    }
    // The same template with a valid scene path must load, which shows that the refusals above
    // come from gameScenes and not from the JSON around it.
    const auto good = Engine::Json::parse(
        R"({"name": "S", "components": [{"type": "SceneSystem", "fields": {"gameScenes": [{"scenePath": "scenes/Game.json"}]}}]})");
    errors.Clear();
    EXPECT_NE(content.LoadTemplateFromJson("SceneSystemGood", good, errors), nullptr) << errors.ToString();
}

} // namespace
