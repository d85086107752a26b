// Loads a bonus level, which builds and clears nothing of its own.
#pragma once

#include "game/flow/BaseLevelController.h"
#include "game/flow/Level.h"

namespace BrindleGames::Levels {

class BonusLevelController final : public BaseLevelController<BonusLevelData> {
public:
    void Initialize() override { UseFirstGameScene(); }
};

} // namespace BrindleGames::Levels
