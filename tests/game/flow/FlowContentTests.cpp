/*
 * Loads the authored flow content from disk through the real registries and checks what the game
 * relies on: the state assets, the level catalogue, the flow template and the settings. The
 * fixture fills the registries, the library resolves keys against them, and failures collect in
 * one shared error list instead of being thrown. Most checks print that list, so a broken content
 * file explains itself.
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
    // The members are built before this body runs, so the library receives both registries while
    // they are still empty. Registration has to finish here, before a test loads anything.
    FlowContentFiles() {
        Engine::RegisterEngineContent(components, assets);
        Engine::RegisterRenderContent(components, assets); // the boot cameras carry the light
        RegisterFrameworkContent(components, assets);
        RegisterLevelsContent(components, assets);
        RegisterFlowContent(components, assets);
    }
    // Both registries are declared ahead of the library that is constructed from them, so they
    // exist before it and are destroyed after it.
    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    Engine::ContentLibrary content{BAGDASH_CONTENT_DIR, components, assets};
    Engine::ContentErrors errors;
};

TEST_F(FlowContentFiles, TheSixStateAssetsAreOnePerClass) {
    std::vector<std::string> classes;
    for (const char* key : {"states/GameInitialState", "states/GameReadyState", "states/GamePlayingState",
                            "states/GamePausedState", "states/GameWonState", "states/GameFailedState"}) {
        const auto* state = content.LoadAsset<GameStates::BaseGameState>(key, errors);
        ASSERT_NE(state, nullptr) << key;
        // Dereferencing inside typeid gives the class of the loaded object, not BaseGameState, so
        // two keys that load the same class produce the same name.
        classes.emplace_back(GameStates::GameStateClasses().NameOf(typeid(*state)));
    }
    EXPECT_EQ(errors.Count(), 0) << errors.ToString();
    // std::unique only drops neighbouring duplicates, so the names are sorted first; it returns
    // the old end only when no name repeats.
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
    for (size_t i = 0; i < catalogue->Levels.size(); ++i) {
        const Levels::BaseLevel* entry = catalogue->Levels[i];
        ASSERT_NE(entry, nullptr) << i;
        // Entry 0 needs a controller type as well, so this check stands before the skip below.
        ASSERT_TRUE(entry->LevelControllerType().has_value()) << i;
        if (i == 0) {
            continue;
        }
        // The cast gives null for a level of another kind, such as a bonus level, which has no
        // platform data to build from.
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

TEST_F(FlowContentFiles, AnUnknownControllerClassIsAContentError) {
    const auto json =
        Engine::Json::parse(R"({"type": "BonusLevelData", "fields": {"levelControllerType": "Nope"}})");
    // An unknown class name gives a null asset and a recorded error, so the caller has to check
    // for both.
    EXPECT_EQ(content.LoadAssetFromJson("levels/Broken", json, errors), nullptr);
    EXPECT_TRUE(errors.Contains("expected a level controller class")) << errors.ToString();
}

} // namespace
