/*
 * Checks how the level system keeps its place in the catalogue: which entry is played, how wins
 * move it on, what a bad number or id leads to, and how progress survives a restart. The current
 * number is an index into the catalogue, while the highest number counts wins and ignores the
 * catalogue's size. SetLevel turns the index into a level and SetLevelContoller then picks the
 * controller that level names, so they are called in that order. Most tests call these steps
 * directly and run no frames.
 */
#include "LevelFixture.h"

#include "game/framework/events/GameStateEvents.h"

using namespace BrindleGames;
using namespace BrindleGames::Levels;

namespace {

class LevelProgress : public FlowTest::LevelFixture {
protected:
    // Send calls the handlers before it returns, so the new level number can be read straight
    // after a win.
    void Won() { EventSystem::EventManager::Send(GameStates::GameWonEvent::Create(nullptr)); }
};

// Play starts at entry 1; entry 0 is in the catalogue but is not where a fresh install begins.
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
    // Past the last entry the index goes back to 1, not 0: with 5 entries, five wins from 1 give
    // 2, 3, 4, 1, 2. The highest number starts at 1 and gains one a win, so the same run ends at
    // 6, and SetLevelIndex does not change it.
    for (const Case c : {Case{5, 4, 1, 1, 2}, Case{5, 1, 3, 4, 4}, Case{5, 1, 5, 2, 6}, Case{2, 1, 3, 1, 4}, Case{5, 0, 1, 1, 2}}) {
        SCOPED_TRACE(std::to_string(c.entries) + " entries from " + std::to_string(c.start));
        MakeCatalogue(c.entries);
        // Booting for each case starts the highest number at 1 again.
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
    // With 5 entries the valid indices are 0 to 4, so 5 is the first one past the end.
    for (int number : {7, 5, -1}) {
        MakeCatalogue(5);
        Boot();
        LevelSystem& system = AddLevelSystem();
        system.SetLevelIndex(number);
        // Opened after SetLevelIndex, so the message must come from SetLevel: the index is stored
        // unchecked and only corrected when the level is looked up.
        Engine::LogCapture log;
        system.SetLevel();
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "CurrentLevel number is out of index of AllLevels."));
        EXPECT_EQ(system.CurrentLevelNumber(), 1);
        EXPECT_EQ(system.CurrentLevel()->ID(), "L1");
    }
}

// A null catalogue gives the same message as a bad index, but there is no entry 1 to fall back on,
// so the current level stays null.
TEST_F(LevelProgress, WithoutACatalogueNoLevelIsChosen) {
    Boot();
    LevelSystem& system = AddLevelSystem();
    system.allLeves = nullptr;
    Engine::LogCapture log;
    system.SetLevel();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "CurrentLevel number is out of index of AllLevels."));
    EXPECT_EQ(system.CurrentLevel(), nullptr);
}

TEST_F(LevelProgress, LevelIdsSelectTheirEntryAndAnUnknownIdFallsBackOnTheNextLoad) {
    MakeCatalogue(4);
    Boot();
    LevelSystem& system = AddLevelSystem();
    system.SetCurrentLevelNumberViaID("L3");
    EXPECT_EQ(system.CurrentLevelNumber(), 3);
    system.SetCurrentLevelNumberViaID("L0");
    EXPECT_EQ(system.CurrentLevelNumber(), 0);
    // Ids are compared case-sensitively, so "l3" is unknown. The number becomes -1 and stays so
    // until SetLevel puts it back to 1.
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
        system.SetLevelContoller();
        // Stops here on null, because typeid on a dereferenced null pointer would throw.
        ASSERT_NE(system.CurrentLevelController(), nullptr);
        EXPECT_EQ(FullTypeName(typeid(*system.CurrentLevelController())), std::string("BrindleGames.Levels.") + controller);
    }
    // The third round moved round two's controller, the bonus one, into the previous slot.
    EXPECT_EQ(FullTypeName(typeid(*system.PreviousLevelController())), "BrindleGames.Levels.BonusLevelController");
}

TEST_F(LevelProgress, AnUnknownControllerClassIsAnErrorAndNothingLoads) {
    MakeCatalogue(3);
    // Entry 1 is what a fresh install plays. The catalogue points at this same object, so the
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
    // The load stops before the clearing begins, so not even the unloaded event is sent.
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
    // Save hands the progress to the save system and Write stores it; both have to happen before
    // the next boot can read it.
    ASSERT_TRUE(Brindle::GetSystem<Save::SaveSystem>()->Write());
    Boot();
    LevelSystem& again = AddLevelSystem();
    // From 3 one win leads to 4, and the highest number goes from 1 to 2. A fresh install would
    // show 1 and 1.
    EXPECT_EQ(again.CurrentLevelNumber(), 4);
    EXPECT_EQ(again.HighestLevelNumber(), 2);
}

} // namespace
