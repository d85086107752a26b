// The pool of the win effect: shown when a level is won, swept back with the level.
#pragma once

#include "game/flow/BaseInGamePoolController.h"

namespace BrindleGames::GamePlay::Pools {

class WinFXPoolController final : public BaseInGamePoolController<Engine::SceneObject> {
public:
    const Engine::Template* winFXTemplate = nullptr; // editor-set

    // The effect instance; none when no template is authored.
    Engine::SceneObject* SetWinFx(const Engine::Vec3& position, const Engine::Quat& rotation);
};

} // namespace BrindleGames::GamePlay::Pools
