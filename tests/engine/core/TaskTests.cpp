/*
 * Checks when coroutine tasks start, resume, fail and stop, and how the shared scheduler treats
 * delayed actions. The host component's coroutines write to its log, often with the frame number,
 * while the tests tick the engine in fixed steps and compare the lines. A task runs at once up to
 * its first wait, so its early lines appear without a tick. Counts of running and live tasks then
 * show that finished or stopped tasks are not left behind.
 */
#include "CoreTestSupport.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace Engine;
using namespace EngineTests;

namespace {

// The coroutines reach the log and the engine through this after a wait, so they may resume only
// while the component is alive.
class Host : public Component {
public:
    Journal log;

    // Puts one wait of the chosen kind between two log lines; seconds matters only to the two
    // timed kinds.
    Task Waits(TaskWait kind, float seconds = 0.f) {
        log.push_back("begin");
        switch (kind) {
        case TaskWait::NextFrame: co_await NextFrame(); break;
        case TaskWait::EndOfFrame: co_await EndOfFrame(); break;
        case TaskWait::FixedStep: co_await NextFixedStep(); break;
        case TaskWait::Seconds: co_await Seconds(seconds); break;
        case TaskWait::RealSeconds: co_await RealSeconds(seconds); break;
        default: break;
        }
        log.push_back("resumed@" + std::to_string(GetEngine().GetTime().frameCount));
    }

    // With zero frames the loop never suspends, so both lines are written within the starting
    // call.
    Task Child(int frames) {
        log.push_back("child begin");
        for (int i = 0; i < frames; ++i) {
            co_await NextFrame();
        }
        log.push_back("child end");
    }

    Task Parent(int childFrames) {
        log.push_back("parent begin");
        // The parent continues in the same frame in which the child ends, so Parent(2) finishes at
        // frame 2, not 3.
        co_await RunTask(Child(childFrames));
        log.push_back("parent end@" + std::to_string(GetEngine().GetTime().frameCount));
    }

    Task FailingChild() {
        // The wait moves the throw into a later tick, away from the StartTask call.
        co_await NextFrame();
        throw std::runtime_error("child failed");
    }

    Task ParentOfFailure() {
        co_await RunTask(FailingChild());
        log.push_back("parent went on");
    }

    bool flag = false;
    Task WaitsForFlag() {
        // The condition reads the member anew at each check, so a later change of the flag is
        // seen.
        co_await Until([this] { return flag; });
        log.push_back("flag seen@" + std::to_string(GetEngine().GetTime().frameCount));
    }

    Task Forever() {
        for (;;) {
            co_await NextFrame();
            log.push_back("tick");
        }
    }

    Task StopsItself() {
        co_await NextFrame();
        // The coroutine is still executing here, so stopping it cannot cut it off in mid-run; it
        // ends when it next suspends.
        StopAllTasks();
        log.push_back("still runs until it waits");
        co_await NextFrame();
        log.push_back("never");
    }
};

class Tasks : public testing::Test {
protected:
    Engine::Engine engine;
    // Members are built in this order: the scene must be open before the object is created, and
    // the object must exist before the host is added.
    Scene& scene = OpenEmptyScene(engine);
    SceneObject& object = engine.CreateObject("Host");
    Host& host = object.AddComponent<Host>();
};

} // namespace

