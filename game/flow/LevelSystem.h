// The level progress (the catalogue entry played next and the player-facing level number), the
// choice of the level and of the controller that loads it, and the level events.
#pragma once

#include "engine/core/Object.h"
#include "game/flow/AllLevels.h"
#include "game/flow/ILevelController.h"
#include "game/flow/ILevelSystem.h"
#include "game/framework/BaseSystem.h"

#include <vector>

namespace BrindleGames::GameStates {
class GameWonEvent;
}

namespace BrindleGames::Levels {

class LevelSystem final : public BaseSystem<LevelSystem>, public ILevelSystem {
public:
    static constexpr int LOOP_LEVEL_INDEX = 1;

    const AllLevels* allLeves = nullptr; // editor-set

    const AllLevels* GetAllLevels() const override { return allLeves; }
    int CurrentLevelNumber() const override { return currentLevelNumber; }
    void SetCurrentLevelNumber(int value) override { currentLevelNumber = value; }
    int HighestLevelNumber() const override { return highestLevelNumber; }
    ILevel* CurrentLevel() const override { return currentLevel; }
    ILevelController* CurrentLevelController() const override { return currentLevelController.Get(); }
    ILevelController* PreviousLevelController() const { return previousLevelController.Get(); }
    bool IsLevelReady() const override { return isLevelReady; }

    void ConfigureAndLoadLevel() override;
    // Picks the catalogue entry of the current number, falling back to LOOP_LEVEL_INDEX when it is out
    // of range, and stepping over entries left empty by a level that could not be read.
    virtual void SetLevel();
    void SetLevelContoller();
    void LoadLevel();
    void IncreaseLevel();
    void SetLevelIndex(int levelIndex) override { currentLevelNumber = levelIndex; }
    void SetCurrentLevelNumberViaID(std::string_view levelId) override;
    void LevelLoaded(ILevel* level, const void* levelRef) override;
    void LevelUnLoaded() override;

    void SetDefaults() override;
    void Initialize() override;
    void DeInitialize() override;
    std::span<const Save::SavedField> SavedFields() const override;

    void OnGameWon(const GameStates::GameWonEvent& e);

private:
    const std::vector<Engine::Ref<ILevelController>>& LevelControllers();
    // The entry at index if it holds a level, else the next one that does in play order (after the
    // last entry comes LOOP_LEVEL_INDEX); -1 when none does.
    int FirstPlayableFrom(int index) const;

    bool isLevelReady = false;
    std::vector<Engine::Ref<ILevelController>> _levelControllers;
    bool levelControllersCollected = false;
    Engine::Ref<ILevelController> currentLevelController;
    Engine::Ref<ILevelController> previousLevelController;
    ILevel* currentLevel = nullptr;

public:
    int currentLevelNumber = 1;  // saved
    int highestLevelNumber = 1;  // saved
};

} // namespace BrindleGames::Levels
