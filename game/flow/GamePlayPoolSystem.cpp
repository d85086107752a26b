/*
 * Maps the dynamic class of a pool controller to a reference to it, and sweeps a snapshot of that
 * table on request.
 */
#include "game/flow/GamePlayPoolSystem.h"

#include <vector>

namespace BrindleGames::GamePlay::Pools {

void GamePlayPoolSystem::AddToPool(IDespawnablePoolController& poolManagerInstance) {
    // The interface is polymorphic, so typeid gives the object's derived class; keyed by the
    // static type, all controllers would share one entry.
    poolSystemDictionary.try_emplace(typeid(poolManagerInstance), &poolManagerInstance);
}

void GamePlayPoolSystem::RemoveFromPool(IDespawnablePoolController& poolManagerInstance) {
    poolSystemDictionary.erase(typeid(poolManagerInstance));
}

void GamePlayPoolSystem::DespawnAll() {
    // A controller's sweep may disable controllers (and so change the table): walk a copy.
    std::vector<Engine::Ref<IDespawnablePoolController>> controllers;
    for (const auto& entry : poolSystemDictionary) {
        controllers.push_back(entry.second);
    }
    for (const auto& controller : controllers) {
        if (IDespawnablePoolController* c = controller.Get()) {
            c->DespawnAll();
        }
    }
}

} // namespace BrindleGames::GamePlay::Pools
