/*
 * Drives the level panel, buttons and windows against recorded flow operations instead of real
 * level loading. Each test builds its objects in code, acts on them by a tap, an event or a direct
 * call, and then compares the fixture's call list, a label or a window's state with what is
 * expected. Tests that need windows fill the window system's template list first, because windows
 * are created from it. Appearing, fading and sliding advance as the test ticks the engine, so the
 * frame counts and steps decide which moment is checked.
 */
#include "UiFixture.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/framework/events/LevelEvents.h"
#include "game/ui/UiFlowScreens.h"
#include "game/ui/screens/LevelPanel.h"
#include "game/ui/screens/PlayButton.h"
#include "game/ui/screens/RestartButton.h"
#include "game/ui/screens/ScreenWindows.h"
#include "game/ui/screens/ToastMessageWindow.h"

namespace UiTests {

namespace {

using namespace BrindleGames::Windows::MainUISystem;
using BrindleGames::GamePlay::UI::LevelPanel;
using BrindleGames::GamePlay::UI::PlayButton;

class ScreenTests : public UiFixture {
protected:
    // A button object under parent, with the component that binds it.
    template <class C> Engine::Button& ButtonWith(Engine::Transform* parent, C** component = nullptr) {
        // The Button goes on before C, so it is already on the object when C is set up.
        Engine::SceneObject& object = engine->CreateObject("Button", parent);
        auto& button = object.AddComponent<Engine::Button>();
        C& c = object.template AddComponent<C>();
        if (component) {
            *component = &c;
        }
        return button;
    }
    // Calls the click handler directly with default event data. No raycast takes place, so a
    // canvas group's blocksRaycasts value cannot stop a tap made this way.
    void Tap(Engine::Button& button) {
        Engine::PointerEventData data;
        button.OnPointerClick(data);
    }
};

// The second tap records nothing because the first used up the enabling. Switching the component
// off and on arms it again, which brings the total to two.
TEST_F(ScreenTests, PlayButtonLoadsOncePerEnabling) {
    PlayButton* play = nullptr;
    Engine::Button& button = ButtonWith<PlayButton>(nullptr, &play);
    Tap(button);
    Tap(button);
    EXPECT_EQ(calls, (std::vector<std::string>{"ConfigureAndLoadLevel"}));
    play->SetEnabled(false);
    play->SetEnabled(true);
    Tap(button);
    EXPECT_EQ(calls.size(), 2u);
}

TEST_F(ScreenTests, RestartButtonLoadsOncePerEnablingAndNeverWhileDisabled) {
    RestartButton* restart = nullptr;
    Engine::Button& button = ButtonWith<RestartButton>(nullptr, &restart);
    restart->SetEnabled(false);
    // Called directly, without the button, to show that the component itself refuses to load while
    // it is disabled.
    restart->_RestartLevel();
    EXPECT_TRUE(calls.empty());
    restart->SetEnabled(true);
    Tap(button);
    Tap(button);
    EXPECT_EQ(calls, (std::vector<std::string>{"ConfigureAndLoadLevel"}));
}

TEST_F(ScreenTests, NextAndRetryButtonsSetAndLoadTheLevel) {
    // The whole vector is compared, so both the order of these three operations and the absence of
    // further ones are checked.
    const std::vector<std::string> load{"SetLevel", "SetLevelContoller", "LoadLevel"};
    Engine::SceneObject* blocker = nullptr;
    auto won = WindowTemplate<GameWonWindow>(
        "windows/GameWonWindow", [this](Engine::SceneObject& root, GameWonWindow& w) {
            w.nextButton = &engine->CreateObject("Next", &root.GetTransform()).AddComponent<Engine::Button>();
        });
    // blocker is captured by reference because the fill assigns it when it builds the window; the
    // test reads it afterwards.
    auto failed = WindowTemplate<GameFailedWindow>(
        "windows/GameFailedWindow", [this, &blocker](Engine::SceneObject& root, GameFailedWindow& w) {
            w.retryButton =
                &engine->CreateObject("Retry", &root.GetTransform()).AddComponent<Engine::Button>();
            blocker = &engine->CreateObject("Blocker", &root.GetTransform());
            blocker->SetActive(false);
            w.blockerObject = blocker;
        });
    // The list takes raw pointers. The two unique_ptrs above keep ownership, so they must outlive
    // the ForceGet calls below.
    Windows().windowTemplates = {won.get(), failed.get()};

    GameWonWindow* wonWindow = Windows().ForceGet<GameWonWindow>();
    ASSERT_NE(wonWindow, nullptr);
    // Cleared by hand, so that finding it set after the tap proves that the tap set it.
    wonWindow->CanvasGroup()->blocksRaycasts = false;
    Tap(*wonWindow->nextButton);
    EXPECT_EQ(calls, load);
    EXPECT_TRUE(wonWindow->CanvasGroup()->blocksRaycasts);

    // The list accumulates over the test; without this the retry's three entries would follow the
    // earlier three and the comparison would fail.
    calls.clear();
    GameFailedWindow* failedWindow = Windows().ForceGet<GameFailedWindow>();
    ASSERT_NE(failedWindow, nullptr);
    Tap(*failedWindow->retryButton);
    EXPECT_EQ(calls, load);
    EXPECT_TRUE(blocker->ActiveSelf());
    // The next appear lets taps through again.
    failedWindow->Appear();
    Frames(2);
    EXPECT_FALSE(blocker->ActiveSelf());
}

TEST_F(ScreenTests, LevelPanelShowsTheHighestLevelWhileEnabled) {
    Engine::SceneObject& object = engine->CreateObject("LevelPanel");
    auto& label = object.AddComponent<Engine::Text>();
    auto& panel = object.AddComponent<LevelPanel>();
    panel.levelText = &label;
    highestLevel = 7;
    // The event is sent with null arguments. The number shown comes from highestLevel, which the
    // panel reaches through the fixture's flow link.
    EventSystem::EventManager::Send(Levels::LevelLoadedEvent::Create(nullptr, nullptr));
    EXPECT_EQ(label.text, "Level 7");
    panel.SetEnabled(false);
    highestLevel = 8;
    EventSystem::EventManager::Send(Levels::LevelLoadedEvent::Create(nullptr, nullptr));
    EXPECT_EQ(label.text, "Level 7");
    // A hidden screen misses the next level's load; it catches up when shown again.
    panel.SetEnabled(true);
    EXPECT_EQ(label.text, "Level 8");
}

// Follows one window through show, hide and show again. The second show must bring back the same
// instance, so the pointer from the first lookup is kept and compared.
TEST_F(ScreenTests, StateScreensAreCreatedOnceShownAndDeactivatedWhenHidden) {
    auto menu = WindowTemplate<MainMenuWindow>("windows/MainMenuWindow");
    auto play = WindowTemplate<GamePlayWindow>("windows/GamePlayWindow");
    Windows().windowTemplates = {menu.get(), play.get()};
    auto& screens = UiFlowScreens::Install(*engine);
    EXPECT_EQ(Flow::FlowScreens::Of(*engine), &screens);

    screens.ShowWindow(Flow::FlowWindow::MainMenu);
    // A new window registers on its first frame, so Get would find nothing straight after
    // ShowWindow. Two frames also let the appearing finish.
    Frames(2);
    MainMenuWindow* shown = Windows().Get<MainMenuWindow>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->IsVisible());
    screens.HideWindow(Flow::FlowWindow::MainMenu);
    screens.HideWindow(Flow::FlowWindow::GameWon); // none live: nothing
    Frames(2);
    EXPECT_FALSE(shown->GetSceneObject().ActiveSelf());
    screens.ShowWindow(Flow::FlowWindow::MainMenu);
    Frames(2);
    EXPECT_EQ(Windows().Get<MainMenuWindow>(), shown);
    EXPECT_TRUE(shown->IsVisible());
    EXPECT_EQ(engine->FindAllOfType<MainMenuWindow>(true).size(), 1u);
}

TEST_F(ScreenTests, ToastRestartsItsFadeAndSlideOnANewMessage) {
    auto toast = WindowTemplate<ToastMessageWindow>(
        "windows/ToastMessageWindow", [this](Engine::SceneObject& root, ToastMessageWindow& w) {
            Engine::SceneObject& strip = engine->CreateObject("Strip", &root.GetTransform());
            // The strip has a canvas group of its own, apart from the one on the window root, and
            // it is this group's alpha that the toast fades.
            w.textCanvasGroup = &strip.AddComponent<Engine::CanvasGroup>();
            w.textPanelRectTransform = &strip.AddComponent<Engine::RectTransform>();
            w.toastText = &strip.AddComponent<Engine::Text>();
        });
    Windows().windowTemplates = {toast.get()};
    ToastMessageWindow* window = Windows().ForceGet<ToastMessageWindow>();
    ASSERT_NE(window, nullptr);
    window->ShowPanel("Ad is not ready!");
    // Ten frames of 0.05 s put the first message at 0.5 s, fully faded in, so the reset to alpha 0
    // below is a visible change.
    Frames(10, 0.05f);
    EXPECT_FLOAT_EQ(window->textCanvasGroup->alpha, 1.f);
    window->ShowPanel("Again");
    EXPECT_FLOAT_EQ(window->textCanvasGroup->alpha, 0.f);
    EXPECT_EQ(window->toastText->text, "Again");
    EXPECT_EQ(window->textPanelRectTransform->AnchoredPosition(), Engine::Vec2(0.f, -250.f));
    // 1 s on, the new message is held and its strip half-way through its own slide; the first
    // message's sequences, had they gone on, would have faded out and nearly finished the slide.
    Frames(20, 0.05f);
    EXPECT_FLOAT_EQ(window->textCanvasGroup->alpha, 1.f);
    const float half = Engine::EvaluateEase(engine->GetModule<Engine::TweenEngine>()->GetDefaultEase(), 0.5f);
    // At 1 s the slide from -250 to 0 is half-way in time, which makes it 2 s long. The ease turns
    // that half into a share of the distance: a result of 0.75, for instance, would put the strip
    // at -62.5.
    EXPECT_NEAR(window->textPanelRectTransform->AnchoredPosition().y, -250.f * (1.f - half), 1.f);
    Frames(10, 0.05f); // 1.5 s: faded out again, strip still sliding
    EXPECT_FLOAT_EQ(window->textCanvasGroup->alpha, 0.f);
    float y = window->textPanelRectTransform->AnchoredPosition().y;
    EXPECT_LT(y, 0.f);
    // The slide has 0.5 s left, and the ten frames that follow would complete it. An unchanged y
    // shows that deactivating the window stopped the slide and that activating it again did not
    // resume it.
    window->SetActive(false);
    window->SetActive(true);
    Frames(10, 0.05f);
    EXPECT_FLOAT_EQ(window->textPanelRectTransform->AnchoredPosition().y, y);
}

} // namespace
} // namespace UiTests
