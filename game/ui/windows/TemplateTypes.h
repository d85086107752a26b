// Whether instantiating a template would yield a component of a given class on its root, asked
// without instantiating it, so that services can pick the right entry of an authored list.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Template.h"

#include <functional>

namespace BrindleGames::Windows {

// Calls matches with the components the template's root would carry, until it returns true.
bool AnyRootComponent(const Engine::Template& source, const std::function<bool(const Engine::Component&)>& matches);

template <class T> bool TemplateHolds(const Engine::Template& source) {
    return AnyRootComponent(source, [](const Engine::Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
}

} // namespace BrindleGames::Windows
