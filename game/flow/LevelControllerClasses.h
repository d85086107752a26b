// The level controller classes a level asset may name, by the name it is authored with.
#pragma once

#include "game/framework/ClassTable.h"

#include <string>

namespace BrindleGames::Levels {

const ClassTable& LevelControllerClasses();

// The content check of a levelControllerType field: empty when the name is a controller class.
std::string CheckLevelControllerClass(const std::string& name);

} // namespace BrindleGames::Levels
