/*
 * Links a component to its object and engine. Lookups go through `owner`, while SetEnabled and
 * StartTask first test that the object is active, so the engine's lists and the task runner change
 * only for live components.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

#include <stdexcept>

namespace Engine {

int NextTrackedKind() {
    static int next = 0;
    // Kinds are numbered from 0 to 23, each being a bit in the 32-bit `tracked` mask; a 25th kind
    // throws.
    if (next >= MaxTrackedKinds) {
        throw std::logic_error("More tracked component kinds than MaxTrackedKinds");
    }
    return next++;
}

Component::~Component() {
    // A component destroyed without being disabled (its object torn down with the engine) must not
    // stay in the engine's lists.
    if (state.inTrackedLists && owner) {
        owner->GetEngine().ForgetTracked(*this);
    }
}

Transform& Component::GetTransform() const { return owner->GetTransform(); }

Engine& Component::GetEngine() const { return owner->GetEngine(); }

const std::string& Component::Name() const { return owner->Name(); }

bool Component::IsActiveAndEnabled() const {
    return owner && enabled && owner->ActiveInHierarchy() && !state.destroyed;
}

void Component::SetEnabled(bool value) {
    if (enabled == value) {
        return;
    }
    enabled = value;
    // On an inactive or half-built object only the flag is stored; the engine reads it when the
    // object is activated.
    if (!owner || !owner->ActiveInHierarchy() || owner->building) {
        return;
    }
    if (value) {
        owner->GetEngine().EnableComponent(*this);
    } else {
        owner->GetEngine().DisableComponent(*this);
    }
}

TaskHandle Component::StartTask(Task task) {
    if (!owner || !owner->ActiveInHierarchy() || state.destroyed) {
        Debug::LogError("Frame task could not be started because the object '" + (owner ? owner->Name() : "") +
                        "' is not active.");
        return {};
    }
    // Binding waits for the first task, because the engine is reachable only once there is an
    // owner.
    if (!tasks.IsBound()) {
        tasks.Bind(owner->GetEngine().Tasks());
    }
    return tasks.Start(std::move(task));
}

} // namespace Engine
