// The level system as the level controllers talk to it.
#pragma once

#include <string_view>

namespace BrindleGames::Levels {

class AllLevels;
class ILevel;
class ILevelController;

class ILevelSystem {
public:
    virtual ~ILevelSystem() = default;
    virtual const Levels::AllLevels* GetAllLevels() const = 0;
    virtual int CurrentLevelNumber() const = 0;
    virtual void SetCurrentLevelNumber(int value) = 0;
    virtual int HighestLevelNumber() const = 0;
    virtual ILevel* CurrentLevel() const = 0;
    virtual ILevelController* CurrentLevelController() const = 0;
    virtual bool IsLevelReady() const = 0;

    virtual void SetLevelIndex(int levelIndex) = 0;
    virtual void SetCurrentLevelNumberViaID(std::string_view levelId) = 0;
    virtual void ConfigureAndLoadLevel() = 0;
    // The reports of a controller: sent on as LevelLoadedEvent and LevelUnloadedEvent.
    virtual void LevelLoaded(ILevel* level, const void* levelRef) = 0;
    virtual void LevelUnLoaded() = 0;
};

} // namespace BrindleGames::Levels
