// The level catalogue in play order; entry 0 is outside the progression.
#pragma once

#include "game/flow/Level.h"

#include <vector>

namespace BrindleGames::Levels {

class AllLevels final : public Engine::Asset {
public:
    std::vector<const BaseLevel*> Levels; // editor-set
};

} // namespace BrindleGames::Levels
