// What a level spawns while it is played (thrown bags, pop-outs) is made while it loads: from the
// first touch to the end of the recorded play of the largest level, the pool builds nothing.
#include "bench/game/LevelPlay.h"
#include "engine/pool/ObjectPool.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PoolPrewarm, TheRecordedLevelPlayInstantiatesNothingAfterTheFirstTouch) {
    LevelPlay::Fixture fixture;
    fixture.repoContent = BAGDASH_CONTENT_DIR;
    fixture.fixtures = BAGDASH_FIXTURE_DIR;
    std::string error;
    LevelPlay::ContentCopy content(fixture, error);
    ASSERT_TRUE(content.Ok()) << error;
    auto session = LevelPlay::Boot(content.Path(), fixture.ScriptFile(), error);
    ASSERT_TRUE(session) << error;
    Engine::Engine& engine = session->GetEngine();
    // The recorded play touches the screen first at frame 121, long after the level has loaded.
    constexpr long long FirstTouch = 121;
    while (engine.GetTime().frameCount < FirstTouch) {
        ASSERT_TRUE(session->Step());
    }
    const int made = Engine::ObjectPool::Of(engine).TotalInstances();
    std::string growth;
    for (long long f = FirstTouch; f <= LevelPlay::LastMeasuredFrame; ++f) {
        const int before = Engine::ObjectPool::Of(engine).TotalInstances();
        ASSERT_TRUE(session->Step());
        const int after = Engine::ObjectPool::Of(engine).TotalInstances();
        if (after > before && growth.size() < 400) {
            growth += " " + std::to_string(f) + " (+" + std::to_string(after - before) + ")";
        }
    }
    EXPECT_EQ(Engine::ObjectPool::Of(engine).TotalInstances(), made) << "instantiated in frames" << growth;
}

} // namespace
