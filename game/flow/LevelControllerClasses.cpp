/*
 * Turns the controller class names written in level assets into C++ types, and checks those names
 * for content validation. Two tables built on first use serve this: one resolves a name to a
 * class, the other pairs each controller with the level class it loads. A level asset resolves its
 * own name through the first, while the checks go on to the second and answer with an empty string
 * for success or a message for the content author.
 */
#include "game/flow/LevelControllerClasses.h"

#include "game/flow/BonusLevelController.h"
#include "game/flow/DefaultLevelController.h"

#include <type_traits>
#include <utility>
#include <vector>

namespace BrindleGames::Levels {

namespace {
// The level class a controller loads: what its CurrentLevel() points at.
template <class Controller> std::type_index LevelClassOf() {
    // The call sits inside decltype and is never executed, so no controller object is needed. The
    // type comes from the declared return type, and typeid drops a const on the pointee.
    return typeid(std::remove_pointer_t<decltype(std::declval<const Controller&>().CurrentLevel())>);
}

struct LoadedBy {
    std::type_index controller;
    std::type_index level;
    const char* levelName;
};

const std::vector<LoadedBy>& LevelClasses() {
    static const std::vector<LoadedBy> classes = {
        {typeid(DefaultLevelController), LevelClassOf<DefaultLevelController>(), "LevelData"},
        {typeid(BonusLevelController), LevelClassOf<BonusLevelController>(), "BonusLevelData"},
    };
    return classes;
}
} // namespace

const ClassTable& LevelControllerClasses() {
    static const ClassTable table = [] {
        ClassTable t;
        t.Register("DefaultLevelController", typeid(DefaultLevelController));
        t.Register("BonusLevelController", typeid(BonusLevelController));
        return t;
    }();
    return table;
}

std::optional<std::type_index> BaseLevel::LevelControllerType() const {
    // std::type_index has no default constructor, so void stands in until Resolve succeeds.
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
        return {};
    }
    std::string known;
    for (const auto& entry : LevelControllerClasses().Entries()) {
        // The separator goes before every name but the first, so the list ends without a comma.
        known += (known.empty() ? "" : ", ") + entry.name;
    }
    return "expected a level controller class (one of " + known + "), got '" + name + "'";
}

} // namespace BrindleGames::Levels

namespace BrindleGames::Levels {

std::string CheckLevelControllerLoads(const std::string& name, std::type_index levelClass) {
    if (std::string problem = CheckLevelControllerClass(name); !problem.empty()) {
        return problem;
    }
    std::type_index controller = typeid(void);
    std::string error;
    // The check above has already resolved this name, so the result is not tested again.
    LevelControllerClasses().Resolve(name, controller, error);
    const char* wanted = nullptr;
    const char* given = nullptr;
    // The loop runs on after a mismatch to collect both names for the message.
    // DefaultLevelController given the bonus level class sets wanted to "LevelData" in the first
    // row and given to "BonusLevelData" in the second.
    for (const LoadedBy& entry : LevelClasses()) {
        if (entry.controller == controller) {
            if (entry.level == levelClass) {
                return {};
            }
            wanted = entry.levelName;
        }
        if (entry.level == levelClass) {
            given = entry.levelName;
        }
    }
    return name + " loads " + (wanted ? std::string(wanted) : std::string("other")) + " levels, and this is a " +
           (given ? std::string(given) : std::string("level of another class")) +
           ": the level would never load (name the controller of its class)";
}

} // namespace BrindleGames::Levels
