/*
 * Plays sequences of tweens on a simulated clock and checks values, callbacks and lifetime. Each
 * test builds a timeline first, then advances it with Frames, where one frame is a quarter of a
 * second, and compares the targets with values worked out by hand. Building must come before the
 * first frame, because a started sequence refuses new items. The later tests cover looping,
 * killing and refused additions, using a log capture where a message is part of the behaviour.
 */
#include "TweenTestSupport.h"

#include "engine/core/Log.h"

#include <string>
#include <vector>

namespace TweenTests {
namespace {

using Engine::LoopType;

using SequenceTest = TweenFixture;

// The timing of every kind of item, sampled each quarter second:
//   a: Append 0..1 s; b: Join -> 0..0.5 s (alongside a, not after it); interval 1..1.5 s;
//   c: Append 1.5..2.5 s; d: Join -> 1.5..2 s (joins the item added last); e: Insert at 0.25 for 0.5 s.
TEST_F(SequenceTest, AppendJoinInsertAndIntervalTiming) {
    Value a, b, c, d, e;
    Engine::Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.f, 1.f))
        .Join(Linear(b, 1.f, 0.5f))
        .AppendInterval(0.5f)
        .Append(Linear(c, 1.f, 1.f))
        .Join(Linear(d, 1.f, 0.5f))
        .Insert(0.25f, Linear(e, 1.f, 0.5f));
    // Joined and inserted items run alongside the others and add nothing here: 1 + 0.5 + 1 = 2.5
    // seconds.
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);

    struct Sample {
        float a, b, c, d, e;
    };
    // Row i holds the values after i + 1 frames. A target stays at its end value once its tween is
    // over, which is why the columns remain at 1.
    const Sample expected[] = {
        {0.25f, 0.5f, 0.f, 0.f, 0.f},   // 0.25
        {0.5f, 1.f, 0.f, 0.f, 0.5f},    // 0.5
        {0.75f, 1.f, 0.f, 0.f, 1.f},    // 0.75
        {1.f, 1.f, 0.f, 0.f, 1.f},      // 1.0
        {1.f, 1.f, 0.f, 0.f, 1.f},      // 1.25 (interval)
        {1.f, 1.f, 0.f, 0.f, 1.f},      // 1.5
        {1.f, 1.f, 0.25f, 0.5f, 1.f},   // 1.75
        {1.f, 1.f, 0.5f, 1.f, 1.f},     // 2.0
        {1.f, 1.f, 0.75f, 1.f, 1.f},    // 2.25
        {1.f, 1.f, 1.f, 1.f, 1.f},      // 2.5
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(0.25f * static_cast<float>(i + 1));
        Frames(1);
        EXPECT_FLOAT_EQ(a.v, expected[i].a);
        EXPECT_FLOAT_EQ(b.v, expected[i].b);
        EXPECT_FLOAT_EQ(c.v, expected[i].c);
        EXPECT_FLOAT_EQ(d.v, expected[i].d);
        EXPECT_FLOAT_EQ(e.v, expected[i].e);
    }
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, JoinAfterAnIntervalStartsWithTheInterval) {
    Value a, b;
    Engine::Sequence s = tweens.CreateSequence();
    // Join takes the start of the item added last, and an interval counts as an item. The interval
    // runs from 0.5 to 1.5 s, so b runs from 0.5 to 1 s and is halfway after three frames.
    s.Append(Linear(a, 1.f, 0.5f)).AppendInterval(1.f).Join(Linear(b, 1.f, 0.5f));
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    Frames(3);
    EXPECT_FLOAT_EQ(b.v, 0.5f);
}

TEST_F(SequenceTest, DelayOfAJoinedTweenOffsetsItFromItsPartner) {
    Value scale, angle;
    Engine::Sequence s = tweens.CreateSequence();
    // The delay counts towards the length: 0.25 s of waiting plus 0.5 s of motion end at 0.75 s,
    // although the partner is done at 0.25 s.
    s.Append(Linear(scale, 1.f, 0.25f)).Join(Linear(angle, 1.f, 0.5f).SetDelay(0.25f));
    EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
    Frames(1);
    EXPECT_FLOAT_EQ(scale.v, 1.f);
    EXPECT_FLOAT_EQ(angle.v, 0.f);
    Frames(1);
    EXPECT_FLOAT_EQ(angle.v, 0.5f);
}

