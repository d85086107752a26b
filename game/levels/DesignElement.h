// The contracts every track element shares: configured once per level from a fresh initializer,
// torn down before it goes back to the pool, and (for touchable kinds) reacting to a touch.
#pragma once

#include "engine/core/Component.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace Engine {
class Collider;
}

namespace BrindleGames::GamePlay::DesignElements::Base {

// Marks the configuration record of one element kind.
class IInitializer {
public:
    virtual ~IInitializer() = default;
};

// Anything that can be torn down before it is pooled again.
class IElement {
public:
    virtual ~IElement() = default;
    virtual void DeInitialize() = 0;
};

// An element configured from an initializer of class T.
template <class T> class IDesignElement : public IElement {
public:
    virtual void Initialize(std::shared_ptr<const T> initializationData) = 0;
};

// Something that reacts when the actor it waits for touches it.
class IInteractable {
public:
    virtual ~IInteractable() = default;
    virtual void Interact() = 0;
};

// Base of every design element: keeps the initializer of the last Initialize (past DeInitialize too,
// until the next Initialize replaces it).
template <class T> class BaseDesignElement : public Engine::Component, public IDesignElement<T> {
public:
    using InitializerType = T;

    // The base only stores; each kind places itself afterwards.
    void Initialize(std::shared_ptr<const T> initializationData) override { initializer = std::move(initializationData); }
    void DeInitialize() override = 0;

protected:
    // None before the first Initialize. Another initializer class is a programming error.
    const T* InitializationData() const {
        if (!initializer) {
            return nullptr;
        }
        const auto* typed = dynamic_cast<const T*>(initializer.get());
        if (!typed) {
            throw std::logic_error(std::string("design element holds an initializer that is not a ") + typeid(T).name());
        }
        return typed;
    }

    std::shared_ptr<const IInitializer> initializer;
};

// A design element with a trigger volume; each kind fetches its collider on creation and decides when
// it is on.
template <class T> class BaseInteractableDesignElement : public BaseDesignElement<T>, public IInteractable {
public:
    void Interact() override = 0;

protected:
    Engine::Collider* collider = nullptr;
};

} // namespace BrindleGames::GamePlay::DesignElements::Base
