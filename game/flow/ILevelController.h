// What the level system asks of a controller: load a level, clearing what the previous controller built.
#pragma once

#include "engine/core/Task.h"

namespace BrindleGames::Levels {

class ILevel;

class ILevelController {
public:
    virtual ~ILevelController() = default;
    // Starts the load and returns at once; previous may be this very controller, or none.
    virtual void LoadLevel(ILevel* level, ILevelController* previousLevelController) = 0;
    // True from LoadLevel until the level is reported loaded or its load has failed.
    virtual bool IsLoading() const = 0;
    virtual Engine::Task LoadLevelAssetsAndConfiguration() = 0;
    virtual Engine::Task UnLoadLevelAssetsAndConfiguration() = 0;
};

} // namespace BrindleGames::Levels