TEST_F(Tasks, FirstRunIsSynchronousAndEachWaitResumesAtItsPoint) {
    struct Case {
        TaskWait kind;
        float seconds;
        int ticks;          // frames of 0.02 s to run
        std::string resume; // expected last log line
    };
    // At 0.02 s a frame, 0.05 s has passed only on the third tick (0.02, 0.04, 0.06). A wait of
    // zero seconds still takes one frame.
    const Case cases[] = {
        {TaskWait::NextFrame, 0, 1, "resumed@1"},
        {TaskWait::EndOfFrame, 0, 1, "resumed@1"},
        {TaskWait::FixedStep, 0, 1, "resumed@1"},
        {TaskWait::Seconds, 0.05f, 3, "resumed@3"},
        {TaskWait::Seconds, 0.f, 1, "resumed@1"},
        {TaskWait::RealSeconds, 0.05f, 3, "resumed@3"},
    };
    for (const Case& c : cases) {
        // A new engine for each case starts the frame count at zero, so the expected frame numbers
        // do not depend on earlier cases.
        Engine::Engine e;
        Scene& s = OpenEmptyScene(e);
        (void)s;
        Host& h = e.CreateObject("H").AddComponent<Host>();
        h.StartTask(h.Waits(c.kind, c.seconds));
        ASSERT_EQ(h.log, (Journal{"begin"})) << static_cast<int>(c.kind);
        for (int i = 0; i < c.ticks; ++i) {
            // Checked before each tick, so a three-tick case also proves that ticks one and two
            // did not resume it.
            EXPECT_EQ(h.log.size(), 1u) << "resumed too early, kind " << static_cast<int>(c.kind);
            e.Tick(0.02f);
        }
        EXPECT_EQ(h.log.back(), c.resume) << static_cast<int>(c.kind);
        EXPECT_EQ(h.RunningTaskCount(), 0);
    }
}

TEST_F(Tasks, SecondsFollowScaledTimeAndRealSecondsDoNot) {
    // Scaled time stands still at zero, so the 0.01 s wait never ends, while the unscaled 0.02 s
    // of the first tick is enough for the other host.
    engine.GetTime().timeScale = 0.f;
    host.StartTask(host.Waits(TaskWait::Seconds, 0.01f));
    Host& other = engine.CreateObject("Other").AddComponent<Host>();
    other.StartTask(other.Waits(TaskWait::RealSeconds, 0.01f));
    for (int i = 0; i < 5; ++i) {
        engine.Tick(0.02f);
    }
    EXPECT_EQ(host.log, (Journal{"begin"}));
    EXPECT_EQ(other.log.back(), "resumed@1");
}

TEST_F(Tasks, ParentWaitsForItsSubTask) {
    host.StartTask(host.Parent(2));
    EXPECT_EQ(host.log, (Journal{"parent begin", "child begin"}));
    engine.Tick(0.02f);
    engine.Tick(0.02f);
    EXPECT_EQ(host.log, (Journal{"parent begin", "child begin", "child end", "parent end@2"}));

    host.log.clear();
    host.StartTask(host.Parent(0)); // a sub-task that never waits lets the parent go straight on
    // No tick has run since the first parent ended, so the frame number is still 2.
    EXPECT_EQ(host.log, (Journal{"parent begin", "child begin", "child end", "parent end@2"}));
    EXPECT_EQ(host.RunningTaskCount(), 0);
}

TEST_F(Tasks, AFailingTaskIsStoppedAndLoggedAndTakesItsParentWithIt) {
    LogCapture capture;
    host.StartTask(host.ParentOfFailure());
    engine.Tick(0.02f);
    // The child throws in the first tick; this one shows that the parent does not resume
    // afterwards and that the error is logged just once.
    engine.Tick(0.02f);
    EXPECT_EQ(capture.Count(LogLevel::Exception), 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Exception, "child failed"));
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(host.RunningTaskCount(), 0);
}

TEST_F(Tasks, UntilIsCheckedFromTheNextFrame) {
    // The condition already holds at the start, yet the task still waits for the next tick before
    // it goes on.
    host.flag = true;
    host.StartTask(host.WaitsForFlag());
    EXPECT_TRUE(host.log.empty());
    engine.Tick(0.02f);
    EXPECT_EQ(host.log, (Journal{"flag seen@1"}));
}

