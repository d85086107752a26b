// Base of the pool controllers for objects spawned during play: remembers what it spawned from the
// object pool so that the level unload can sweep it all back. T is the kind spawned (a component
// class, or SceneObject itself).
#pragma once

#include "engine/core/Engine.h"
#include "engine/pool/ObjectPool.h"
#include "game/flow/GamePlayPoolSystem.h"
#include "game/framework/Brindle.h"

#include <type_traits>
#include <vector>

namespace BrindleGames::GamePlay::Pools {

namespace detail {
template <class U> U* ViewAs(Engine::SceneObject& object) {
    if constexpr (std::is_same_v<U, Engine::SceneObject>) {
        return &object;
    } else {
        return object.GetComponent<U>();
    }
}
template <class U> Engine::SceneObject* ObjectOf(U* item) {
    if constexpr (std::is_same_v<U, Engine::SceneObject>) {
        return item;
    } else {
        return item ? &item->GetSceneObject() : nullptr;
    }
}
} // namespace detail

template <class T> class BaseInGamePoolController : public Engine::Component, public IDespawnablePoolController {
public:
    void OnEnable() override { Initialize(); }
    void OnDisable() override { DeInitialize(); }

    virtual void Initialize() { Brindle::GetSystem<GamePlayPoolSystem>()->AddToPool(*this); }
    virtual void DeInitialize() {
        // The pool system may already be gone when the scene closes.
        if (Engine::Component* system = Brindle::Find(typeid(GamePlayPoolSystem))) {
            static_cast<GamePlayPoolSystem*>(system)->RemoveFromPool(*this);
        }
    }

    template <class U = T> U* Spawn(const Engine::Template& source, Engine::Transform* parent, bool worldPositionStays) {
        return Track<U>(Engine::ObjectPool::Of(GetEngine()).Spawn(source, parent, worldPositionStays));
    }
    template <class U = T> U* Spawn(const Engine::Template& source, const Engine::Vec3& position, const Engine::Quat& rotation) {
        return Track<U>(Engine::ObjectPool::Of(GetEngine()).Spawn(source, position, rotation));
    }

    // Something this controller did not spawn is left alone.
    virtual void Despawn(T* obj) {
        for (auto it = spawnedObjects.begin(); it != spawnedObjects.end(); ++it) {
            if (it->Get() == obj) {
                ReturnToPool(*it);
                spawnedObjects.erase(it);
                return;
            }
        }
    }

    void DespawnAll() override {
        for (auto& entry : spawnedObjects) {
            ReturnToPool(entry);
        }
        spawnedObjects.clear();
    }

    const std::vector<Engine::Ref<T>>& SpawnedObjects() const { return spawnedObjects; }

protected:
    std::vector<Engine::Ref<T>> spawnedObjects;

private:
    template <class U> U* Track(Engine::SceneObject& object) {
        spawnedObjects.emplace_back(detail::ViewAs<T>(object));
        return detail::ViewAs<U>(object);
    }
    void ReturnToPool(const Engine::Ref<T>& entry) {
        if (Engine::SceneObject* object = detail::ObjectOf(entry.Get())) {
            Engine::ObjectPool::Of(GetEngine()).Despawn(*object);
        }
    }
};

} // namespace BrindleGames::GamePlay::Pools
