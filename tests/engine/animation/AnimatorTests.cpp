/*
 * Drives an animator through a real engine and checks which state plays, how far it has run and
 * what its parameters read. A typical test sets a bool or trigger, ticks the engine so that the
 * request takes effect, then ticks again to advance the new state. Because the tick that enters a
 * state leaves its time at 0, expected times count only the ticks after it. Variants cover speed,
 * time scale, disabling, destruction and an animator without a controller.
 */
#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using Engine::Animator;

// Idle and Walk loop; Throw plays once and falls back to Idle; Fail holds; Hand is a trigger.
const char* ShopperJson = R"({
  "name": "Shopper", "defaultState": "Idle",
  "parameters": [ { "name": "Idle", "type": "bool", "default": true } ],
  "states": [
    { "name": "Idle",  "bool": "Idle",  "length": 2.0 },
    { "name": "Walk",  "bool": "Walk",  "length": 1.0, "pose": "Stride" },
    { "name": "Throw", "bool": "Throw", "length": 0.5, "loop": false, "exit": "Idle" },
    { "name": "Fail",  "bool": "Fail",  "length": 0.8, "loop": false },
    { "name": "Hand",  "trigger": "Hand", "length": 0.4, "loop": false, "exit": "Idle", "speed": 2 }
  ] })";

std::shared_ptr<const Engine::AnimatorController> LoadShopper() {
    auto controller = std::make_shared<Engine::AnimatorController>();
    std::string error;
    // EXPECT rather than ASSERT, because ASSERT returns void and cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(Engine::ParseAnimatorController(nlohmann::json::parse(ShopperJson), *controller, error)) << error;
    return controller;
}

class AnimatorTest : public ::testing::Test {
protected:
    // A scene is loaded before the object is created. Idle is the default state and its bool
    // starts true, so each test begins there without a tick.
    AnimatorTest() {
        engine.Scenes().SetBuildScenes({{"Test", "scenes/Test.json"}});
        engine.Scenes().LoadScene("Test");
        animator = &engine.CreateObject("Shopper").AddComponent<Animator>(LoadShopper());
    }

    // Sets exactly one state's bool, as the game's animator controllers do.
    void Select(const char* state) {
        // Hand is left out because it is a trigger. A name outside this list sets all four bools
        // to false.
        for (const char* name : {"Idle", "Walk", "Throw", "Fail"}) {
            animator->SetBool(name, std::string_view(name) == state);
        }
    }

    Engine::Engine engine;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateWithDefaultParameters) {
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_TRUE(animator->GetBool("Idle"));
    EXPECT_FALSE(animator->GetBool("Walk"));
    // Nothing in the fixture adds this module by hand, so finding it shows that adding the
    // animator did.
    auto* system = engine.GetModule<Engine::AnimationSystem>();
    ASSERT_NE(system, nullptr) << "the first animator brings the system in";
    EXPECT_EQ(system->AnimatorCount(), 1);
}

