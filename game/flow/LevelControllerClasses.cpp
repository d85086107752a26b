/*
 * Resolves the controller class names authored in level assets through one fixed table. A level
 * asks it for the class of its controller, and the check turns an unknown name into a message for
 * the author.
 */
#include "game/flow/LevelControllerClasses.h"

#include "game/flow/BonusLevelController.h"
#include "game/flow/DefaultLevelController.h"

namespace BrindleGames::Levels {

const ClassTable& LevelControllerClasses() {
    static const ClassTable table = [] {
        ClassTable t;
        // A new controller class needs a line here; until then levels that name it get no
        // controller type.
        t.Register("DefaultLevelController", typeid(DefaultLevelController));
        t.Register("BonusLevelController", typeid(BonusLevelController));
        return t;
    }();
    return table;
}

std::optional<std::type_index> BaseLevel::LevelControllerType() const {
    std::type_index type = typeid(void);
    std::string error;
    if (!LevelControllerClasses().Resolve(levelControllerType, type, error)) {
        return std::nullopt;
    }
    return type;
}

} // namespace BrindleGames::Levels

namespace BrindleGames::Levels {

std::string CheckLevelControllerClass(const std::string& name) {
    std::type_index type = typeid(void);
    std::string error;
    if (LevelControllerClasses().Resolve(name, type, error)) {
        // An empty result means the name is accepted.
        return {};
    }
    std::string known;
    for (const auto& entry : LevelControllerClasses().Entries()) {
        // The separator goes before each name but the first, so two entries A and B read "A, B".
        known += (known.empty() ? "" : ", ") + entry.name;
    }
    return "expected a level controller class (one of " + known + "), got '" + name + "'";
}

} // namespace BrindleGames::Levels
