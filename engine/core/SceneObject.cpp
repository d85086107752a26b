#include "engine/core/SceneObject.h"

#include "engine/core/Engine.h"

namespace Engine {

SceneObject::SceneObject(Engine& e, std::string n) : engine(e), name(std::move(n)), transform(*this) {}

SceneObject::~SceneObject() {
    // Children first, then components, newest first: what was added later may depend on what came before.
    transform.children.clear();
    while (!components.empty()) {
        components.pop_back();
    }
}

void SceneObject::SetActive(bool value) {
    if (activeSelf == value) {
        return;
    }
    activeSelf = value;
    if (building) {
        return;
    }
    if (!engine.ParentActive(*this)) {
        return; // under an inactive parent, or in a scene that is still being built
    }
    if (value) {
        engine.Activate(*this);
    } else {
        engine.Deactivate(*this);
    }
}

Component& SceneObject::Attach(std::unique_ptr<Component> component, uint8_t hooks) {
    Component& c = *component;
    c.owner = this;
    c.state.hooks = hooks;
    c.state.classId = ComponentClassId(typeid(c));
    c.tasks.Bind(engine.Tasks());
    components.push_back(std::move(component));
    if (activeInHierarchy && !building) {
        engine.OnComponentAttached(c);
    }
    return c;
}

} // namespace Engine
