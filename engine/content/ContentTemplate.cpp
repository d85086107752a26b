#include "engine/content/ContentTemplate.h"

#include "engine/core/SceneObject.h"

#include <stdexcept>

namespace Engine {

bool ContentTemplate::Build(SceneObject& root) const {
    if (!ready) {
        throw std::logic_error("template '" + Key() + "' is not loaded");
    }
    std::vector<PendingFields> pending;
    BuildObject(recipe, root, pending);
    ApplyPendingFields(pending, TreeResolver(root));
    // The engine gives the root the active flag we answer, whatever the object says now.
    if (recipe.instanceOf && !recipe.hasActive) {
        return recipe.instanceOf->Recipe().active;
    }
    return recipe.active;
}

} // namespace Engine
