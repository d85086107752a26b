#include "game/framework/Brindle.h"

#include "game/framework/EventManager.h"

#include <stdexcept>
#include <unordered_map>

namespace BrindleGames {

namespace {
// Weak entries: a system destroyed without unregistering (during quit) reads as absent, never as a
// dangling pointer.
std::unordered_map<std::type_index, Engine::Ref<Engine::Component>>& Systems() {
    static std::unordered_map<std::type_index, Engine::Ref<Engine::Component>> systems;
    return systems;
}
} // namespace

Engine::Component* Brindle::Find(std::type_index type) {
    auto& systems = Systems();
    auto it = systems.find(type);
    if (it == systems.end()) {
        return nullptr;
    }
    if (!it->second) {
        systems.erase(it);
        return nullptr;
    }
    return it->second.Get();
}

int Brindle::SystemCount() {
    int count = 0;
    for (const auto& entry : Systems()) {
        count += entry.second ? 1 : 0;
    }
    return count;
}

void Brindle::Add(std::type_index type, Engine::Component& service, const std::string& name) {
    if (Engine::Component* existing = Find(type)) {
        if (existing == &service) {
            return;
        }
        throw std::logic_error("System '" + name + "' is already registered");
    }
    Systems()[type] = Engine::Ref<Engine::Component>(&service);
}

void Brindle::Remove(std::type_index type, Engine::Component& service) {
    auto& systems = Systems();
    auto it = systems.find(type);
    if (it != systems.end() && (!it->second || it->second.Get() == &service)) {
        systems.erase(it);
    }
}

void Brindle::ResetForNewEngine() {
    Systems().clear();
    // Systems of the last engine skip their teardown while it quits; their handlers must not
    // outlive them into the next engine of the process.
    EventSystem::EventManager::ClearAllHandlers();
    SingletonComponent<Brindle>::ResetForNewEngine();
}

} // namespace BrindleGames
