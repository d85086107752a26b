// The object pool of template instances: spawning reuses an inactive instance of the same template
// when there is one and instantiates otherwise; despawning deactivates the instance and parks it.
// Components implementing IPoolListener anywhere in an instance hear about both.
//
//   auto& pool = ObjectPool::Of(engine);
//   SceneObject& bag = pool.Spawn(bagTemplate, &spawner.GetTransform(), false);
//   pool.Despawn(bag);
#pragma once

#include "engine/core/Engine.h"

#include <unordered_map>
#include <vector>

namespace Engine {

class IPoolListener {
public:
    virtual ~IPoolListener() = default;
    // After the instance is placed and active.
    virtual void OnSpawn() {}
    // Before the instance is deactivated and parked.
    virtual void OnDespawn() {}
};

class ObjectPool final : public EngineModule {
public:
    explicit ObjectPool(Engine& engine);
    ~ObjectPool() override;

    // The engine's pool, made on first use.
    static ObjectPool& Of(Engine& engine) { return engine.GetOrAddModule<ObjectPool>(); }

    // Under parent, the template's authored pose is taken as local, or as world when
    // worldPositionStays. Reused instances get the authored pose back first.
    SceneObject& Spawn(const Template& source, Transform* parent, bool worldPositionStays = false);
    // At a world position and rotation, as a root of the active scene.
    SceneObject& Spawn(const Template& source, const Vec3& position, const Quat& rotation);
    template <class T> T* Spawn(const Template& source, Transform* parent, bool worldPositionStays = false) {
        return Spawn(source, parent, worldPositionStays).GetComponent<T>();
    }

    // Returns an instance to the pool. An object the pool did not make is destroyed instead, with
    // a warning; despawning an instance that is already parked does nothing.
    void Despawn(SceneObject& instance);
    bool IsPooled(const SceneObject& instance) const;
    bool IsSpawned(const SceneObject& instance) const;

    // Makes instances ahead of time so that later spawns reuse them.
    void Prewarm(const Template& source, int count);
    int InactiveCount(const Template& source) const;
    // Parked instances, for tests and statistics.
    int TotalInstances() const { return static_cast<int>(instances.size()); }

private:
    struct Instance {
        const Template* source = nullptr;
        Ref<SceneObject> object;
        Vec3 localPosition{0.f};
        Quat localRotation = IdentityQuat;
        Vec3 localScale{1.f};
        std::vector<Ref<IPoolListener>> listeners; // gathered once, when the instance is made
        bool spawned = false;
    };

    Instance& Create(const Template& source);
    // A parked instance of the template, or a new one, inactive either way.
    Instance& Acquire(const Template& source);
    void Activate(Instance& record);
    SceneObject* TakeInactive(const Template& source, Instance*& record);
    void Park(Instance& record);
    void Notify(Instance& record, bool spawned);
    Transform& Container();

    Engine& engine;
    Ref<SceneObject> container;
    std::unordered_map<uint64_t, Instance> instances;
    std::unordered_map<const Template*, std::vector<uint64_t>> inactive;
    std::unordered_map<const Template*, int> createdOf;
};

} // namespace Engine
