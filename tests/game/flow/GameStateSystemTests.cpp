/*
 * Exercises the game state machine by sending level events and calling its move methods, then
 * checking the active state, the counters, the events sent and the window requests. A move stops
 * the current state, sends its end event if it has one, and starts the next state, possibly after
 * a delay set on the state being left. The six state assets belong to the fixture and outlive each
 * engine, so a test that boots again relies on Boot to stop them first. Counters and history
 * survive a reboot only through an explicit write of the save system.
 */
#include "FlowFixture.h"
#include "game/framework/events/GameStateEvents.h"

#include "game/framework/events/LevelEvents.h"

#include <limits>

using namespace BrindleGames;
using namespace BrindleGames::GameStates;
using FlowTest::FlowFixture;

namespace {

class GameStateMachine : public FlowFixture {
protected:
    // Looked up on every call because Boot replaces the engine and its systems; valid only once
    // AddStateSystem has run.
    GameStateSystem& Machine() { return *Brindle::GetSystem<GameStateSystem>(); }
    // Null arguments are enough here, since the machine needs only the event itself to move to the
    // ready state.
    void LevelLoaded() { EventSystem::EventManager::Send(Levels::LevelLoadedEvent::Create(nullptr, nullptr)); }
    std::string Current() { return std::string(GameStateClasses().NameOf(typeid(*Machine().CurrentGameState()))); }
};

TEST_F(GameStateMachine, FirstRunStartsInTheInitialStateAndShowsTheMenu) {
    Engine::LogCapture log;
    Boot();
    AddStateSystem();
    EXPECT_TRUE(Machine().IsGameInitialState());
    EXPECT_TRUE(initial.IsStateActive());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Log, "Newly initialized current state added to history: GameInitialState"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Log, "Current state: "));
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"show MainMenu"}));
}

// Each row: the calls made from the initial state, the state reached, the counters and the events.
struct TransitionCase {
    // The counters follow the calls and not the state changes: winning twice counts 2 but sends
    // GameWonEvent once. Only a loaded level enters its state again when that state is already
    // current.
    const char* name;
    std::vector<std::string> calls;
    const char* state;
    int started, wonCount, failedCount;
    std::vector<std::string> events;
};

