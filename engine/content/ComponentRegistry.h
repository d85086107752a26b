// The components content can create by type name, with their editor-set fields. The game fills
// one registry at start-up (see RegisterAll in app/validate) and hands it to the ContentLibrary.
#pragma once

#include "engine/content/TypeTable.h"
#include "engine/core/Component.h"

#include <memory>

namespace Engine {

class ComponentRegistry : public TypeTable {
public:
    template <class T> TypeBuilder<T> Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Engine::Component");
        static_assert(std::is_default_constructible_v<T>, "content creates components without arguments");
        ContentType& type = Add(std::move(name), ContentKind::Component, typeid(T));
        type.createComponent = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        type.componentOwner = [](Component* c) -> void* { return static_cast<T*>(c); };
        type.hooks = HooksOf<T>();
        return TypeBuilder<T>(type);
    }
};

} // namespace Engine
