// A level asset as the level system sees it: its identifier and the class of the controller that
// loads it, authored by name and resolved through the table of controller classes.
#pragma once

#include "engine/content/Asset.h"

#include <optional>
#include <string>
#include <typeindex>

namespace BrindleGames::Levels {

class ILevel {
public:
    virtual ~ILevel() = default;
    // The controller class; none when the authored name is not a known controller class.
    virtual std::optional<std::type_index> LevelControllerType() const = 0;
    virtual const std::string& ID() const = 0;
    virtual void SetID(std::string value) = 0;
};

class BaseLevel : public Engine::Asset, public ILevel {
public:
    std::string levelControllerType = "DefaultLevelController"; // editor-set; a controller class name
    std::string id;                                             // editor-set

    std::optional<std::type_index> LevelControllerType() const override;
    const std::string& ID() const override { return id; }
    void SetID(std::string value) override { id = std::move(value); }
};

// A bonus level: nothing of its own; its controller builds nothing.
class BonusLevelData final : public BaseLevel {
public:
    BonusLevelData() { levelControllerType = "BonusLevelController"; }
};

} // namespace BrindleGames::Levels
