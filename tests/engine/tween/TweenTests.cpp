/*
 * Checks tweens by running the whole engine for a known number of frames and then reading the
 * animated value, the callback counts and the handle's state. The fixture gives a test its own
 * engine and tween module, and Frames is the clock: at the default quarter second, four frames are
 * one second. Tweens advance inside a tick, while calls on a handle such as Kill or Pause take
 * effect between ticks. Tests that look at the log create their LogCapture before the step that
 * should write to it.
 */
#include "TweenTestSupport.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <stdexcept>

namespace TweenTests {
namespace {

using Engine::Ease;
using Engine::LoopType;
using Engine::Vec3;

using TweenTest = TweenFixture;

// Two frames are 0.5 s of a 1 s linear run from 0 to 2, which gives 1. The fourth frame lands on
// the end, and the two frames after it would show a callback firing twice or a record that was not
// given back.
TEST_F(TweenTest, FloatReachesItsEndValueAndCompletesOnce) {
    Value value;
    int completed = 0;
    int killed = 0;
    Engine::Tween t = Linear(value, 2.f, 1.f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    Frames(2);
    EXPECT_FLOAT_EQ(value.v, 1.f);
    EXPECT_TRUE(t.IsActive());
    Frames(2);
    EXPECT_FLOAT_EQ(value.v, 2.f);
    EXPECT_FALSE(t.IsActive());
    Frames(2);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killed, 1);
    EXPECT_EQ(tweens.ActiveTweenCount(), 0);
}

// At half time OutQuad gives 1 - (1 - 0.5)^2 = 0.75. Linear would give 0.5 and InQuad 0.25, so
// this one sample tells the default apart from both.
TEST_F(TweenTest, UnsetEaseIsTheDefaultOutQuad) {
    Value value;
    Float(value, 1.f, 1.f);
    Frames(2);
    EXPECT_FLOAT_EQ(value.v, 0.75f);
}

// The delay uses up the first two frames, so the third is 0.25 s into the run from 2 to 3 and
// gives 2.25. A start value taken at creation would give 1 + 2 * 0.25 = 1.5 instead.
TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    Value value{1.f};
    Linear(value, 3.f, 1.f).SetDelay(0.5f);
    Frames(1);
    EXPECT_FLOAT_EQ(value.v, 1.f); // still waiting: untouched
    value.v = 2.f;                 // changed before the tween starts
    Frames(2);                     // 0.25 s into the tween
    EXPECT_FLOAT_EQ(value.v, 2.25f);
    Frames(3);
    EXPECT_FLOAT_EQ(value.v, 3.f);
}

TEST_F(TweenTest, LoopsEndOnTheRightValue) {
    struct Case {
        int loops;
        LoopType type;
        float atOnePointFive; // 1.5 s into 1 s loops from 0 to 1
        // An even number of yoyo loops ends back at the start value, 0; an odd number, or any
        // restart count, ends at 1.
        float atEnd;
    };
    const Case cases[] = {
        {2, LoopType::Restart, 0.5f, 1.f},
        {2, LoopType::Yoyo, 0.5f, 0.f},
        {3, LoopType::Yoyo, 0.5f, 1.f},
        {3, LoopType::Restart, 0.5f, 1.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loops);
        Value value;
        int completed = 0;
        Linear(value, 1.f, 1.f).SetLoops(c.loops, c.type).OnComplete([&] { ++completed; });
        Frames(5); // 1.25 s: second loop, a quarter in
        // This is the sample that separates the loop types: on the way back the value is 1 - 0.25,
        // after a restart it is 0.25. At 1.5 s both are at 0.5.
        EXPECT_FLOAT_EQ(value.v, c.type == LoopType::Yoyo ? 0.75f : 0.25f);
        Frames(1);
        EXPECT_FLOAT_EQ(value.v, c.atOnePointFive);
        // Six frames have already run, so this goes 1.5 s past the last loop and would expose a
        // second completion or a value that keeps moving.
        Frames(4 * c.loops);
        EXPECT_FLOAT_EQ(value.v, c.atEnd);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, InfiniteLoopsNeverComplete) {
    Value value;
    bool completed = false;
    Engine::Tween t = Linear(value, 1.f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { completed = true; });
    // 41 frames are 10.25 s, or 20.5 loops of 0.5 s. Half way through a loop the value is 0.5 in
    // either direction.
    Frames(41);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_FLOAT_EQ(value.v, 0.5f);
    // A negative duration marks a tween without an end, so callers must not use it as a length of
    // time.
    EXPECT_LT(t.Duration(), 0.f);
    t.Complete(); // no end to jump to
    EXPECT_TRUE(t.IsActive());
}

TEST_F(TweenTest, KillWithoutCompleteLeavesTheValueAndSkipsOnComplete) {
    Value value;
    int completed = 0;
    int killed = 0;
    Engine::Tween t = Linear(value, 1.f, 1.f).OnComplete([&] { ++completed; }).OnKill([&] { ++killed; });
    Frames(1);
    t.Kill();
    // Eight frames are two seconds, well past the point where the tween would have ended by
    // itself.
    Frames(8);
    EXPECT_FLOAT_EQ(value.v, 0.25f);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(killed, 1);
    EXPECT_FALSE(t.IsActive());
    t.Kill(true); // a dead handle does nothing
    EXPECT_EQ(completed, 0);
}

// Completing jumps to the end of all the loops, not of the current one. The first loop ends on 4,
// but the second yoyo loop comes back to 0. The frames that follow check that completion is not
// reported again.
TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCallsOnComplete) {
    Value value;
    int completed = 0;
    Engine::Tween t = Linear(value, 4.f, 1.f).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++completed; });
    Frames(1);
    t.Kill(true);
    EXPECT_FLOAT_EQ(value.v, 0.f); // the end of two yoyo loops
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(t.IsActive());
    Frames(4);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillByTargetAndByIdTouchOnlyTheirTweens) {
    Value a, b, c;
    int completedA = 0;
    // Two tweens may share one target, and KillTarget must find both and return their number.
    Linear(a, 1.f, 1.f).OnComplete([&] { ++completedA; });
    Linear(a, 1.f, 1.f).OnComplete([&] { ++completedA; });
    Engine::Tween tb = Linear(b, 1.f, 1.f).SetId(Engine::TweenId::Named("strip"));
    // A sequence grouped under c's address is found by c as a target too.
    Engine::Sequence sc = tweens.CreateSequence().SetId(&c);
    sc.Append(Linear(c, 1.f, 1.f));
    Frames(1);

    EXPECT_TRUE(tweens.IsTweening(&a));
    EXPECT_EQ(tweens.KillTarget(&a, true), 2);
    EXPECT_EQ(completedA, 2);
    EXPECT_FLOAT_EQ(a.v, 1.f);
    EXPECT_FALSE(tweens.IsTweening(&a));

    EXPECT_EQ(tweens.KillId(Engine::TweenId::Named("other")), 0);
    // Killing by id without asking for completion leaves b where its single frame put it, at 0.25.
    EXPECT_EQ(tweens.KillId(Engine::TweenId::Named("strip")), 1);
    EXPECT_FALSE(tb.IsActive());
    EXPECT_FLOAT_EQ(b.v, 0.25f);

    // The tween inside the sequence has c as its target as well, yet the result is 1: the sequence
    // is killed as a whole and its child is not counted again.
    EXPECT_EQ(tweens.KillTarget(&c), 1);
    EXPECT_FALSE(sc.IsActive());
    Frames(2);
    EXPECT_FLOAT_EQ(c.v, 0.25f);
    EXPECT_EQ(tweens.ActiveTweenCount(), 0);
    EXPECT_EQ(tweens.ActiveSequenceCount(), 0);
}

