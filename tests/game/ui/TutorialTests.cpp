/*
 * Checks the hand tutorials from spawning to their return to the pool, and how they hold back and
 * then start the game. A tutorial is asked of the system, shown, and becomes visible after two
 * frames; at that point it raises the event counted by the gate listener and begins to listen for
 * the first press. That press starts the game, which the fixture records in its list of calls, and
 * sends the tutorial away. The tap test skips all this and times the animation loop alone.
 */
#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/pool/ObjectPool.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/SafeAreaPanel.h"
#include "game/framework/events/InputEvents.h"
#include "game/framework/events/LevelEvents.h"
#include "game/ui/screens/StaticMainCanvas.h"
#include "game/ui/tutorials/SwipeHandTutorial.h"
#include "game/ui/tutorials/TapHandTutorial.h"
#include "game/ui/tutorials/TutorialSystem.h"

namespace UiTests {

namespace {

using namespace BrindleGames::Tutorial;
using BrindleGames::EventSystem::EventManager;
using BrindleGames::GamePlay::Characters::Inputs::Events::FirstInputEvent;
using BrindleGames::GamePlay::Characters::Inputs::Events::TutorialAppearingCompletedEvent;

// Counts the gate event the tutorial raises.
struct GateListener {
    int appeared = 0;
    void OnAppeared(const TutorialAppearingCompletedEvent&) { ++appeared; }
};

// Builds a canvas with a safe area, and a tutorial system that knows only the swipe template. The
// template, the system and the listener are shared by the tests; the tap test replaces the
// template list with its own.
class TutorialTests : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Engine::SceneObject& canvasObject = engine->CreateObject("StaticMainCanvas");
        canvasObject.AddComponent<Engine::RectTransform>();
        canvasObject.AddComponent<Engine::Canvas>();
        canvasObject.AddComponent<Windows::MainUISystem::StaticMainCanvas>();
        Engine::SceneObject& safeArea = engine->CreateObject("SafeArea", &canvasObject.GetTransform());
        safeAreaRect = &safeArea.AddComponent<Engine::RectTransform>();
        safeArea.AddComponent<Engine::SafeAreaPanel>();
        swipe = WindowTemplate<SwipeHandTutorial>(
            "tutorials/SwipeHandTutorial", [this](Engine::SceneObject& root, SwipeHandTutorial& t) {
                Engine::SceneObject& hand = engine->CreateObject("Hand", &root.GetTransform());
                t.handRectTransform = &hand.AddComponent<Engine::RectTransform>();
                t.handImage = &hand.AddComponent<Engine::Image>();
            });
        tutorials = &engine->CreateObject("TutorialSystem").AddComponent<TutorialSystem>();
        tutorials->handTutorialTemplates = {swipe.get()};
        // The event manager keeps the address of this fixture's member, so the registration must
        // be undone before the fixture is destroyed.
        EventManager::RegisterHandler<&GateListener::OnAppeared>(&gate);
        Frame();
    }
    void TearDown() override {
        // Unregistered before the base tears its part down, so that no event can reach a listener
        // of a finished test.
        EventManager::UnregisterHandler<&GateListener::OnAppeared>(&gate);
        UiFixture::TearDown();
    }

    // Does not run a frame, so the caller gets the tutorial while it is still appearing and can
    // check that state. A null result is passed to Show as it is.
    SwipeHandTutorial* ShowSwipe() {
        SwipeHandTutorial* tutorial = tutorials->ForceGet<SwipeHandTutorial>();
        IWindowExtentions::Show(tutorial);
        return tutorial;
    }
    void FirstPress() { EventManager::Send(FirstInputEvent::Create()); }
    void LevelLoaded() { EventManager::Send(Levels::LevelLoadedEvent::Create(nullptr, nullptr)); }

    std::unique_ptr<Engine::Template> swipe;
    TutorialSystem* tutorials = nullptr;
    Engine::RectTransform* safeAreaRect = nullptr;
    GateListener gate;
};

TEST_F(TutorialTests, MissingTemplateLogsTheErrorAndHandsBackNone) {
    Engine::LogCapture log;
    EXPECT_EQ(tutorials->ForceGet<TapHandTutorial>(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, TutorialSystem::MissingTemplateMessage));
    // Show has to accept null, because the result is passed on without a check.
    IWindowExtentions::Show(tutorials->ForceGet<TapHandTutorial>()); // the ready state's call carries on
}