TEST_F(GameStateMachine, TransitionTable) {
    const std::vector<TransitionCase> cases = {
        {"ready", {"loaded"}, "GameReadyState", 0, 0, 0, {"LevelLoadedEvent", "GameReadyEvent"}},
        {"ready again restarts", {"loaded", "loaded"}, "GameReadyState", 0, 0, 0,
         {"LevelLoadedEvent", "GameReadyEvent", "LevelLoadedEvent", "GameReadyEvent"}},
        {"play", {"loaded", "start"}, "GamePlayingState", 1, 0, 0, {"LevelLoadedEvent", "GameReadyEvent", "GamePlayingEvent"}},
        {"start twice counts twice", {"loaded", "start", "start"}, "GamePlayingState", 2, 0, 0,
         {"LevelLoadedEvent", "GameReadyEvent", "GamePlayingEvent"}},
        {"win twice enters once", {"loaded", "start", "win", "win"}, "GameWonState", 1, 2, 0,
         {"LevelLoadedEvent", "GameReadyEvent", "GamePlayingEvent", "GamePlayingEndEvent", "GameWonEvent"}},
        {"fail", {"loaded", "start", "fail"}, "GameFailedState", 1, 0, 1,
         {"LevelLoadedEvent", "GameReadyEvent", "GamePlayingEvent", "GamePlayingEndEvent", "GameFailedEvent"}},
        {"pause and resume", {"loaded", "start", "pause", "resume"}, "GamePlayingState", 1, 0, 0,
         {"LevelLoadedEvent", "GameReadyEvent", "GamePlayingEvent", "GamePlayingEndEvent", "GamePausedEvent",
          "GamePlayingEvent"}},
        {"no guard between states", {"win"}, "GameWonState", 0, 1, 0, {"GameWonEvent"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A reboot per row brings the counters back to 0 and leaves no state active from the row
        // before.
        Boot();
        AddStateSystem();
        // Created after the machine has started, so the event of the initial state is not part of
        // the expected lists.
        FlowTest::EventLog events;
        for (const auto& call : c.calls) {
            if (call == "loaded") LevelLoaded();
            if (call == "start") Machine().StartGame();
            if (call == "win") Machine().WinGame();
            if (call == "fail") Machine().FailGame();
            if (call == "pause") Machine().PauseGame();
            if (call == "resume") Machine().ResumeGame();
        }
        EXPECT_EQ(Current(), std::string("BrindleGames.GameStates.") + c.state);
        EXPECT_TRUE(Machine().CurrentGameState()->IsStateActive());
        // Counts over all six assets, because checking the current state alone would miss an
        // earlier one that was never stopped.
        int active = 0;
        for (auto* s : States()) {
            active += s->IsStateActive() ? 1 : 0;
        }
        EXPECT_EQ(active, 1);
        EXPECT_EQ(Machine().GamesStarted(), c.started);
        EXPECT_EQ(Machine().GamesWon(), c.wonCount);
        EXPECT_EQ(Machine().GamesFailed(), c.failedCount);
        EXPECT_EQ(events.names, c.events);
    }
}

// A save holding the largest int (edited, or from a very long life) must not wrap to negative.
TEST_F(GameStateMachine, CountersLoadedAtTheLargestIntStayThere) {
    Boot();
    for (const char* key : {"Brindle.Game.GamesStarted", "Brindle.Game.GamesWon", "Brindle.Game.GamesFailed"}) {
        Brindle::GetSystem<Save::SaveSystem>()->Set<int>(key, std::numeric_limits<int>::max());
    }
    // Boot ends the old engine without saving, so this write is what carries the values into the
    // next one, which reads the same folder.
    ASSERT_TRUE(Brindle::GetSystem<Save::SaveSystem>()->Write());
    Boot();
    AddStateSystem();
    ASSERT_EQ(Machine().GamesStarted(), std::numeric_limits<int>::max());
    LevelLoaded();
    // Each of the three calls would add 1 to a counter already at the maximum, which is signed
    // overflow; the counters have to stop there instead.
    Machine().StartGame();
    Machine().WinGame();
    Machine().FailGame();
    EXPECT_EQ(Machine().GamesStarted(), std::numeric_limits<int>::max());
    EXPECT_EQ(Machine().GamesWon(), std::numeric_limits<int>::max());
    EXPECT_EQ(Machine().GamesFailed(), std::numeric_limits<int>::max());
}

TEST_F(GameStateMachine, PlayingEndIsSentWhileThePlayingStateIsInactiveAndBeforeItsWindowHides) {
    Boot();
    AddStateSystem();
    LevelLoaded();
    Machine().StartGame();
    // Emptied so that the size read in the handler counts only the requests made by the win.
    screens.calls.clear();
    bool playingActiveAtEnd = true;
    // Starts at a value the handler cannot produce here, so the expected 0 proves that the handler
    // ran. The flag above starts as true for the same reason.
    size_t callsAtEnd = 99;
    struct Listener {
        bool* active;
        size_t* calls;
        GamePlayingState* playing;
        FlowTest::RecordingScreens* screens;
        GameStateSystem* machine;
        void On(const GamePlayingEndEvent&) {
            *active = playing->IsStateActive();
            *calls = screens->calls.size();
            machine->FailGame(); // dropped: the machine is between states
        }
    } listener{&playingActiveAtEnd, &callsAtEnd, &playing, &screens, &Machine()};
    EventSystem::EventManager::RegisterHandler<&Listener::On>(&listener);
    Machine().WinGame();
    // The handler is registered by the address of a local object, so it has to be removed before
    // that object goes out of scope.
    EventSystem::EventManager::UnregisterHandler<&Listener::On>(&listener);
    EXPECT_FALSE(playingActiveAtEnd);
    EXPECT_EQ(callsAtEnd, 0u);
    EXPECT_TRUE(Machine().IsGameWon());
    EXPECT_EQ(Machine().GamesFailed(), 1); // the counter still moves
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"hide GamePlay", "show GameWon"}));
}

TEST_F(GameStateMachine, ADelayedMoveWaitsInScaledTimeAndTheStateStaysActive) {
    Boot();
    // The delay is read from the state being left, so it is set on the playing state to hold back
    // the move to the won state.
    playing.delayForNextState = 2.f;
    AddStateSystem();
    LevelLoaded();
    Machine().StartGame();
    Machine().WinGame();
    engine->GetTime().timeScale = 0.5f;
    Frames(200, 0.02f); // 2 s of real time, 1 s of game time
    EXPECT_TRUE(Machine().IsGamePlaying());
    EXPECT_TRUE(playing.IsStateActive());
    Frames(101, 0.02f);
    EXPECT_TRUE(Machine().IsGameWon());
    playing.delayForNextState = 0.f;
}

TEST_F(GameStateMachine, LeavingTheReadyStateCancelsPendingDelayedMovesAndTheTutorialStep) {
    Boot();
    ready.delayForNextState = 1.f;
    AddStateSystem();
    LevelLoaded();
    Machine().FailGame(); // waits 1 s
    Machine().StartGame(); // waits 1 s
    // 40 frames of 0.02 s make 0.8 s, still short of the 1 s delay, so neither move has run. The
    // next 100 frames take the total to 2.8 s, well past both.
    Frames(40, 0.02f);
    EXPECT_TRUE(ready.IsStateActive());
    Frames(100, 0.02f);
    // The first move to run stopped the ready state, which dropped the other one.
    EXPECT_TRUE(Machine().IsGameFailed());
    // A start that had still run would have shown the play window, so a count of 0 confirms that
    // it was dropped and not merely overtaken.
    EXPECT_EQ(std::count(screens.calls.begin(), screens.calls.end(), "show GamePlay"), 0);
    ready.delayForNextState = 0.f;
}

