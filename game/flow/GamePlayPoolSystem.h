// Knows every enabled in-game pool controller by its exact class, and sweeps them all when a level
// is unloaded.
#pragma once

#include "engine/core/Object.h"
#include "game/framework/BaseSystem.h"

#include <map>
#include <typeindex>

namespace BrindleGames::GamePlay::Pools {

class IDespawnablePoolController {
public:
    virtual ~IDespawnablePoolController() = default;
    virtual void DespawnAll() = 0;
};

class GamePlayPoolSystem final : public BaseSystem<GamePlayPoolSystem> {
public:
    // A second controller of a class already registered is ignored.
    void AddToPool(IDespawnablePoolController& poolManagerInstance);
    // Removes the entry of the controller's class, whichever controller holds it.
    void RemoveFromPool(IDespawnablePoolController& poolManagerInstance);
    // The controller registered under exactly T, or none.
    template <class T> T* GetPoolManager() const {
        auto it = poolSystemDictionary.find(typeid(T));
        return it == poolSystemDictionary.end() ? nullptr : dynamic_cast<T*>(it->second.Get());
    }
    void DespawnAll();
    int Count() const { return static_cast<int>(poolSystemDictionary.size()); }

private:
    std::map<std::type_index, Engine::Ref<IDespawnablePoolController>> poolSystemDictionary;
};

} // namespace BrindleGames::GamePlay::Pools
