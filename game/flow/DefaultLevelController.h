// Builds a normal level through the level-data spawn controllers, then the gameplay managers one
// frame later, then the camera rig one frame after that; clears them all in one frame.
#pragma once

#include "engine/core/Object.h"
#include "game/flow/BaseLevelController.h"
#include "game/levels/LevelData.h"

#include <vector>

namespace BrindleGames::GamePlay::Managers {
template <class T> class IGamePlayManager;
}

namespace BrindleGames::Levels {

template <class T> class ISpawnManager;
class ILevelCameraRig;

class DefaultLevelController final : public BaseLevelController<LevelData> {
public:
    void Initialize() override { UseFirstGameScene(); }
    Engine::Task LoadLevelAssetsAndConfiguration() override;
    Engine::Task UnLoadLevelAssetsAndConfiguration() override;

private:
    // Found among the objects active at the first load and kept; found afresh when any of them has
    // gone with its scene.
    void Collect();

    bool collected = false;
    bool rigFound = false;
    std::vector<Engine::Ref<ISpawnManager<LevelData>>> _spawnControllers;
    std::vector<Engine::Ref<GamePlay::Managers::IGamePlayManager<LevelData>>> _gamePlayManagers;
    Engine::Ref<ILevelCameraRig> _cameraRigController;
};

} // namespace BrindleGames::Levels
