// Base of data assets: shared, read-only authored data loaded once and referred to by key.
#pragma once

#include <string>

namespace Engine {

class Asset {
public:
    virtual ~Asset() = default;

    // The file under assets/ without ".json", e.g. "levels/Level1".
    const std::string& Key() const { return key; }
    // The registered type name, e.g. "LevelData".
    const std::string& TypeName() const { return typeName; }

private:
    friend class ContentLibrary;
    std::string key;
    std::string typeName;
};

} // namespace Engine
