// The level end at the far end of the first platform (stairs and top platform); touched by the guy.
#pragma once

#include "game/levels/Initializers.h"

#include "engine/core/SceneObject.h"

namespace BrindleGames::GamePlay::DesignElements::LevelEnds {

class BaseLevelEnd : public Base::BaseInteractableDesignElement<Base::LevelEndInitializer> {};

} // namespace BrindleGames::GamePlay::DesignElements::LevelEnds
