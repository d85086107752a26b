// A template read from templates/<key>.json: its tree is checked once at load and built from the
// recipe at every instantiation, with references resolved inside the new instance.
#pragma once

#include "engine/content/ObjectRecipe.h"
#include "engine/core/Template.h"

namespace Engine {

class ContentTemplate final : public Template {
public:
    ContentTemplate(std::string key, std::string file) : Template(std::move(key), {}), file(std::move(file)) {}

    const std::string& File() const { return file; }
    const ObjectRecipe& Recipe() const { return recipe; }
    // False while its file is being read (an instance of it met then would contain itself).
    bool IsReady() const { return ready; }

    bool Build(SceneObject& root) const override;

private:
    friend class ContentLibrary;
    std::string file;
    ObjectRecipe recipe;
    bool ready = false;
};

} // namespace Engine
