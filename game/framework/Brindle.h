// The registry of systems: one system per class, handed out to anyone who asks and started or
// created on the spot when it is not running yet.
#pragma once

#include "game/framework/SingletonComponent.h"
#include "game/framework/TypeName.h"
#include "game/utilities/StringExtentions.h"

#include <string>
#include <typeindex>

namespace BrindleGames {

class Brindle final : public Utilities::SingletonComponent<Brindle> {
public:
    // Registers service as the system of class T. A class that already has a live system is an
    // error: the first registration stays and std::logic_error is thrown.
    template <class T> static void AddSystem(T& service) {
        Add(typeid(T), static_cast<Engine::Component&>(service), FullTypeNameOf<T>());
    }

    // The system of class T: the registered one, else one found among the active scene objects,
    // else a new scene object named after the class with a T on it. The found or created system is
    // started before it is returned; none when it did not end up registered.
    template <class T> static T* GetSystem();

    // Removes the entry of class T when it names service (or a system already destroyed), so that
    // a rejected duplicate going away cannot unregister the real system.
    template <class T> static void RemoveService(T& service) {
        Remove(typeid(T), static_cast<Engine::Component&>(service));
    }

    // The live system registered for a class, or none.
    static Engine::Component* Find(std::type_index type);
    static int SystemCount();

    // Empties the table and forgets the registry's shutdown, for a new engine in the same process.
    static void ResetForNewEngine();

private:
    static void Add(std::type_index type, Engine::Component& service, const std::string& name);
    static void Remove(std::type_index type, Engine::Component& service);
};

template <class T> T* Brindle::GetSystem() {
    if (Engine::Component* registered = Find(typeid(T))) {
        return static_cast<T*>(registered);
    }
    Engine::Engine& engine = Engine::Engine::Current();
    T* system = engine.FindFirstOfExactType<T>();
    if (!system) {
        auto name = Utilities::Extentions::StringExtentions::GetLastType(FullTypeNameOf<T>());
        Engine::SceneObject& object = engine.CreateObject(std::string(name));
        system = &object.AddComponent<T>();
    }
    system->Init();
    Engine::Component* registered = Find(typeid(T));
    return registered ? static_cast<T*>(registered) : nullptr;
}

} // namespace BrindleGames