TEST_F(GameStateMachine, TheReadyStateShowsTheSwipeTutorialOneFrameLater) {
    Boot();
    AddStateSystem();
    screens.calls.clear();
    LevelLoaded();
    // The menu hides within the event itself, while the tutorial waits for the next frame.
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"hide MainMenu"}));
    Frames(1);
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"hide MainMenu", "tutorial"}));
    LevelLoaded(); // forced: ready again, the tutorial again
    Frames(1);
    EXPECT_EQ(std::count(screens.calls.begin(), screens.calls.end(), "tutorial"), 2);
}

TEST_F(GameStateMachine, AMissingStateAssetFailsWithItsMessage) {
    Boot();
    Engine::SceneObject& o = engine->CreateObject("GameStateSystem");
    o.SetActive(false);
    auto& system = o.AddComponent<GameStateSystem>();
    // Only the initial state is listed, so the machine starts normally and the gap shows at the
    // first move to another state.
    system.gameStates = {&initial};
    o.SetActive(true);
    // The inner catch compares the message and throws again, so that the outer check still sees
    // the exception and its type.
    EXPECT_THROW(
        {
            try {
                system.StartGame();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "There is no state for BrindleGames.GameStates.GamePlayingState in the Game State List!");
                throw;
            }
        },
        std::runtime_error);
    // The failed start had already stopped the initial state before the lookup threw, which leaves
    // the machine with no state to move from.
    system.WinGame(); // nothing is active now: ignored
    EXPECT_FALSE(initial.IsStateActive());
}

TEST_F(GameStateMachine, TheSavedHistoryHoldsOnlyTheLastStateByName) {
    Boot();
    AddStateSystem();
    LevelLoaded();
    Machine().StartGame();
    Machine().WinGame();
    // The four entries are initial, ready, playing and won, in that order.
    EXPECT_EQ(Machine().GetGameStateHistory().Count(), 4);
    // Saving also trims the history in memory, so the count falls from 4 to 1 and only the won
    // state remains.
    Machine().Save();
    EXPECT_EQ(Machine().GetGameStateHistory().Count(), 1);
    const Engine::Value* stored = Brindle::GetSystem<Save::SaveSystem>()->Find("Brindle.Game.History");
    ASSERT_TRUE(stored && stored->IsList());
    ASSERT_EQ(stored->IfList()->size(), 1u);
    EXPECT_EQ(stored->IfList()->front().AsString(), "BrindleGames.GameStates.GameWonState");
}

// Names that the state table does not know, and values that are not text, are skipped with a
// warning. If nothing usable is left, or history is not to be used, the machine starts in the
// initial state and adds it. So a saved won state with useHistory off gives 2 entries, while an
// unknown name alone gives 1.
TEST_F(GameStateMachine, TheHistoryIsReadBackThroughTheStateTable) {
    struct Case {
        bool useHistory;
        Engine::List saved;
        const char* expectedState;
        int expectedHistory;
        bool warning;
    };
    const std::vector<Case> cases = {
        {true, {Engine::Value("BrindleGames.GameStates.GameWonState")}, "GameWonState", 1, false},
        {false, {Engine::Value("BrindleGames.GameStates.GameWonState")}, "GameInitialState", 2, false},
        {true, {Engine::Value("Evil.Class"), Engine::Value("BrindleGames.GameStates.GameFailedState")}, "GameFailedState", 1, true},
        {true, {Engine::Value("BrindleGames.GameStates.NoSuchState")}, "GameInitialState", 1, true},
        {true, {Engine::Value(7)}, "GameInitialState", 1, true},
    };
    for (const auto& c : cases) {
        Boot();
        // Written straight into the save, because the machine itself could not produce an unknown
        // class name or a number.
        Brindle::GetSystem<Save::SaveSystem>()->SetValue("Brindle.Game.History", Engine::Value(c.saved));
        ASSERT_TRUE(Brindle::GetSystem<Save::SaveSystem>()->Write());
        Boot(); // a later launch reads the save back
        // Capturing starts before the machine is added, since the saved history is read, and its
        // warnings logged, while the machine starts.
        Engine::LogCapture log;
        AddStateSystem(c.useHistory);
        EXPECT_EQ(Current(), std::string("BrindleGames.GameStates.") + c.expectedState);
        EXPECT_EQ(Machine().GetGameStateHistory().Count(), c.expectedHistory);
        // Compared in both directions: a row with a bad entry has to warn, and a row without one
        // has to stay silent.
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning) > 0, c.warning);
        EXPECT_EQ(log.Count(Engine::LogLevel::Exception), 0);
    }
}

} // namespace