TEST_F(TweenTest, GrowingPastTheCapacityWarnsOnce) {
    // The first number limits live tweens and the second live sequences; each limit has its own
    // growth and its own warning.
    tweens.SetCapacity(4, 2);
    Engine::LogCapture log;
    Value values[8];
    for (int i = 0; i < 4; ++i) {
        Linear(values[i], 1.f, 1.f);
    }
    // Filling the capacity exactly is still within the limit. The fifth tween is the one that
    // makes it grow, from 4 to 8, and the remaining three then fit without another warning.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
    for (int i = 4; i < 8; ++i) {
        Linear(values[i], 1.f, 1.f);
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "more than 4 live tweens"));
    EXPECT_EQ(tweens.TweenCapacity(), 8);
    for (int i = 0; i < 3; ++i) {
        tweens.CreateSequence();
    }
    // The count includes the tween warning from before, so the sequences added one.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "more than 2 live sequences"));
    Frames(5);
    EXPECT_FLOAT_EQ(values[7].v, 1.f); // grown records work like the others
}

TEST_F(TweenTest, OldHandleDoesNotReachARecycledRecord) {
    // With room for a single tween, the second one has to reuse the record that the first gave
    // back.
    tweens.SetCapacity(1, 1);
    Value a, b;
    Engine::Tween old = Linear(a, 1.f, 0.25f);
    Frames(1);
    ASSERT_FALSE(old.IsActive());
    Engine::Tween fresh = Linear(b, 1.f, 1.f);
    // Both calls go through the stale handle. If they reached the reused record, b would be dead
    // or paused and would stay at 0.
    old.Kill();
    old.Pause();
    Frames(1);
    EXPECT_TRUE(fresh.IsActive());
    EXPECT_FLOAT_EQ(b.v, 0.25f);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    Value value;
    Engine::Tween t = Linear(value, 1.f, 1.f);
    Frames(1);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    // A full second passes while paused, enough to finish the tween if it were still running.
    // After Play the value goes on from 0.25 without a jump.
    Frames(4);
    EXPECT_FLOAT_EQ(value.v, 0.25f);
    t.Play();
    Frames(1);
    EXPECT_FLOAT_EQ(value.v, 0.5f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTimeIsStopped) {
    Value scaled, unscaled;
    Linear(scaled, 1.f, 1.f);
    Linear(unscaled, 1.f, 1.f).SetUnscaledTime();
    // A time scale of 0 makes the scaled delta zero, so just the tween switched to unscaled time
    // gets the two quarter seconds.
    engine.GetTime().timeScale = 0.f;
    Frames(2);
    EXPECT_FLOAT_EQ(scaled.v, 0.f);
    EXPECT_FLOAT_EQ(unscaled.v, 0.5f);
}

// InQuad at half time is 0.5^2 = 0.25. A name that matches no ease is reported by an exception,
// not replaced with the default.
TEST_F(TweenTest, EaseByName) {
    Value value;
    Float(value, 1.f, 1.f).SetEase("InQuad");
    Frames(2);
    EXPECT_FLOAT_EQ(value.v, 0.25f);
    EXPECT_THROW(Float(value, 1.f, 1.f).SetEase("Wobbly"), std::invalid_argument);
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    Engine::LogCapture log;
    Value a, b;
    // This one ends and throws in the first frame, while b needs both frames. Had the exception
    // cut the first frame short, b would have reached just 0.5. The tween that threw must be
    // released too, hence the final count of 0.
    Linear(a, 1.f, 0.25f).OnComplete([] { throw std::runtime_error("boom"); });
    Linear(b, 1.f, 0.5f);
    Frames(2);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Exception, "boom"));
    EXPECT_FLOAT_EQ(a.v, 1.f);
    EXPECT_FLOAT_EQ(b.v, 1.f);
    EXPECT_EQ(tweens.ActiveTweenCount(), 0);
}

