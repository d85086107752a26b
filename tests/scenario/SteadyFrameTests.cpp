// The largest level played from its recorded input: frames 600-1200, walking, steering, throws and
// suspicions. A steady frame (no event sent on the bus, no frame task started or ended) must not
// touch the heap: allocations are counted exactly, so this holds in CI where timings cannot.
#include "bench/game/LevelPlay.h"
#include "bench/support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SteadyFrames, OfTheRecordedLevelPlayAllocateNothing) {
    LevelPlay::Fixture fixture;
    fixture.repoContent = BAGDASH_CONTENT_DIR;
    fixture.fixtures = BAGDASH_FIXTURE_DIR;
    std::string error;
    LevelPlay::ContentCopy content(fixture, error);
    ASSERT_TRUE(content.Ok()) << error;
    auto session = LevelPlay::Boot(content.Path(), fixture.ScriptFile(), error);
    ASSERT_TRUE(session) << error;
    LevelPlay::EventCounter events;
    LevelPlay::StopTracing(&events);
    while (session->GetEngine().GetTime().frameCount < LevelPlay::FirstMeasuredFrame - 1) {
        ASSERT_TRUE(session->Step());
    }
    Engine::TaskScheduler& tasks = session->GetEngine().Tasks();
    int steadyFrames = 0;
    std::string allocatingFrames;
    for (long long f = LevelPlay::FirstMeasuredFrame; f <= LevelPlay::LastMeasuredFrame; ++f) {
        const long long eventsBefore = events.Count();
        const uint64_t tasksBefore = tasks.StartedCount() + tasks.EndedCount();
        const long long allocationsBefore = BenchSupport::Allocations();
        ASSERT_TRUE(session->Step());
        const long long allocations = BenchSupport::Allocations() - allocationsBefore;
        if (events.Count() != eventsBefore || tasks.StartedCount() + tasks.EndedCount() != tasksBefore) {
            continue;
        }
        ++steadyFrames;
        if (allocations > 0 && allocatingFrames.size() < 400) {
            allocatingFrames += " " + std::to_string(f) + " (" + std::to_string(allocations) + ")";
        }
    }
    LevelPlay::StopTracing();
    // Most of the play is steady; a play that never is would prove nothing.
    EXPECT_GT(steadyFrames, 400);
    EXPECT_TRUE(allocatingFrames.empty()) << "steady frames that allocated (run bench_game --where):" << allocatingFrames;
}

} // namespace
