#include "game/characters/CharactersContent.h"
#include "game/characters/spawning/CharacterSpawner.h"
#include "game/gameplay/GameplayContent.h"
#include "game/levels/LevelData.h"
#include "game/levels/LevelsContent.h"

#include "engine/content/ContentLibrary.h"
#include "engine/registry/EngineContent.h"
#include "engine/render/RenderContent.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include <string>

namespace {

// The track and character content as authored: every template and level reads without a problem.
TEST(AuthoredContent, TrackCharactersAndLevelsLoad) {
    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    Engine::RegisterEngineContent(components, assets);
    BrindleGames::RegisterLevelsContent(components, assets);
    BrindleGames::RegisterCharactersContent(components, assets);
    // The templates carry their look and the gameplay parts of the figures and the track.
    Engine::RegisterRenderContent(components, assets);
    BrindleGames::RegisterGameplayContent(components, assets);
    Engine::ContentLibrary library(BAGDASH_TEST_CONTENT_DIR, components, assets);
    Engine::ContentErrors errors;
    for (const char* key : {"track/Platform", "track/SidePlatform", "gameplay/LevelEnd", "characters/Shopper",
                            "characters/Follower", "game/Level"}) {
        EXPECT_NE(library.LoadTemplate(key, errors), nullptr) << key;
    }
    // Levels run on a curve with a boss every fifth level: each boss is longer than the four before
    // it, while short sprints may sit between long levels. Each one needs a platform to walk and a
    // staircase the level end can build.
    int longestSinceBoss = 0;
    int levels = 0;
    for (int n = 1; std::filesystem::exists(std::string(BAGDASH_TEST_CONTENT_DIR) + "/levels/Level" +
                                            std::to_string(n) + ".json");
         ++n, ++levels) {
        auto* level = library.LoadAsset<BrindleGames::Levels::LevelData>("levels/Level" + std::to_string(n), errors);
        ASSERT_NE(level, nullptr) << n << errors.ToString();
        ASSERT_FALSE(level->PlatformData().empty()) << n;
        int length = static_cast<int>(level->PlatformData().front().Length());
        EXPECT_GT(length, 0) << n;
        if (n % 5 == 0) {
            EXPECT_GT(length, longestSinceBoss) << "boss level " << n;
            longestSinceBoss = 0;
        } else {
            longestSinceBoss = std::max(longestSinceBoss, length);
        }
        EXPECT_GE(level->LevelEndData().StepCount(), 5) << n;
        EXPECT_LE(level->LevelEndData().StepCount(), 10) << n;
    }
    EXPECT_GE(levels, 20);
    EXPECT_TRUE(errors.Empty()) << errors.ToString();
}

} // namespace
