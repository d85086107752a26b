// A template (prefab): an authored scene object that is instantiated at run time. The content
// module builds templates from JSON; code and tests can build them from a function.
#pragma once

#include <functional>
#include <string>

namespace Engine {

class SceneObject;

class Template {
public:
    // Fills root (already named after the template) with its components and children, and returns
    // the active flag the root should get. Hooks run only after the whole tree is built and placed.
    using Builder = std::function<bool(SceneObject& root)>;

    Template(std::string key, Builder builder) : key(std::move(key)), builder(std::move(builder)) {}
    virtual ~Template() = default;

    const std::string& Key() const { return key; }
    virtual bool Build(SceneObject& root) const { return builder ? builder(root) : true; }

private:
    std::string key;
    Builder builder;
};

} // namespace Engine
