// The level controller classes a level asset may name, by the name it is authored with.
#pragma once

#include "game/framework/ClassTable.h"

#include <string>
#include <typeindex>

namespace BrindleGames::Levels {

const ClassTable& LevelControllerClasses();

// The content check of a levelControllerType field: empty when the name is a controller class.
std::string CheckLevelControllerClass(const std::string& name);

// The same, and the controller must load levels of the class given (a controller handed a level
// of another class refuses it, and the game would wait for that level for ever).
std::string CheckLevelControllerLoads(const std::string& name, std::type_index levelClass);
template <class Level> std::string CheckLevelControllerLoads(const std::string& name) {
    return CheckLevelControllerLoads(name, typeid(Level));
}

} // namespace BrindleGames::Levels
