#include "game/flow/DefaultLevelController.h"

#include "engine/core/Guard.h"
#include "game/flow/GamePlayManager.h"
#include "game/flow/GamePlayPoolSystem.h"
#include "game/flow/ILevelCameraRig.h"
#include "game/flow/LevelSystem.h"
#include "game/flow/SceneSystem.h"
#include "game/framework/TypeName.h"
#include "game/levels/LevelDataSpawnController.h"

#include <algorithm>

namespace BrindleGames::Levels {

ILevelSystem* FindLevelSystem() { return Brindle::GetSystem<LevelSystem>(); }
Scenes::ISceneSystem* FindSceneSystem() { return Brindle::GetSystem<Scenes::SceneSystem>(); }

void DefaultLevelController::Collect() {
    const auto gone = [](const auto& list) {
        return std::any_of(list.begin(), list.end(), [](const auto& part) { return !part; });
    };
    // Kept for the whole run while the game scene stays open; when it was closed and opened again
    // the parts gathered before have gone, and those of the scene open now are gathered instead.
    // Nothing found yet (no game scene open at the first look) is looked for again too.
    const bool nothing = _spawnControllers.empty() && _gamePlayManagers.empty() && !_cameraRigController;
    if (collected && !nothing && !gone(_spawnControllers) && !gone(_gamePlayManagers) &&
        !(rigFound && !_cameraRigController)) {
        return;
    }
    collected = true;
    _spawnControllers.clear();
    _gamePlayManagers.clear();
    Engine::Engine& engine = GetEngine();
    for (auto* spawner : engine.FindAllOfType<ISpawnManager<LevelData>>()) {
        _spawnControllers.emplace_back(spawner);
    }
    for (auto* manager : engine.FindAllOfType<GamePlay::Managers::IGamePlayManager<LevelData>>()) {
        _gamePlayManagers.emplace_back(manager);
    }
    _cameraRigController = engine.FindFirstOfType<ILevelCameraRig>();
    rigFound = _cameraRigController.Get() != nullptr;
}

namespace {
// One part's step. A part that throws is logged, with the part and the level named, and the others
// go on: the level comes up as far as it can be built, where a load stopped half way would leave
// the game under the cover with no level at all.
// The level is none while a level is cleared.
template <class Part, class F> void RunPart(Part& part, const char* step, const LevelData* level, F&& f) {
    if (!Engine::Guard("a level part", f)) {
        const std::string what =
            level ? "building level '" + (level->Key().empty() ? level->ID() : level->Key()) + "'" : "clearing a level";
        Engine::Debug::LogError(FullTypeName(typeid(part)) + "." + step + " failed while " + what +
                                " (see above); the others went on without it.");
    }
}
} // namespace

Engine::Task DefaultLevelController::LoadLevelAssetsAndConfiguration() {
    Collect();
    const LevelData& level = *currentLevel;
    for (const auto& spawner : _spawnControllers) {
        if (auto* s = spawner.Get()) {
            RunPart(*s, "Spawn", &level, [&] { s->Spawn(level); });
        }
    }
    co_await Engine::NextFrame();
    for (const auto& manager : _gamePlayManagers) {
        if (auto* m = manager.Get()) {
            RunPart(*m, "Initialize", &level, [&] { m->Initialize(level); });
        }
    }
    co_await Engine::NextFrame();
    if (ILevelCameraRig* rig = _cameraRigController.Get()) {
        RunPart(*rig, "Initialize", &level, [&] { rig->Initialize(); });
    }
    co_await Engine::NextFrame();
}

Engine::Task DefaultLevelController::UnLoadLevelAssetsAndConfiguration() {
    Collect();
    for (const auto& spawner : _spawnControllers) {
        if (auto* s = spawner.Get()) {
            RunPart(*s, "Desapwn", nullptr, [&] { s->Desapwn(); });
        }
    }
    for (const auto& manager : _gamePlayManagers) {
        if (auto* m = manager.Get()) {
            RunPart(*m, "DeInitialize", nullptr, [&] { m->DeInitialize(); });
        }
    }
    Brindle::GetSystem<GamePlay::Pools::GamePlayPoolSystem>()->DespawnAll();
    if (ILevelCameraRig* rig = _cameraRigController.Get()) {
        RunPart(*rig, "DeInitialize", nullptr, [&] { rig->DeInitialize(); });
    }
    co_await Engine::NextFrame();
}

} // namespace BrindleGames::Levels