TEST_F(SequenceTest, AppendedTweenStartsWhereThePreviousOneEnded) {
    Value hand{5.f};
    Engine::Sequence s = tweens.CreateSequence();
    // The second tween takes its start value when it begins, not when it is created. Had it
    // captured 5 at creation, the value after three frames would be 4 and not 2.
    s.Append(Linear(hand, 1.f, 0.5f)).Append(Linear(hand, 3.f, 0.5f));
    Frames(3);
    EXPECT_FLOAT_EQ(hand.v, 2.f); // halfway from 1 to 3, not from 5
    Frames(1);
    EXPECT_FLOAT_EQ(hand.v, 3.f);
}

TEST_F(SequenceTest, CallbacksFireOnceWhenReached) {
    std::vector<std::string> journal;
    Value a;
    Engine::Sequence s = tweens.CreateSequence();
    s.AppendCallback([&] { journal.push_back("start"); })
        .Append(Linear(a, 1.f, 0.5f).OnComplete([&] { journal.push_back("a done"); }))
        .AppendCallback([&] { journal.push_back("after a"); })
        .InsertCallback(0.25f, [&] { journal.push_back("quarter"); })
        .PrependInterval(0.25f)
        .OnComplete([&] { journal.push_back("sequence done"); });
    EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"start"}));
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "quarter"}));
    // The first of these frames reaches the end. The other two show that nothing fires a second
    // time.
    Frames(3);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "quarter", "a done", "after a", "sequence done"}));
}

TEST_F(SequenceTest, OneLongFramePlaysEverythingInOrder) {
    std::vector<std::string> journal;
    Value shared;
    Engine::Sequence s = tweens.CreateSequence();
    s.Append(Linear(shared, 1.f, 1.f))
        .AppendCallback([&] { journal.push_back("middle"); })
        .Append(Linear(shared, 7.f, 1.f).OnComplete([&] { journal.push_back("second"); }))
        .OnComplete([&] { journal.push_back("done"); });
    // One step far beyond the 2 second timeline. Both tweens drive the same target, so they must
    // be applied in timeline order: finishing the first one last would leave 1 instead of 7.
    engine.Tick(10.f);
    EXPECT_FLOAT_EQ(shared.v, 7.f);
    EXPECT_EQ(journal, (std::vector<std::string>{"middle", "second", "done"}));
}

TEST_F(SequenceTest, NestedYoyoLoopsTakeTheirFullLength) {
    Value angle;
    Engine::Sequence s = tweens.CreateSequence();
    // Three swings of 0.5 s after the first 0.25 s give 1.75 s. An odd number of yoyo loops ends
    // at the far value, here -1.
    s.Append(Linear(angle, 1.f, 0.25f)).Append(Linear(angle, -1.f, 0.5f).SetLoops(3, LoopType::Yoyo));
    EXPECT_FLOAT_EQ(s.Duration(), 1.75f);
    Frames(3);
    EXPECT_FLOAT_EQ(angle.v, -1.f); // end of the first swing
    Frames(2);
    EXPECT_FLOAT_EQ(angle.v, 1.f); // back again
    Frames(2);
    EXPECT_FLOAT_EQ(angle.v, -1.f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, InfiniteLoopsInsideASequenceBecomeOne) {
    Engine::LogCapture log;
    Value a;
    Engine::Sequence s = tweens.CreateSequence();
    // An endless item would leave the sequence without an end, so the loop count is cut to one
    // with a warning. The log capture has to exist before this call, since the warning comes while
    // the item is being added.
    s.Append(Linear(a, 1.f, 0.5f).SetLoops(-1));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "infinite loops"));
    EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
}

