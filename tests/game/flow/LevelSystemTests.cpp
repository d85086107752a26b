/*
 * Checks how the level system turns stored progress into a level and a controller. It keeps two
 * numbers: the current one is an index into the catalogue and can wrap, while the highest one
 * counts up with wins. Setting an index or an id only stores the number; SetLevel then finds the
 * entry and corrects a number that cannot be played, and choosing the controller relies on that
 * level. Most tests call these steps one by one without running frames, and loops boot again for
 * each case so that progress does not carry over.
 */
#include "LevelFixture.h"

#include "game/framework/events/GameStateEvents.h"

using namespace BrindleGames;
using namespace BrindleGames::Levels;

namespace {

class LevelProgress : public FlowTest::LevelFixture {
protected:
    // Announces a win on the event bus, as the game would. The level system reacts during the
    // send, so the numbers can be read straight afterwards.
    void Won() { EventSystem::EventManager::Send(GameStates::GameWonEvent::Create(nullptr)); }
};

TEST_F(LevelProgress, AFreshInstallPlaysEntryOne) {
    MakeCatalogue(4);
    Boot();
    LevelSystem& system = AddLevelSystem();
    EXPECT_EQ(system.CurrentLevelNumber(), 1);
    EXPECT_EQ(system.HighestLevelNumber(), 1);
    system.SetLevel();
    EXPECT_EQ(system.CurrentLevel()->ID(), "L1");
}

TEST_F(LevelProgress, WinsWrapToTheLoopIndexWhileTheLevelNumberKeepsCounting) {
    struct Case {
        int entries, start, wins, expected, highest;
    };
    // With five entries, three wins from 1 give 4, and five give 2, because the step after 4
    // returns to 1 and not to 0. The highest number ignores the wrap and reaches 6. With two
    // entries only entry 1 is left in the loop, so the current number stays 1.
    for (const Case c : {Case{5, 4, 1, 1, 2}, Case{5, 1, 3, 4, 4}, Case{5, 1, 5, 2, 6}, Case{2, 1, 3, 1, 4}, Case{5, 0, 1, 1, 2}}) {
        SCOPED_TRACE(std::to_string(c.entries) + " entries from " + std::to_string(c.start));
        MakeCatalogue(c.entries);
        Boot();
        LevelSystem& system = AddLevelSystem();
        system.SetLevelIndex(c.start);
        for (int i = 0; i < c.wins; ++i) {
            Won();
        }
        EXPECT_EQ(system.CurrentLevelNumber(), c.expected);
        EXPECT_EQ(system.HighestLevelNumber(), c.highest);
    }
}

TEST_F(LevelProgress, AnOutOfRangeNumberFallsBackToEntryOneWithItsMessage) {
    // Five entries have indexes 0 to 4, so 5 is the first number past the end; -1 is also what an
    // unknown id leaves behind.
    for (int number : {7, 5, -1}) {
        MakeCatalogue(5);
        Boot();
        LevelSystem& system = AddLevelSystem();
        system.SetLevelIndex(number);
        Engine::LogCapture log;
        system.SetLevel();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "CurrentLevel number is out of index of AllLevels."));
        EXPECT_EQ(system.CurrentLevelNumber(), 1);
        EXPECT_EQ(system.CurrentLevel()->ID(), "L1");
    }
}

// A level that could not be read leaves its catalogue entry empty: every other entry keeps its
// number, so a saved number still names its level, and an empty entry plays the next one in play
// order (and the progress is kept there).
TEST_F(LevelProgress, AnEmptyEntryIsSteppedOverAndTheOthersKeepTheirNumbers) {
    struct Case {
        std::vector<int> empty;
        int start;
        const char* played; // none: nothing can be played
        int number;
        bool error;
    };
    // The six entries are L0, L1, B2, L3, L4 and L5. With 4 and 5 empty, a start at 4 passes both
    // and wraps to 1. With 1 to 5 empty nothing is played although L0 is still there, because the
    // search wraps to entry 1, never to 0; the number then stays as it was.
    const Case cases[] = {
        {{3}, 5, "L5", 5, false}, {{3}, 4, "L4", 4, false},  {{3}, 3, "L4", 4, true},
        {{5}, 5, "L1", 1, true},  {{4, 5}, 4, "L1", 1, true}, {{0}, 0, "L1", 1, true},
        {{1}, 1, "B2", 2, true},  {{1, 2, 3, 4, 5}, 1, nullptr, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.start) + ", " + std::to_string(c.empty.size()) + " empty");
        MakeCatalogue(6);
        for (int i : c.empty) {
            // Only the catalogue's pointer is emptied; the list keeps its length, so the entries
            // behind it keep their indexes.
            catalogue.Levels[static_cast<size_t>(i)] = nullptr;
        }
        Boot();
        LevelSystem& system = AddLevelSystem();
        system.SetLevelIndex(c.start);
        Engine::LogCapture log;
        system.SetLevel();
        if (c.played) {
            ASSERT_NE(system.CurrentLevel(), nullptr);
            EXPECT_EQ(system.CurrentLevel()->ID(), c.played);
        } else {
            EXPECT_EQ(system.CurrentLevel(), nullptr);
        }
        EXPECT_EQ(system.CurrentLevelNumber(), c.number);
        // The message names the entry asked for, not the one played instead. An empty entry
        // elsewhere in the catalogue is no error.
        EXPECT_EQ(log.Contains(Engine::LogLevel::Error, "Catalogue entry " + std::to_string(c.start) + " holds no level"),
                  c.error);
    }
}

