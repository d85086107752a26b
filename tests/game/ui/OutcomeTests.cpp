/*
 * Drives the end-of-level words and the delayed fade of a screen by sending game events and
 * running frames, then reading what the components wrote. Each round follows one order: the
 * play-start event, the events that decide the outcome, the screen switched on, one frame, the
 * check. The texts are read only after that frame, because a screen may come up before the outcome
 * is known. The beat test needs no events and works on a content object of its own.
 */
#include "UiFixture.h"
#include "engine/ui/Graphic.h"
#include "game/framework/events/CharacterEvents.h"
#include "game/framework/events/DesignElementEvents.h"
#include "game/framework/events/GameStateEvents.h"
#include "game/framework/events/ManagerEvents.h"
#include "game/ui/screens/OutcomeWords.h"
#include "game/ui/screens/ScreenBeat.h"

namespace UiTests {

namespace {

using namespace BrindleGames::Windows::MainUISystem;
using BrindleGames::EventSystem::EventManager;

class OutcomeTests : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        outcome = &engine->CreateObject("LevelOutcome").AddComponent<LevelOutcome>();
        Engine::SceneObject& screen = engine->CreateObject("FailedScreen");
        title = &screen.AddComponent<Engine::Text>();
        Engine::SceneObject& second = engine->CreateObject("Detail", &screen.GetTransform());
        detail = &second.AddComponent<Engine::Text>();
        words = &screen.AddComponent<OutcomeWords>();
        words->title = title;
        words->detail = detail;
        // Built while active and then switched off, so that each SetActive(true) in a test is a
        // real showing of the screen.
        screen.SetActive(false);
    }

    // What a losing level sends, in order, and whether he had reached the stairs first.
    void Play(bool reachesStairs, bool caught) {
        // Play start comes first in each round, so that a stair or a catch from the round before
        // does not decide this one. With both flags false nothing else is sent.
        EventManager::Send(GameStates::GamePlayingEvent::Create(nullptr));
        if (reachesStairs) {
            EventManager::Send(GamePlay::DesignElements::Events::LevelEndTriggeredEvent::Create());
        }
        if (caught) {
            EventManager::Send(GamePlay::Managers::Events::SuspectFinishedSuccessfullyEvent::Create());
        }
    }

    LevelOutcome* outcome = nullptr;
    OutcomeWords* words = nullptr;
    Engine::Text* title = nullptr;
    Engine::Text* detail = nullptr;
};

TEST_F(OutcomeTests, EachWayOfLosingHasItsOwnWordsAlsoWhenTheScreenComesBackForTheNextLoss) {
    struct Case {
        bool reachesStairs;
        bool caught;
        const char* title;
        const char* detail;
    };
    // The first and last rows are the same on purpose. The middle one changes both texts, so the
    // last row fails if the words are written only at the first showing.
    const Case cases[] = {
        {false, true, "Caught!", "He turned round and saw you"},
        {true, false, "Too late!", "A girl was still with him at the stairs"},
        {false, true, "Caught!", "He turned round and saw you"},
    };
    for (const Case& c : cases) {
        Play(c.reachesStairs, c.caught);
        words->GetSceneObject().SetActive(true);
        Frame();
        EXPECT_EQ(title->text, c.title);
        EXPECT_EQ(detail->text, c.detail);
        // Hidden again so that the next round's SetActive(true) is a change of state and not a
        // call on a screen already up.
        words->GetSceneObject().SetActive(false);
    }
}

// The catch is announced to the screen before the level outcome has heard of it.
TEST_F(OutcomeTests, ScreenShownBeforeTheCatchIsHeardCatchesUpOnItsNextFrame) {
    // Only the order differs from the rounds above: the screen is active before the catch is sent,
    // so words chosen at activation alone would be out of date.
    EventManager::Send(GameStates::GamePlayingEvent::Create(nullptr));
    words->GetSceneObject().SetActive(true);
    EventManager::Send(GamePlay::Managers::Events::SuspectFinishedSuccessfullyEvent::Create());
    Frame();
    EXPECT_EQ(title->text, words->caughtTitle);
}