TEST_F(TweenTest, TransformTweensMoveScaleAndRotate) {
    Engine::SceneObject& parent = engine.CreateObject("Parent");
    parent.GetTransform().SetPosition(Vec3(10.f, 0.f, 0.f));
    Engine::Transform& t = engine.CreateObject("Child", &parent.GetTransform()).GetTransform();
    tweens.Move(t, Vec3(12.f, 0.f, 4.f), 1.f).SetEase(Ease::Linear);
    tweens.LocalScale(t, 3.f, 1.f).SetEase(Ease::Linear);
    Frames(2);
    // Move works in world space: from 10 to 12 the half-way point is 11. The parent adds nothing
    // on z, so the local z is half of 4.
    EXPECT_NEAR(t.Position().x, 11.f, 1e-4f);
    EXPECT_NEAR(t.LocalPosition().z, 2.f, 1e-4f);
    EXPECT_NEAR(t.LocalScale().y, 2.f, 1e-4f);
    Frames(2);
    // The same end point seen from the parent: 12 - 10 = 2.
    EXPECT_NEAR(t.LocalPosition().x, 2.f, 1e-4f);

    // Axis 1 is y. Half way from 3 to 5 it is 4, while x must keep the 3 left by the uniform
    // scale.
    tweens.LocalScaleAxis(t, 1, 5.f, 1.f).SetEase(Ease::Linear);
    // From 350 degrees to 10 the short way is through 0, not back through 180.
    t.SetLocalEulerAngles(Vec3(0.f, 0.f, 350.f));
    tweens.LocalRotate(t, Vec3(0.f, 0.f, 10.f), 1.f).SetEase(Ease::Linear);
    Frames(2);
    EXPECT_NEAR(t.LocalScale().x, 3.f, 1e-4f);
    EXPECT_NEAR(t.LocalScale().y, 4.f, 1e-4f);
    // Half way along the 20-degree turn the angle is 0, which rounding may report as slightly
    // above 0 or slightly below 360, so both ends are accepted.
    const float z = t.LocalEulerAngles().z;
    EXPECT_TRUE(z < 1e-2f || z > 360.f - 1e-2f) << z;
    Frames(2);
    EXPECT_NEAR(t.LocalEulerAngles().z, 10.f, 1e-3f);
}