TEST_F(Tasks, TasksStopOnDeactivationDestructionAndRequest) {
    TaskHandle h = host.StartTask(host.Forever());
    engine.Tick(0.02f);
    EXPECT_EQ(host.log.size(), 1u);
    EXPECT_TRUE(h.IsRunning());

    object.SetActive(false);
    EXPECT_FALSE(h.IsRunning());
    // Reactivating the object does not bring back tasks that deactivation stopped.
    object.SetActive(true);
    engine.Tick(0.02f);
    EXPECT_EQ(host.log.size(), 1u) << "a stopped task never resumes";

    // Disabling the component alone keeps its tasks, as deactivation of the object does not.
    h = host.StartTask(host.Forever());
    host.SetEnabled(false);
    engine.Tick(0.02f);
    // One line comes from the first task and one from this task, which ran while its component was
    // disabled.
    EXPECT_EQ(host.log.size(), 2u);
    host.SetEnabled(true);

    host.StopTask(h);
    engine.Tick(0.02f);
    EXPECT_EQ(host.log.size(), 2u);

    h = host.StartTask(host.Forever());
    engine.Destroy(object);
    engine.Tick(0.02f); // still alive this frame, so it ticks once more
    EXPECT_FALSE(h.IsRunning());
    // The host is gone by now, so the engine's own count is read instead of the host's.
    EXPECT_EQ(engine.Tasks().LiveCount(), 0);
}

TEST_F(Tasks, ATaskThatStopsItselfEndsAtItsNextWait) {
    host.StartTask(host.StopsItself());
    engine.Tick(0.02f);
    engine.Tick(0.02f);
    EXPECT_EQ(host.log, (Journal{"still runs until it waits"}));
    EXPECT_EQ(engine.Tasks().LiveCount(), 0);
}

TEST_F(Tasks, InactiveObjectsCannotStartTasks) {
    LogCapture capture;
    object.SetActive(false);
    // A refused start still returns a handle that can be queried; it simply reports that nothing
    // runs.
    TaskHandle h = host.StartTask(host.Forever());
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Host"));
}

TEST_F(Tasks, SharedSchedulerRunsDelayedActionsAndCancelsThemAllAtOnce) {
    Journal log;
    // After two ticks 0.04 s have passed: the 0.01 s action has thrown, "a" has run and "b" is
    // still pending. The throw in the first tick must not keep "a" from running in the second.
    engine.Scheduler().Delay(0.03f, [&] { log.push_back("a"); });
    engine.Scheduler().Delay(0.05f, [&] { log.push_back("b"); });
    engine.Scheduler().Delay(0.01f, [&] { throw std::runtime_error("bad action"); });
    LogCapture capture;
    engine.Tick(0.02f);
    engine.Tick(0.02f);
    EXPECT_EQ(log, (Journal{"a"}));
    EXPECT_EQ(capture.Count(LogLevel::Exception), 1);
    engine.Scheduler().StopAll();
    // This tick goes well past 0.05 s, so "b" would show up if it had survived StopAll.
    engine.Tick(0.1f);
    EXPECT_EQ(log, (Journal{"a"}));
    EXPECT_EQ(engine.Scheduler().Count(), 0);
}

TEST_F(Tasks, StoppingEverythingDoesNotLetAParentCarryOnAfterItsSubTask) {
    host.StartTask(host.Parent(5));
    engine.Tick(0.02f);
    // Stopping the child must not count as the child finishing, or the waiting parent would write
    // its end line.
    host.StopAllTasks();
    EXPECT_EQ(host.log, (Journal{"parent begin", "child begin"})) << "the parent never resumes";
    EXPECT_EQ(host.RunningTaskCount(), 0);

    // The same when the object goes: the parent must not run on a component being destroyed.
    host.log.clear();
    host.StartTask(host.Parent(5));
    // This also destroys the host and its log, so only the engine's task count can be checked
    // afterwards.
    engine.DestroyImmediate(object);
    EXPECT_EQ(engine.Tasks().LiveCount(), 0);
}