TEST_F(LevelProgress, WithoutACatalogueNoLevelIsChosen) {
    Boot();
    LevelSystem& system = AddLevelSystem();
    system.allLeves = nullptr;
    Engine::LogCapture log;
    system.SetLevel();
    // A missing catalogue gives the same message as a bad number, but there is no entry 1 to fall
    // back on, so no level is set.
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "CurrentLevel number is out of index of AllLevels."));
    EXPECT_EQ(system.CurrentLevel(), nullptr);
}

TEST_F(LevelProgress, LevelIdsSelectTheirEntryAndAnUnknownIdFallsBackOnTheNextLoad) {
    MakeCatalogue(4);
    Boot();
    LevelSystem& system = AddLevelSystem();
    system.SetCurrentLevelNumberViaID("L3");
    EXPECT_EQ(system.CurrentLevelNumber(), 3);
    // Entry 0 can be chosen by its id, although a fresh install starts at 1 and wins never wrap to
    // it.
    system.SetCurrentLevelNumberViaID("L0");
    EXPECT_EQ(system.CurrentLevelNumber(), 0);
    // Ids are compared with their case, so "l3" is unknown. The number stays at -1 until SetLevel
    // replaces it with 1.
    system.SetCurrentLevelNumberViaID("l3");
    EXPECT_EQ(system.CurrentLevelNumber(), -1);
    Engine::LogCapture log;
    system.SetLevel();
    EXPECT_EQ(system.CurrentLevelNumber(), 1);
}

TEST_F(LevelProgress, EachLevelGetsTheControllerItsAssetNames) {
    MakeCatalogue(4);
    Boot();
    LevelSystem& system = AddLevelSystem();
    for (auto [index, controller] : {std::pair{1, "DefaultLevelController"}, std::pair{2, "BonusLevelController"}, std::pair{3, "DefaultLevelController"}}) {
        system.SetLevelIndex(index);
        system.SetLevel();
        // Needs the level set just before, since the controller class is read from that level.
        system.SetLevelContoller();
        ASSERT_NE(system.CurrentLevelController(), nullptr);
        EXPECT_EQ(FullTypeName(typeid(*system.CurrentLevelController())), std::string("BrindleGames.Levels.") + controller);
    }
    // The last round went from entry 2 to entry 3, so the controller of B2 is the previous one.
    EXPECT_EQ(FullTypeName(typeid(*system.PreviousLevelController())), "BrindleGames.Levels.BonusLevelController");
}

TEST_F(LevelProgress, AnUnknownControllerClassIsAnErrorAndNothingLoads) {
    MakeCatalogue(3);
    // Entry 1 is what a fresh install loads. The catalogue points at this same object, so the
    // change reaches the level system.
    levels[1]->levelControllerType = "Levels.SomethingElse";
    Boot();
    LevelSystem& system = AddLevelSystem();
    FlowTest::EventLog events;
    Engine::LogCapture log;
    system.ConfigureAndLoadLevel();
    Frames(10);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "unknown level controller class 'Levels.SomethingElse'"));
    EXPECT_EQ(system.CurrentLevelController(), nullptr);
    // Not even the unloaded event is sent: the request stops before any clearing begins.
    EXPECT_EQ(std::count(events.names.begin(), events.names.end(), "LevelUnloadedEvent"), 0);
    EXPECT_EQ(std::count(events.names.begin(), events.names.end(), "LevelLoadedEvent"), 0);
}

TEST_F(LevelProgress, TheProgressIsSavedAndResumed) {
    MakeCatalogue(5);
    Boot();
    LevelSystem& system = AddLevelSystem();
    system.SetLevelIndex(3);
    Won();
    system.Save();
    ASSERT_TRUE(Brindle::GetSystem<Save::SaveSystem>()->Write());
    Boot();
    LevelSystem& again = AddLevelSystem();
    // Setting the index to 3 moved only the current number; the single win then took it from 3 to
    // 4 and the highest from 1 to 2. Both values come back after the new boot.
    EXPECT_EQ(again.CurrentLevelNumber(), 4);
    EXPECT_EQ(again.HighestLevelNumber(), 2);
}

} // namespace
