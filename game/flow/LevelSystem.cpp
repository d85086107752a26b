/*
 * Keeps the level progress and turns it into a load: ConfigureAndLoadLevel picks a catalogue
 * entry, then the controller whose class that level names, then hands the level over together with
 * the previous controller. The three steps must run in this order, since each reads the fields the
 * one before has set. Controllers report back through LevelLoaded and LevelUnLoaded, which pass
 * the news on as events. A won game only moves the progress on; the next load request picks it up.
 */
#include "game/flow/LevelSystem.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/flow/LevelControllerClasses.h"
#include "game/framework/EventManager.h"
#include "game/framework/events/GameStateEvents.h"
#include "game/framework/events/LevelEvents.h"
#include "game/utilities/Counter.h"

namespace BrindleGames::Levels {

using EventSystem::EventManager;

// The strings identify the two numbers in the save data, so changing one detaches values already
// stored under it. The array is static because the returned span merely points into it.
std::span<const Save::SavedField> LevelSystem::SavedFields() const {
    static const Save::SavedField fields[] = {
        Save::SavedAs<&LevelSystem::currentLevelNumber>("Brindle.Level.CurrentLevelNumber"),
        Save::SavedAs<&LevelSystem::highestLevelNumber>("Brindle.Level.HighestLevelNumber"),
    };
    return fields;
}

// The two numbers start equal but mean different things: currentLevelNumber is a zero-based
// catalogue index, so play begins at the second entry, the same one LOOP_LEVEL_INDEX names.
void LevelSystem::SetDefaults() {
    currentLevelNumber = 1;
    highestLevelNumber = 1;
}

void LevelSystem::Initialize() { EventManager::RegisterHandler<&LevelSystem::OnGameWon>(this); }

void LevelSystem::DeInitialize() {
    StopAllTasks();
    EventManager::UnregisterHandler<&LevelSystem::OnGameWon>(this);
}

void LevelSystem::ConfigureAndLoadLevel() {
    // One load at a time: a second one started meanwhile would build a second level beside the first.
    if (ILevelController* loading = currentLevelController.Get(); loading && loading->IsLoading()) {
        Engine::Debug::LogWarning("A level is still loading; the request to load another one is ignored.");
        return;
    }
    SetLevel();
    SetLevelContoller();
    LoadLevel();
}

void LevelSystem::SetLevel() {
    const int count = allLeves ? static_cast<int>(allLeves->Levels.size()) : 0;
    int index = currentLevelNumber;
    // Index 0 passes this test, although looping restarts at 1. With 5 entries, both -1 and 5 fail
    // it and are replaced by LOOP_LEVEL_INDEX, which is also what gets saved.
    if (!allLeves || index < 0 || index >= count) {
        Engine::Debug::LogError("CurrentLevel number is out of index of AllLevels.");
        currentLevelNumber = LOOP_LEVEL_INDEX;
        if (!allLeves) {
            currentLevel = nullptr;
            return;
        }
        index = LOOP_LEVEL_INDEX;
    }
    // An entry whose level could not be read stays in the catalogue as an empty slot, so that the
    // saved number keeps naming the same entry for every level after it; the progress moves on to
    // the next playable entry in play order, and is saved there.
    const int playable = FirstPlayableFrom(index);
    if (playable != index) {
        Engine::Debug::LogError("Catalogue entry " + std::to_string(index) + " holds no level (it could not be read); " +
                                (playable < 0 ? std::string("no entry can be played.")
                                              : "entry " + std::to_string(playable) + " is played instead."));
        if (playable < 0) {
            currentLevel = nullptr;
            return;
        }
        currentLevelNumber = playable;
    }
    // Level assets are read-only content; the level interface only hands them on to the events.
    currentLevel = const_cast<BaseLevel*>(allLeves->Levels[static_cast<size_t>(playable)]);
}

// The limit of count + 1 tries ends the search when every slot is empty. Since wrapping goes to
// LOOP_LEVEL_INDEX, entry 0 is found only when the search starts there: with 4 entries and the
// last one empty, a search from 3 continues at 1. The range test is repeated in the loop because
// LOOP_LEVEL_INDEX itself lies outside a catalogue of fewer than two entries.
int LevelSystem::FirstPlayableFrom(int index) const {
    const int count = allLeves ? static_cast<int>(allLeves->Levels.size()) : 0;
    for (int tries = 0; tries <= count; ++tries) {
        if (index >= 0 && index < count && allLeves->Levels[static_cast<size_t>(index)]) {
            return index;
        }
        index = index + 1 < count ? index + 1 : LOOP_LEVEL_INDEX;
    }
    return -1;
}

const std::vector<Engine::Ref<ILevelController>>& LevelSystem::LevelControllers() {
    // A flag marks the search as done, so a hierarchy without controllers is not searched again.
    // Controllers added under this object after the first call are not picked up.
    if (!levelControllersCollected) {
        levelControllersCollected = true;
        for (ILevelController* controller : GetSceneObject().GetComponentsInChildren<ILevelController>()) {
            _levelControllers.emplace_back(controller);
        }
    }
    return _levelControllers;
}

void LevelSystem::SetLevelContoller() {
    // Must be copied before the current controller is reset below, because LoadLevel passes it on
    // so that its level can be cleared. When one controller serves two levels in a row, both
    // references name it.
    previousLevelController = currentLevelController;
    const auto& controllers = LevelControllers();
    currentLevelController = nullptr;
    if (!currentLevel) {
        return;
    }
    std::optional<std::type_index> type = currentLevel->LevelControllerType();
    if (!type) {
        auto* asset = dynamic_cast<BaseLevel*>(currentLevel);
        Engine::Debug::LogError("Level '" + (asset ? asset->Key() : std::string()) +
                                "' names the unknown level controller class '" +
                                (asset ? asset->levelControllerType : std::string()) + "'; it is not loaded.");
        return;
    }
    for (const auto& controller : controllers) {
        // typeid of the dereferenced pointer gives the object's real class, and the comparison is
        // exact: a controller derived from the named class does not match. Without a match the
        // current controller stays empty.
        if (ILevelController* c = controller.Get(); c && std::type_index(typeid(*c)) == *type) {
            currentLevelController = c;
            return;
        }
    }
}

// With no controller chosen nothing is started, and no load event follows from here.
void LevelSystem::LoadLevel() {
    if (ILevelController* controller = currentLevelController.Get()) {
        controller->LoadLevel(currentLevel, previousLevelController.Get());
    }
}

void LevelSystem::IncreaseLevel() {
    const int count = allLeves ? static_cast<int>(allLeves->Levels.size()) : 0;
    // With 10 entries, 8 becomes 9 and 9 wraps to 1. The player-facing number below is counted up
    // in both cases, so it does not fall back with the index.
    if (currentLevelNumber < count - 1) {
        ++currentLevelNumber;
    } else {
        currentLevelNumber = LOOP_LEVEL_INDEX;
    }
    Utilities::CountUp(highestLevelNumber);
}

// An unknown id leaves -1, which SetLevel later treats as out of range. If several entries share
// an id the first one wins, and empty slots are passed over.
void LevelSystem::SetCurrentLevelNumberViaID(std::string_view levelId) {
    currentLevelNumber = -1;
    if (!allLeves) {
        return;
    }
    for (size_t i = 0; i < allLeves->Levels.size(); ++i) {
        if (allLeves->Levels[i] && allLeves->Levels[i]->ID() == levelId) {
            currentLevelNumber = static_cast<int>(i);
            return;
        }
    }
}

void LevelSystem::LevelLoaded(ILevel* level, const void* levelRef) {
    EventManager::Send(LevelLoadedEvent::Create(level, levelRef));
}

void LevelSystem::LevelUnLoaded() { EventManager::Send(LevelUnloadedEvent::Create()); }

void LevelSystem::OnGameWon(const GameStates::GameWonEvent&) { IncreaseLevel(); }

} // namespace BrindleGames::Levels