TEST_F(TweenTest, PunchAndShakeSwingAndEndOnTheStartValue) {
    Engine::Transform& t = engine.CreateObject("Icon").GetTransform();
    t.SetLocalScale(Vec3(1.f));
    t.SetLocalPosition(Vec3(1.f, 2.f, 3.f));
    tweens.PunchScale(t, Vec3(1.25f), 1.f, 4, 1.f);
    tweens.ShakePosition(t, 1.f, Vec3(0.5f, 0.5f, 0.f), 10, 90.f, true);
    float largestScale = 1.f;
    float largestOffset = 0.f;
    // Fifteen sixteenths of a second stop one tick before the end, so every sample is taken while
    // both effects are running.
    for (int i = 0; i < 15; ++i) {
        engine.Tick(1.f / 16.f);
        largestScale = std::max(largestScale, t.LocalScale().x);
        const Vec3 offset = t.LocalPosition() - Vec3(1.f, 2.f, 3.f);
        largestOffset = std::max(largestOffset, glm::length(offset));
        EXPECT_NEAR(offset.z, 0.f, 1e-5f); // no strength on z
        EXPECT_LE(std::abs(offset.x), 0.5f + 1e-4f);
    }
    EXPECT_GT(largestScale, 1.5f);
    // The punch is added to the start scale, so its peak cannot pass 1 + 1.25 = 2.25.
    EXPECT_LT(largestScale, 2.25f + 1e-4f);
    EXPECT_GT(largestOffset, 0.1f);
    engine.Tick(1.f / 16.f);
    // Compared exactly, without a tolerance: repeated punches and shakes must not let the
    // transform drift.
    EXPECT_EQ(t.LocalScale(), Vec3(1.f));
    EXPECT_EQ(t.LocalPosition(), Vec3(1.f, 2.f, 3.f));
}

