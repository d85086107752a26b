/*
 * Loads the authored window and tutorial templates from the real content folder and checks that
 * they are usable by the game. Registrations come first, then the templates are loaded and checked
 * for their classes, and the six windows are handed to the window system. Three of these are then
 * built to check their wired parts, and the next button of the won screen is tapped to see that it
 * leads to loading a level. The engine must shut down before the local content library goes away.
 */
#include "UiFixture.h"
#include "engine/content/ContentLibrary.h"
#include "engine/registry/EngineContent.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioContent.h"
#include "game/characters/input/InputContent.h"
#include "game/economy/EconomyContent.h"
#include "game/ui/UiContent.h"
#include "game/ui/screens/ScreenWindows.h"
#include "game/ui/screens/StaticMainCanvas.h"
#include "game/ui/screens/ToastMessageWindow.h"
#include "game/ui/tutorials/EightSlideHandTutorial.h"
#include "game/ui/tutorials/SwipeHandTutorial.h"
#include "game/ui/tutorials/TapHandTutorial.h"
#include "game/ui/windows/LoadingWindow.h"

namespace UiTests {

namespace {

using namespace BrindleGames::Windows::MainUISystem;
using namespace BrindleGames::Tutorial;

// The authored window and tutorial templates load, hold the class their services look for, and
// wire their parts.
TEST_F(UiFixture, AuthoredTemplatesLoadAndHoldTheirWindows) {
    Engine::ComponentRegistry components;
    Engine::AssetRegistry assets;
    Engine::RegisterEngineContent(components, assets);
    RegisterUiContent(components, assets);
    RegisterInputContent(components, assets);
    BrindleGames::RegisterAudioContent(components, assets);
    BrindleGames::RegisterEconomyContent(components, assets);
    Engine::ContentLibrary content(BAGDASH_CONTENT_DIR, components, assets);
    Engine::ContentErrors errors;
    // A failed load is noted without stopping, so one run names every broken template. The stop
    // comes at the assertion after the last load, before any of the pointers is dereferenced.
    auto load = [&](const std::string& key) {
        const Engine::Template* t = content.LoadTemplate(key, errors);
        EXPECT_NE(t, nullptr) << key << ": " << errors.ToString();
        return t;
    };
    const Engine::Template* loading = load("windows/LoadingWindow");
    const Engine::Template* menu = load("windows/MainMenuWindow");
    const Engine::Template* play = load("windows/GamePlayWindow");
    const Engine::Template* won = load("windows/GameWonWindow");
    const Engine::Template* failed = load("windows/GameFailedWindow");
    const Engine::Template* toast = load("windows/ToastMessageWindow");
    const Engine::Template* swipe = load("tutorials/SwipeHandTutorial");
    const Engine::Template* tap = load("tutorials/TapHandTutorial");
    const Engine::Template* eight = load("tutorials/EightSlideHandTutorial");
    load("boot/Interface");
    ASSERT_TRUE(errors.Empty()) << errors.ToString();

    EXPECT_TRUE(TemplateHolds<LoadingWindow>(*loading));
    // The negative case shows that the check tells window classes apart and does not simply accept
    // any window template.
    EXPECT_FALSE(TemplateHolds<LoadingWindow>(*menu));
    EXPECT_TRUE(TemplateHolds<MainMenuWindow>(*menu));
    EXPECT_TRUE(TemplateHolds<GamePlayWindow>(*play));
    EXPECT_TRUE(TemplateHolds<ToastMessageWindow>(*toast));
    EXPECT_TRUE(TemplateHolds<SwipeHandTutorial>(*swipe));
    EXPECT_TRUE(TemplateHolds<TapHandTutorial>(*tap));
    EXPECT_TRUE(TemplateHolds<EightSlideHandTutorial>(*eight));

    // The window system gets plain pointers to templates that come from the local content library,
    // and it builds windows from them on demand.
    Windows().windowTemplates = {loading, menu, play, won, failed, toast};
    GameWonWindow* wonWindow = Windows().ForceGet<GameWonWindow>();
    GameFailedWindow* failedWindow = Windows().ForceGet<GameFailedWindow>();
    ToastMessageWindow* toastWindow = Windows().ForceGet<ToastMessageWindow>();
    // Stops here on a missing window, since the checks below reach into all three.
    ASSERT_TRUE(wonWindow && failedWindow && toastWindow);
    EXPECT_TRUE(wonWindow->nextButton);
    EXPECT_TRUE(failedWindow->retryButton);
    EXPECT_TRUE(failedWindow->blockerObject);
    EXPECT_TRUE(toastWindow->textCanvasGroup && toastWindow->textPanelRectTransform &&
                toastWindow->toastText);
    Engine::PointerEventData tapData;
    // The screen takes no taps during its short beat, then the button works.
    wonWindow->nextButton->OnPointerClick(tapData);
    // The button is called directly, without a raycast, so the early tap has to be refused by the
    // window's own code.
    EXPECT_TRUE(calls.empty());
    // At the fixture's 0.02 s a frame this is 1.2 s, by which time the screen must accept taps.
    Frames(60);
    wonWindow->nextButton->OnPointerClick(tapData);
    // The exact list fixes the order, with the level chosen before it is loaded, and also shows
    // that the ignored first tap left nothing behind to run later.
    EXPECT_EQ(calls, (std::vector<std::string>{"SetLevel", "SetLevelContoller", "LoadLevel"}));
    // The windows hold the loaded assets (the currency of their panels): they go before the content does.
    Shutdown();
}

} // namespace
} // namespace UiTests