TEST_F(TutorialTests, SpawnsFromThePoolUnderTheSafeAreaAndOpensTheGateWhenVisible) {
    LevelLoaded();
    SwipeHandTutorial* tutorial = ShowSwipe();
    ASSERT_NE(tutorial, nullptr);
    EXPECT_EQ(tutorial->GetTransform().Parent(), &safeAreaRect->GetTransform());
    EXPECT_TRUE(Engine::ObjectPool::Of(*engine).IsSpawned(tutorial->GetSceneObject()));
    EXPECT_FLOAT_EQ(tutorial->CanvasGroup()->alpha, 0.f);
    // Still appearing: a second request spawns a second instance, and a press is not its first press.
    SwipeHandTutorial* second = tutorials->ForceGet<SwipeHandTutorial>();
    // The first instance is not registered until it has had a frame, so the system cannot find it
    // yet and spawns another.
    EXPECT_NE(second, tutorial);
    // Put back at once, so that the later checks see one tutorial and one gate event.
    Engine::ObjectPool::Of(*engine).Despawn(second->GetSceneObject());
    FirstPress();
    Frame();
    EXPECT_EQ(gate.appeared, 0);
    // The second frame completes the appearing. The press sent before it was not kept: the gate
    // opens, but no game start is recorded.
    Frame();
    EXPECT_TRUE(tutorial->IsVisible());
    EXPECT_EQ(gate.appeared, 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(tutorials->ForceGet<SwipeHandTutorial>(), tutorial);
    Frames(10, 0.05f);
    EXPECT_FLOAT_EQ(tutorial->CanvasGroup()->alpha, 1.f);
}

TEST_F(TutorialTests, FirstPressStopsTheLoopStartsTheGameAndReturnsToThePool) {
    LevelLoaded();
    SwipeHandTutorial* tutorial = ShowSwipe();
    Frames(2);
    Frames(15, 0.05f); // the swipe loop is running
    // The position is taken in the middle of a swipe, 0.75 s into the run. If the loop kept going
    // after the press, the hand would have moved by the comparison two frames later.
    Engine::Vec2 handAt = tutorial->handRectTransform->AnchoredPosition();
    FirstPress();
    FirstPress(); // unsubscribed after the first
    EXPECT_EQ(calls, (std::vector<std::string>{"StartGame"}));
    EXPECT_TRUE(tutorial->IsDisappearing());
    Frames(2);
    EXPECT_EQ(tutorial->handRectTransform->AnchoredPosition(), handAt);
    // No longer visible after two frames, yet the object goes back to the pool only after its
    // fade, for which the half second below leaves time.
    EXPECT_FALSE(tutorial->IsVisible());
    Frames(10, 0.05f);
    EXPECT_FALSE(tutorial->GetSceneObject().ActiveInHierarchy());
    EXPECT_FALSE(Engine::ObjectPool::Of(*engine).IsSpawned(tutorial->GetSceneObject()));
    // The state is reset on the way back, so the next showing starts transparent and with the hand
    // at its origin.
    EXPECT_FLOAT_EQ(tutorial->CanvasGroup()->alpha, 0.f);
    EXPECT_EQ(tutorial->handRectTransform->AnchoredPosition(), Engine::Vec2(0.f));
    // The pooled instance stays registered and is handed back for the next level.
    LevelLoaded();
    EXPECT_EQ(ShowSwipe(), tutorial);
    Frames(2);
    // One event for each showing: the reused instance must open the gate again, and its press must
    // start the game a second time.
    EXPECT_EQ(gate.appeared, 2);
    FirstPress();
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(TutorialTests, AnUnloadedLevelLeavesNoFirstPressSubscription) {
    LevelLoaded();
    SwipeHandTutorial* tutorial = ShowSwipe();
    Frames(2);
    // The unload ends the subscription only. The hand stays visible, but a press no longer starts
    // a game.
    EventManager::Send(Levels::LevelUnloadedEvent::Create());
    FirstPress();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(tutorial->IsVisible());
}

// One tap is 0.15 s of fade-in, a press and a lift of a second each and 0.25 s of fade-out; every
// tap after the first waits its pause between loops first, with the hand out of sight.
TEST_F(TutorialTests, TheTapLoopPausesBetweenTapsButNotBeforeTheFirst) {
    auto tapTemplate = WindowTemplate<TapHandTutorial>(
        "tutorials/TapHandTutorial", [this](Engine::SceneObject& root, TapHandTutorial& t) {
            Engine::SceneObject& hand = engine->CreateObject("Hand", &root.GetTransform());
            t.handRectTransform = &hand.AddComponent<Engine::RectTransform>();
            t.handImage = &hand.AddComponent<Engine::Image>();
            Engine::SceneObject& ring = engine->CreateObject("Ring", &root.GetTransform());
            t.tapRectTransform = &ring.AddComponent<Engine::RectTransform>();
            t.tapImage = &ring.AddComponent<Engine::Image>();
        });
    tutorials->handTutorialTemplates = {tapTemplate.get()};
    TapHandTutorial* tap = tutorials->ForceGet<TapHandTutorial>();
    ASSERT_NE(tap, nullptr);
    // The times below are worked out from this pause, so the test stops here if it has another
    // length.
    ASSERT_FLOAT_EQ(tap->DelayBetweenLoops(), 0.5f);
    Engine::Image& hand = *tap->handImage;
    // The animation is started without Show, so the hidden starting state has to be set by hand.
    hand.SetAlpha(0.f);
    tap->PlayTutorialAnimation(true);
    Frames(3, 0.05f);
    EXPECT_GT(hand.Alpha(), 0.5f) << "the first tap fades in at once";
    // Fifty frames in all. The first tap ends at 0.15 + 1 + 1 + 0.25 = 2.4 s, and with the pause
    // of 0.5 s the second begins at 2.9 s.
    Frames(47, 0.05f); // 2.5 s: the first tap is over
    EXPECT_FLOAT_EQ(hand.Alpha(), 0.f);
    Frames(5, 0.05f); // 2.75 s: still within the pause
    EXPECT_FLOAT_EQ(hand.Alpha(), 0.f) << "the second tap came without its pause";
    EXPECT_FLOAT_EQ(tap->tapRectTransform->GetTransform().LocalScale().x, 0.f);
    // At 3.05 s the second tap is 0.15 s old, which is the length of its fade-in, so the hand must
    // be well in sight again.
    Frames(6, 0.05f); // 3.05 s: the second tap is fading in
    EXPECT_GT(hand.Alpha(), 0.5f);
}

} // namespace
} // namespace UiTests