TEST_F(SequenceTest, RestartLoopsReplayFromTheStart) {
    Value a;
    int callbacks = 0;
    int completed = 0;
    Engine::Sequence s = tweens.CreateSequence();
    s.AppendCallback([&] { ++callbacks; })
        .Append(Linear(a, 1.f, 0.5f))
        .SetLoops(2)
        .OnComplete([&] { ++completed; });
    Frames(1);
    EXPECT_FLOAT_EQ(a.v, 0.5f);
    // 0.75 s in total, which is 0.25 s into the second pass. The callback at time 0 has fired
    // again, once for each pass.
    Frames(2);
    EXPECT_FLOAT_EQ(a.v, 0.5f); // second loop, from 0 again
    EXPECT_EQ(callbacks, 2);
    Frames(2);
    EXPECT_FLOAT_EQ(a.v, 1.f);
    // OnComplete belongs to the whole run and fires after the last loop, not after each one.
    EXPECT_EQ(completed, 1);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    Value a, b;
    Engine::Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.f, 0.5f)).Append(Linear(b, 1.f, 0.5f)).SetLoops(2, LoopType::Yoyo);
    // A quarter second back from the end is position 0.75 s on the timeline. That is the middle of
    // the second tween, while the first is still at its end value.
    Frames(5); // 1.25 s: a quarter back into the second loop
    EXPECT_FLOAT_EQ(a.v, 1.f);
    EXPECT_FLOAT_EQ(b.v, 0.5f);
    Frames(3);
    EXPECT_FLOAT_EQ(a.v, 0.f);
    EXPECT_FLOAT_EQ(b.v, 0.f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, KilledSequenceStopsItsTweensWithoutCompleting) {
    Value a;
    bool innerCompleted = false;
    bool completed = false;
    Engine::Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.f, 1.f).OnComplete([&] { innerCompleted = true; })).OnComplete([&] { completed = true; });
    Frames(1);
    // Stops everything where it stands: a keeps the 0.25 reached in the first frame, neither
    // OnComplete runs, and the nested tween no longer counts as active.
    s.Kill();
    Frames(4);
    EXPECT_FLOAT_EQ(a.v, 0.25f);
    EXPECT_FALSE(innerCompleted);
    EXPECT_FALSE(completed);
    EXPECT_EQ(tweens.ActiveTweenCount(), 0);
}

TEST_F(SequenceTest, KillWithCompleteFinishesEveryTween) {
    Value a, b;
    int completed = 0;
    Engine::Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.f, 1.f)).Append(Linear(b, 2.f, 1.f)).OnComplete([&] { ++completed; });
    Frames(1);
    // Passing true jumps to the end first, so even b, which had not begun, gets its final value,
    // and OnComplete fires once.
    s.Kill(true);
    EXPECT_FLOAT_EQ(a.v, 1.f);
    EXPECT_FLOAT_EQ(b.v, 2.f);
    EXPECT_EQ(completed, 1);
}

TEST_F(SequenceTest, ItemsAddedAfterTheStartAreRefused) {
    Value a, b;
    Engine::Sequence s = tweens.CreateSequence();
    s.Append(Linear(a, 1.f, 1.f));
    Frames(1);
    // Created after the first frame so that the count covers only the refused Append.
    Engine::LogCapture log;
    Engine::Tween late = Linear(b, 1.f, 0.5f);
    s.Append(late);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_FLOAT_EQ(s.Duration(), 1.f);
    Frames(2);
    EXPECT_FLOAT_EQ(b.v, 1.f); // it plays on its own instead
}

TEST_F(SequenceTest, ATweenBelongsToOneSequence) {
    Value a;
    Engine::Tween t = Linear(a, 1.f, 1.f);
    Engine::Sequence first = tweens.CreateSequence();
    Engine::Sequence second = tweens.CreateSequence();
    first.Append(t);
    Engine::LogCapture log;
    // The tween is already owned by the first sequence. The second refuses it with an error and
    // stays empty, so its length is 0.
    second.Append(t);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_FLOAT_EQ(second.Duration(), 0.f);
}

TEST_F(SequenceTest, CallbackKillingItsOwnSequenceStopsTheRest) {
    Value a;
    Engine::Sequence s = tweens.CreateSequence();
    // The callback captures the handle by reference and kills the sequence while it is being
    // stepped. The tween that starts at the same moment must not move its target, even within that
    // frame.
    s.AppendCallback([&] { s.Kill(); }).Append(Linear(a, 1.f, 1.f));
    Frames(4);
    EXPECT_FLOAT_EQ(a.v, 0.f);
    EXPECT_FALSE(s.IsActive());
}

} // namespace
} // namespace TweenTests