// The won screen names the level played (read as play starts: the win moves the progress on before
// the screen comes up) and says how it was won; a win with no stair climbed is not a full win.
TEST_F(OutcomeTests, WonScreenNamesTheLevelAndHasItsOwnTitleForEachWayOfWinning) {
    namespace CharacterEvents = GamePlay::Characters::Events;
    Engine::SceneObject& screen = engine->CreateObject("WonScreen");
    auto& wonTitle = screen.AddComponent<Engine::Text>();
    auto& level = engine->CreateObject("Level", &screen.GetTransform()).AddComponent<Engine::Text>();
    auto& won = screen.AddComponent<WonWords>();
    won.title = &wonTitle;
    won.level = &level;
    // The placeholder stands twice to show that both places are filled: level 3 gives "Level 3 of
    // 3".
    won.levelFormat = "Level {level} of {level}";
    screen.SetActive(false);
    struct Case {
        int level;
        int stairsClimbed;
        bool top;
        const char* title;
    };
    // Reaching the top gives "You won!" whatever the stair count. Without the top the count
    // decides: two stairs on level 4 give "So close!", none on level 5 gives "Out of bags!".
    const Case cases[] = {
        {3, 4, true, "You won!"},   {4, 2, false, "So close!"}, {5, 0, false, "Out of bags!"},
        {6, 0, true, "You won!"}, // a level without stairs reaches the top at once
        {7, 1, false, "So close!"},
    };
    for (const Case& c : cases) {
        highestLevel = c.level;
        EventManager::Send(GameStates::GamePlayingEvent::Create(nullptr));
        // Raised before the screen comes up, as a win does. A screen that read the progress only
        // when shown would say 4 in the first row, where 3 is expected.
        highestLevel = c.level + 1;
        EventManager::Send(GamePlay::DesignElements::Events::LevelEndTriggeredEvent::Create());
        // Stairs are numbered from 0, so four climbed sends 0, 1, 2 and 3, and a count of zero
        // sends no event at all.
        for (int stair = 0; stair < c.stairsClimbed; ++stair) {
            EventManager::Send(CharacterEvents::CharacterStairBagDroppedEvent::Create(stair));
        }
        if (c.top) {
            EventManager::Send(CharacterEvents::CharacterReachedLevelEndTopEvent::Create());
        } else {
            EventManager::Send(CharacterEvents::CharacterCannotReachLevelEndTopEvent::Create());
        }
        screen.SetActive(true);
        Frame();
        EXPECT_EQ(wonTitle.text, c.title) << "level " << c.level;
        const std::string n = std::to_string(c.level);
        EXPECT_EQ(level.text, "Level " + n + " of " + n);
        screen.SetActive(false);
    }
}

TEST_F(OutcomeTests, ScreenBeatKeepsTheScreenHiddenAndUntouchableForTheBeatThenFadesIn) {
    Engine::SceneObject& content = engine->CreateObject("Content");
    content.SetActive(false);
    auto& group = content.AddComponent<Engine::CanvasGroup>();
    auto& beat = content.AddComponent<ScreenBeat>();
    // Both times are set while the object is inactive, so they are in place when the activation
    // below starts the beat.
    beat.beatSeconds = 0.5f;
    beat.fadeSeconds = 0.2f;
    engine->GetTime().timeScale = 0.f; // real seconds: a stopped game still shows its screen
    content.SetActive(true);
    Frames(20); // 0.4 s
    EXPECT_EQ(group.alpha, 0.f);
    EXPECT_FALSE(group.blocksRaycasts);
    // Forty frames make 0.8 s, past the 0.7 s of beat and fade together. The check at 0.4 s lies
    // inside the 0.5 s beat, where nothing may show yet.
    Frames(20);
    EXPECT_FLOAT_EQ(group.alpha, 1.f);
    EXPECT_TRUE(group.blocksRaycasts);
    EXPECT_TRUE(group.interactable);
    engine->GetTime().timeScale = 1.f;
}

} // namespace

} // namespace UiTests
