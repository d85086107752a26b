/*
 * Spawns the authored win effect at a given position and rotation, or logs an error and returns
 * null without a template.
 */
#include "game/flow/WinFXPoolController.h"

#include "engine/core/Log.h"

namespace BrindleGames::GamePlay::Pools {

Engine::SceneObject* WinFXPoolController::SetWinFx(const Engine::Vec3& position, const Engine::Quat& rotation) {
    if (!winFXTemplate) {
        Engine::Debug::LogError("WinFXPoolController has no win effect template.");
        return nullptr;
    }
    return Spawn(*winFXTemplate, position, rotation);
}

} // namespace BrindleGames::GamePlay::Pools