// Runs a frame task that waits for a tween and notes the frame in which it goes on; -1 means it is
// still waiting. The handle is passed by value because the coroutine keeps using it after the call
// has returned.
class CompletionWaiter : public Engine::Component {
public:
    Engine::Task WaitFor(Engine::Tween tween) {
        co_await tween.Completion();
        resumedAtFrame = GetEngine().GetTime().frameCount;
    }
    int64_t resumedAtFrame = -1;
};

TEST_F(TweenTest, FrameTaskAwaitingCompletionResumesAfterIt) {
    Value value;
    bool completed = false;
    Engine::Tween t = Linear(value, 1.f, 0.5f).OnComplete([&] { completed = true; });
    auto& waiter = engine.CreateObject("Waiter").AddComponent<CompletionWaiter>();
    waiter.StartTask(waiter.WaitFor(t));
    Frames(2); // completes in the animation step of frame 2, after the task checked
    EXPECT_TRUE(completed);
    EXPECT_EQ(waiter.resumedAtFrame, -1);
    Frames(1);
    EXPECT_EQ(waiter.resumedAtFrame, 3);
}

// A kill also counts as the end for a waiting task; otherwise it would wait for ever. The kill
// comes between ticks, so the task goes on in frame 2, long before the 5 s are over.
TEST_F(TweenTest, FrameTaskAwaitingAKilledTweenResumesToo) {
    Value value;
    Engine::Tween t = Linear(value, 1.f, 5.f);
    auto& waiter = engine.CreateObject("Waiter").AddComponent<CompletionWaiter>();
    waiter.StartTask(waiter.WaitFor(t));
    Frames(1);
    t.Kill();
    Frames(1);
    EXPECT_EQ(waiter.resumedAtFrame, 2);
}

TEST_F(TweenTest, DestroyedTargetStopsTheTweenSilently) {
    Engine::SceneObject& object = engine.CreateObject("Doomed");
    bool completed = false;
    bool killed = false;
    Engine::Tween move = tweens.Move(object.GetTransform(), Vec3(1.f), 1.f).OnComplete([&] { completed = true; });
    Engine::Tween scale = tweens.LocalScale(object.GetTransform(), 2.f, 1.f).OnKill([&] { killed = true; });
    Engine::Sequence s = tweens.CreateSequence();
    s.Append(tweens.LocalMove(object.GetTransform(), Vec3(2.f), 1.f));
    // One frame lets the tweens start, so the transform goes away in the middle of their run.
    Frames(1);
    engine.DestroyImmediate(object);
    // Created after the object is destroyed, so it records what the tweens do about it: nothing
    // may be logged.
    Engine::LogCapture log;
    move.Kill(true); // asked to complete, it must not run callbacks that may point into the target
    Frames(6);
    EXPECT_FALSE(move.IsActive());
    EXPECT_FALSE(scale.IsActive());
    EXPECT_FALSE(completed);
    // OnKill still runs when the target is gone, so clean-up code can rely on it, whereas
    // OnComplete is left out.
    EXPECT_TRUE(killed);
    EXPECT_FALSE(s.IsActive()); // ran out without touching the gone transform
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TweenTest, OperationsOnANestedTweenWarnAndDoNothing) {
    Value value;
    Engine::Tween inner = Linear(value, 1.f, 1.f);
    Engine::Sequence s = tweens.CreateSequence();
    s.Append(inner);
    Engine::LogCapture log;
    // Once appended, the tween is controlled by its sequence. The call is refused with one
    // warning, and the sequence still brings the value to its end.
    inner.Kill();
    EXPECT_TRUE(inner.IsActive());
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
    Frames(4);
    EXPECT_FLOAT_EQ(value.v, 1.f);
}

TEST_F(TweenTest, GetFindsTheModuleOfTheRunningEngine) {
    EXPECT_EQ(&Engine::TweenEngine::Get(), &tweens);
}

} // namespace
} // namespace TweenTests
