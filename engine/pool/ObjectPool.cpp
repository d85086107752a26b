/*
 * Reuses instances of templates instead of creating and destroying them. Each instance has a
 * record, keyed by its object id, holding its authored pose and its listeners; a second table
 * lists the ids parked for each template. Spawn takes a parked instance or creates one, places it
 * and only then activates it, and Despawn reverses this through Park. Templates are identified by
 * address, so a template must stay where it is while the pool holds instances of it.
 */
#include "engine/pool/ObjectPool.h"

#include "engine/core/Log.h"

namespace Engine {

ObjectPool::ObjectPool(Engine& e) : engine(e) {}

ObjectPool::~ObjectPool() = default;

Transform& ObjectPool::Container() {
    if (!container) {
        // An inactive persistent root: parked instances stay out of every query and survive scene changes.
        SceneObject& c = engine.CreateObject("[Pool]", engine.Scenes().PersistentScene());
        c.SetActive(false);
        container = &c;
    }
    return container->GetTransform();
}

ObjectPool::Instance& ObjectPool::Create(const Template& source) {
    SceneObject& object = engine.Instantiate(source, &Container(), false);
    Instance record;
    record.source = &source;
    record.object = &object;
    Transform& t = object.GetTransform();
    // The authored pose is recorded now, before gameplay can move the object, so that a reused
    // instance can be reset to it.
    record.localPosition = t.LocalPosition();
    record.localRotation = t.LocalRotation();
    record.localScale = t.LocalScale();
    // Passes true to include inactive children, needed here because the object sits under the
    // inactive container. The list is built once, so listeners added to the instance later are not
    // notified.
    for (IPoolListener* l : object.GetComponentsInChildren<IPoolListener>(true)) {
        record.listeners.emplace_back(l);
    }
    // Room to park every instance of the template, so that returning one never allocates.
    auto& parked = inactive[&source];
    // The third instance of a template, for example, reserves room for three ids.
    parked.reserve(static_cast<size_t>(++createdOf[&source]));
    return instances.emplace(object.InstanceId(), std::move(record)).first->second;
}

SceneObject* ObjectPool::TakeInactive(const Template& source, Instance*& record) {
    auto it = inactive.find(&source);
    if (it == inactive.end()) {
        return nullptr;
    }
    auto& ids = it->second;
    // Takes the most recently parked id first. Ids without a record or with a destroyed object are
    // dropped on the way, so the list cleans itself as it is used.
    while (!ids.empty()) {
        uint64_t id = ids.back();
        ids.pop_back();
        auto found = instances.find(id);
        if (found == instances.end()) {
            continue;
        }
        if (!found->second.object) {
            // Destroyed while parked (its scene closed or someone destroyed it): forget it.
            instances.erase(found);
            continue;
        }
        // record is set only when an object is returned; on null the caller's pointer is
        // unchanged.
        record = &found->second;
        return record->object.Get();
    }
    return nullptr;
}

ObjectPool::Instance& ObjectPool::Acquire(const Template& source) {
    Instance* record = nullptr;
    if (TakeInactive(source, record)) {
        return *record;
    }
    Instance& created = Create(source);
    // Brings a new instance to the same switched-off state as a parked one, so that moving it out
    // of the container does not activate it before Spawn has placed it.
    created.object->SetActive(false);
    return created;
}

void ObjectPool::Activate(Instance& record) {
    // Marked before activation, so code that runs as the object wakes already sees it as spawned.
    // OnSpawn follows once it is active.
    record.spawned = true;
    record.object->SetActive(true);
    Notify(record, true);
}

SceneObject& ObjectPool::Spawn(const Template& source, Transform* parent, bool worldPositionStays) {
    Instance* record = &Acquire(source);
    SceneObject* object = record->object.Get();
    Transform& t = object->GetTransform();
    // Authored pose first, read as world when it should stay in world space.
    t.SetLocalPosition(record->localPosition);
    t.SetLocalRotation(record->localRotation);
    t.SetLocalScale(record->localScale);
    if (parent) {
        // Take an authored position of (1, 0, 0) and an unrotated, unscaled parent at (10, 0, 0).
        // With worldPositionStays the instance ends at world (1, 0, 0), without it at (11, 0, 0).
        // The scale stays local either way.
        if (worldPositionStays) {
            Vec3 p = record->localPosition;
            Quat r = record->localRotation;
            t.SetParent(parent, false);
            t.SetPosition(p);
            t.SetRotation(r);
        } else {
            t.SetParent(parent, false);
        }
    } else {
        Scene* scene = engine.Scenes().ActiveScene();
        // The object has to leave the container even without a parent, or it would stay inactive
        // beneath it. With no active scene it goes to the persistent one.
        engine.PlaceUnder(*object, nullptr, scene ? scene : &engine.Scenes().PersistentScene(), false);
    }
    Activate(*record);
    return *object;
}

SceneObject& ObjectPool::Spawn(const Template& source, const Vec3& position, const Quat& rotation) {
    Instance* record = &Acquire(source);
    SceneObject* object = record->object.Get();
    Transform& t = object->GetTransform();
    Scene* scene = engine.Scenes().ActiveScene();
    engine.PlaceUnder(*object, nullptr, scene ? scene : &engine.Scenes().PersistentScene(), false);
    // Only the scale comes from the template here; position and rotation are the caller's, set in
    // world space after the object has left the container.
    t.SetLocalScale(record->localScale);
    t.SetPosition(position);
    t.SetRotation(rotation);
    Activate(*record);
    return *object;
}

void ObjectPool::Notify(Instance& record, bool spawned) {
    for (const Ref<IPoolListener>& ref : record.listeners) {
        // A listener destroyed since the instance was created resolves to null and is skipped.
        if (IPoolListener* l = ref.Get()) {
            if (spawned) {
                Guard("OnSpawn", [&] { l->OnSpawn(); });
            } else {
                Guard("OnDespawn", [&] { l->OnDespawn(); });
            }
        }
    }
}

void ObjectPool::Park(Instance& record) {
    SceneObject& object = *record.object;
    // OnDespawn runs while the object is still active and under its old parent, so listeners can
    // still use its place in the scene.
    Notify(record, false);
    record.spawned = false;
    object.SetActive(false);
    object.GetTransform().SetParent(&Container(), false);
    inactive[record.source].push_back(object.InstanceId());
}

void ObjectPool::Despawn(SceneObject& instance) {
    auto it = instances.find(instance.InstanceId());
    if (it == instances.end()) {
        Debug::LogWarning("Despawn: '" + instance.Name() + "' was not spawned from the pool; destroying it.");
        engine.Destroy(instance);
        return;
    }
    // Ignores a second Despawn. Parking twice would list the id twice and hand the same object to
    // two callers.
    if (!it->second.spawned) {
        return;
    }
    Park(it->second);
}

// True for parked and spawned instances alike; IsSpawned tells them apart.
bool ObjectPool::IsPooled(const SceneObject& instance) const { return instances.count(instance.InstanceId()) > 0; }

bool ObjectPool::IsSpawned(const SceneObject& instance) const {
    auto it = instances.find(instance.InstanceId());
    return it != instances.end() && it->second.spawned;
}

void ObjectPool::Prewarm(const Template& source, int count) {
    // count is the number that should be parked, not the number to add: with 3 parked and a count
    // of 5, two are created, and with a count of 3 or less none.
    for (int i = InactiveCount(source); i < count; ++i) {
        Instance& record = Create(source);
        record.object->SetActive(false);
        inactive[&source].push_back(record.object->InstanceId());
    }
}

int ObjectPool::InactiveCount(const Template& source) const {
    auto it = inactive.find(&source);
    if (it == inactive.end()) {
        return 0;
    }
    // Counts only ids whose object still exists, so it can be lower than the list's length. Dead
    // entries are left for TakeInactive to remove.
    int alive = 0;
    for (uint64_t id : it->second) {
        auto found = instances.find(id);
        if (found != instances.end() && found->second.object) {
            ++alive;
        }
    }
    return alive;
}

} // namespace Engine