TEST_F(AnimatorTest, RequestTakesEffectAtTheNextUpdateAndLengthStillReadsTheStateBeingLeft) {
    Select("Walk");
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // Still the 2 s of Idle, since no update has run since the request.
    EXPECT_FLOAT_EQ(animator->CurrentStateLength(), 2.0f);
    engine.Tick(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    EXPECT_EQ(animator->PoseName(), "Stride");
    EXPECT_FLOAT_EQ(animator->CurrentStateLength(), 1.0f);
    EXPECT_FLOAT_EQ(animator->CurrentStateTime(), 0.f) << "a state entered in this update starts at 0";
}

TEST_F(AnimatorTest, RequestMadeInsideAFrameTaskSeesTheOldLength) {
    // The game's throw task: set the state, then wait the length read right after the request.
    struct Thrower : Engine::Component {
        // A negative start value shows whether the task body ran at all.
        float waited = -1.f;
        Engine::Task Throw(Animator& a) {
            a.SetBool("Idle", false);
            a.SetBool("Throw", true);
            waited = a.CurrentStateLength();
            co_await Engine::Seconds(waited);
        }
    };
    auto& thrower = animator->GetSceneObject().AddComponent<Thrower>();
    engine.Tick(0.1f);
    thrower.StartTask(thrower.Throw(*animator));
    // No tick has passed since StartTask, so the task ran at once up to its first co_await and
    // read Idle's 2 s, not Throw's 0.5 s.
    EXPECT_FLOAT_EQ(thrower.waited, 2.0f);
    engine.Tick(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Throw");
}

// Fail is set before Walk, but Walk is authored earlier and wins once Idle is false: the order in
// the JSON decides, not the order of the calls.
TEST_F(AnimatorTest, FirstAuthoredTrueBoolWins) {
    animator->SetBool("Fail", true);
    animator->SetBool("Walk", true);
    engine.Tick(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle") << "Idle is still true and authored first";
    animator->SetBool("Idle", false);
    engine.Tick(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
}

TEST_F(AnimatorTest, NoBoolTrueKeepsTheCurrentStatePlaying) {
    Select("Walk");
    engine.Tick(0.1f);
    // Matches no state, so every bool becomes false.
    Select("Nothing");
    engine.Tick(0.25f);
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    EXPECT_FLOAT_EQ(animator->CurrentStateTime(), 0.25f);
}

TEST_F(AnimatorTest, TriggerWinsOverBoolsAndIsConsumedOnce) {
    Select("Walk");
    animator->SetTrigger("Hand");
    EXPECT_TRUE(animator->IsTriggerSet("Hand"));
    engine.Tick(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Hand");
    EXPECT_FALSE(animator->IsTriggerSet("Hand"));
    EXPECT_FLOAT_EQ(animator->CurrentStateLength(), 0.2f) << "state speed 2 halves the 0.4 s clip";
    engine.Tick(0.1f);
    // 0.1 s at speed 2 covers 0.2 s of the 0.4 s clip, which is half.
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0.5f);
    // The clip ends and exits to Idle; the Walk bool then takes over again.
    engine.Tick(0.1f);
    // The Walk bool is still true, but the update that ends the clip goes to the exit state first,
    // so Walk needs one more tick.
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    engine.Tick(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    engine.Tick(0.5f);
    EXPECT_EQ(animator->CurrentStateName(), "Walk") << "a consumed trigger does not fire again";
}

TEST_F(AnimatorTest, TriggerRestartsItsStateAndResetTriggerCancelsIt) {
    animator->SetTrigger("Hand");
    engine.Tick(0.1f);
    // Moves the clip off 0, so that the 0 read after the second trigger proves a restart.
    engine.Tick(0.05f);
    animator->SetTrigger("Hand");
    engine.Tick(0.05f);
    EXPECT_EQ(animator->CurrentStateName(), "Hand");
    EXPECT_FLOAT_EQ(animator->CurrentStateTime(), 0.f);

    animator->SetTrigger("Hand");
    animator->ResetTrigger("Hand");
    engine.Tick(0.05f);
    // A trigger that had survived the reset would have put the time back to 0.
    EXPECT_GT(animator->CurrentStateTime(), 0.f);
}

TEST_F(AnimatorTest, NonLoopingClipFallsBackToItsExitAndDoesNotReplayWhileItsBoolStaysTrue) {
    Select("Throw");
    engine.Tick(0.1f);
    ASSERT_EQ(animator->CurrentStateName(), "Throw");
    // Throw lasts 0.5 s: this tick brings it to 0.3 s, and the next would bring it to 0.6 s, so it
    // ends there.
    engine.Tick(0.3f);
    EXPECT_EQ(animator->CurrentStateName(), "Throw");
    engine.Tick(0.3f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // Throw's bool is still true and Idle's is false, yet the finished clip must not start again.
    engine.Tick(0.3f);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");

    Select("Idle");
    // This update sees the Throw bool as false, which makes the clip ready to play again.
    engine.Tick(0.1f);
    Select("Throw");
    engine.Tick(0.1f);
    EXPECT_EQ(animator->CurrentStateName(), "Throw") << "the bool went false, so it plays again";
}

TEST_F(AnimatorTest, NonLoopingClipWithoutExitHoldsItsLastFrame) {
    Select("Fail");
    engine.Tick(0.1f);
    engine.Tick(1.0f);
    EXPECT_EQ(animator->CurrentStateName(), "Fail");
    // 1.0 s into a 0.8 s clip is a normalized time of 1.25, while the pose stays at its last
    // frame, 1.
    EXPECT_FLOAT_EQ(animator->PoseFraction(), 1.f);
    EXPECT_GT(animator->GetCurrentStateInfo().normalizedTime, 1.f);
}

TEST_F(AnimatorTest, LoopingPoseWrapsWhileNormalizedTimeKeepsCounting) {
    Select("Walk");
    engine.Tick(0.1f);
    // Five ticks of 0.25 s on the 1 s Walk make 1.25 loops, so the pose is a quarter into its
    // second round.
    for (int i = 0; i < 5; ++i) {
        engine.Tick(0.25f);
    }
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 1.25f);
    EXPECT_FLOAT_EQ(animator->PoseFraction(), 0.25f);
}

struct SpeedCase {
    float animatorSpeed;
    float timeScale;
    float expectedNormalizedTime; // Walk (1 s) after one 0.2 s frame
    // The clip length divided by the animator speed; the time scale does not enter into it.
    float expectedLength;
};

class AnimatorSpeedTest : public AnimatorTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(AnimatorSpeedTest, SpeedAndTimeScaleScaleNormalizedTimeAndLength) {
    const SpeedCase c = GetParam();
    Select("Walk");
    // Enters Walk before the speeds change, so the 0.2 s tick below is the one that gets measured.
    engine.Tick(0.1f);
    animator->speed = c.animatorSpeed;
    engine.GetTime().timeScale = c.timeScale;
    engine.Tick(0.2f);
    EXPECT_NEAR(animator->GetCurrentStateInfo().normalizedTime, c.expectedNormalizedTime, 1e-5f);
    EXPECT_NEAR(animator->CurrentStateLength(), c.expectedLength, 1e-5f);
}

// Speed 2 gives 0.2 * 2 = 0.4 and a length of 1 / 2 = 0.5. Time scale 0.5 halves the progress to
// 0.1 but leaves the length at 1. Speed 0 stops progress and still reports the plain length of 1,
// not a division by zero.
INSTANTIATE_TEST_SUITE_P(Speeds, AnimatorSpeedTest,
                         ::testing::Values(SpeedCase{1.f, 1.f, 0.2f, 1.f}, SpeedCase{2.f, 1.f, 0.4f, 0.5f},
                                           SpeedCase{0.5f, 1.f, 0.1f, 2.f}, SpeedCase{1.f, 0.5f, 0.1f, 1.f},
                                           SpeedCase{0.f, 1.f, 0.f, 1.f}));

TEST_F(AnimatorTest, UnscaledAnimatorRunsWhileTheGameIsPaused) {
    animator->useUnscaledTime = true;
    engine.GetTime().timeScale = 0.f;
    // Idle has been playing since the start, so no entering tick is needed and the full 0.5 s
    // counts.
    engine.Tick(0.5f);
    EXPECT_FLOAT_EQ(animator->CurrentStateTime(), 0.5f);
}

TEST_F(AnimatorTest, ReEnablingWritesDefaultsBack) {
    Select("Walk");
    engine.Tick(0.1f);
    animator->SetEnabled(false);
    engine.Tick(0.5f);
    EXPECT_EQ(animator->CurrentStateName(), "Walk") << "a disabled animator does not advance";
    EXPECT_FLOAT_EQ(animator->CurrentStateTime(), 0.f);
    // The reset happens inside this call: no tick follows before the checks, and Walk was still
    // current while disabled.
    animator->SetEnabled(true);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_TRUE(animator->GetBool("Idle"));
    EXPECT_FALSE(animator->GetBool("Walk"));
}

TEST_F(AnimatorTest, WithoutWriteDefaultsReEnablingResumes) {
    animator->writeDefaults = false;
    Select("Walk");
    engine.Tick(0.1f);
    engine.Tick(0.2f);
    // Switches the whole object off and on, where the test above toggled the component alone.
    animator->GetSceneObject().SetActive(false);
    animator->GetSceneObject().SetActive(true);
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    EXPECT_TRUE(animator->GetBool("Walk"));
    // The first tick entered Walk at 0 and the second added 0.2 s, which survives the switch.
    EXPECT_FLOAT_EQ(animator->CurrentStateTime(), 0.2f);
}

TEST_F(AnimatorTest, WriteDefaultValuesRestoresThePoseButKeepsParameters) {
    Select("Walk");
    engine.Tick(0.1f);
    animator->WriteDefaultValues();
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // The state goes back to Idle at once, but the request for Walk stays set.
    EXPECT_TRUE(animator->GetBool("Walk"));
}

TEST_F(AnimatorTest, UnknownParametersWarnAndChangeNothing) {
    // Must exist before the calls below so that it can collect their warnings.
    Engine::LogCapture log;
    animator->SetBool("Dance", true);
    animator->SetTrigger("Walk"); // a bool, not a trigger
    EXPECT_FALSE(animator->GetBool("Walk"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "no bool parameter \"Dance\""));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "no trigger parameter \"Walk\""));
}

TEST_F(AnimatorTest, OnlyLayerZeroExists) {
    EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Idle");
    EXPECT_THROW(animator->GetCurrentStateInfo(1), std::out_of_range);
}

TEST_F(AnimatorTest, DestroyedAnimatorLeavesTheSystem) {
    engine.Destroy(animator->GetSceneObject());
    // The count is read after a full tick, and the tick at the end runs the system with no
    // animators left.
    engine.Tick(0.1f);
    EXPECT_EQ(engine.GetOrAddModule<Engine::AnimationSystem>().AnimatorCount(), 0);
    engine.Tick(0.1f);
}

TEST(AnimatorWithoutController, ReadsAsEmpty) {
    Engine::Engine engine;
    engine.Scenes().SetBuildScenes({{"Test", "scenes/Test.json"}});
    engine.Scenes().LoadScene("Test");
    // Added without a controller, so there are no states or parameters, and every read must return
    // an empty value even after a tick.
    auto& animator = engine.CreateObject("Empty").AddComponent<Animator>();
    engine.Tick(0.1f);
    EXPECT_EQ(animator.CurrentStateName(), "");
    EXPECT_FLOAT_EQ(animator.CurrentStateLength(), 0.f);
    EXPECT_FALSE(animator.IsTriggerSet("Hand"));
}

} // namespace
