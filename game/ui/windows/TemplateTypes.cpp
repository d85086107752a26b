#include "game/ui/windows/TemplateTypes.h"

#include "engine/content/ContentTemplate.h"
#include "engine/content/ContentType.h"
#include "engine/core/Engine.h"

namespace BrindleGames::Windows {

namespace {
bool AnyInRecipe(const Engine::ObjectRecipe& recipe, const std::function<bool(const Engine::Component&)>& matches) {
    for (const Engine::ComponentRecipe& component : recipe.components) {
        const Engine::Component* probe = component.type ? component.type->Probe() : nullptr;
        if (probe && matches(*probe)) {
            return true;
        }
    }
    // The root may itself be an instance of another template, whose root components it carries.
    return recipe.instanceOf && AnyInRecipe(recipe.instanceOf->Recipe(), matches);
}
} // namespace

bool AnyRootComponent(const Engine::Template& source, const std::function<bool(const Engine::Component&)>& matches) {
    if (auto* authored = dynamic_cast<const Engine::ContentTemplate*>(&source)) {
        return AnyInRecipe(authored->Recipe(), matches);
    }
    // A template built by code has no recipe: build it into an inactive object, whose components
    // are never woken, and look.
    Engine::Engine& engine = Engine::Engine::Current();
    Engine::SceneObject& probe = engine.CreateObject("TemplateProbe");
    probe.SetActive(false);
    source.Build(probe);
    bool found = false;
    for (int i = 0; i < probe.ComponentCount() && !found; ++i) {
        found = matches(probe.GetComponentAt(i));
    }
    engine.DestroyImmediate(probe);
    return found;
}

} // namespace BrindleGames::Windows
