// The spawners a platform drives: each places the elements of one kind from that platform's record
// along its path, keeps the list of what it placed, and tears that list down again.
#pragma once

#include "game/levels/DesignElement.h"
#include "game/levels/LevelRecords.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/pool/ObjectPool.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace BrindleGames::GamePlay::DesignElements::Platforms {
class ModelParentTransformController;
}

namespace BrindleGames::GamePlay::DesignElements::Base {

class IDesignElementSpawner {
public:
    virtual ~IDesignElementSpawner() = default;
    virtual void Initialize(const LevelCreation::Serializables::PlatformData& platformData,
                            Platforms::ModelParentTransformController& modelParentTransformController) = 0;
    virtual void DeInitialize() = 0;
};

// The component form every design-element spawner takes, so that platforms can find them in the scene.
class DesignElementSpawnerController : public Engine::Component, public IDesignElementSpawner {};

// A spawner of elements of class T from one template through the object pool.
template <class T> class BaseDesignElementSpawner : public DesignElementSpawnerController {
public:
    const Engine::Template* elementTemplate = nullptr;

    const std::vector<T*>& SpawnedElements() const { return spawnedElements; }

    // Each element is de-initialised and pooled at once, first to last; a second call finds nothing.
    void DeInitialize() override {
        std::vector<T*> elements;
        elements.swap(spawnedElements);
        for (T* element : elements) {
            element->DeInitialize();
            Engine::ObjectPool::Of(GetEngine()).Despawn(element->GetSceneObject());
        }
    }

protected:
    // Takes an instance under this spawner with its authored local placement; the element moves
    // itself in Initialize.
    T& TakeElement() {
        if (!elementTemplate) {
            throw std::runtime_error("spawner '" + Name() + "' has no element template");
        }
        Engine::SceneObject& instance = Engine::ObjectPool::Of(GetEngine()).Spawn(*elementTemplate, &GetTransform(), false);
        T* element = instance.GetComponent<T>();
        if (!element) {
            Engine::ObjectPool::Of(GetEngine()).Despawn(instance);
            throw std::runtime_error("template of spawner '" + Name() + "' carries no element of the expected kind");
        }
        return *element;
    }

    // Takes an element out of play early (a collected bag): de-initialised, pooled and forgotten.
    void DespawnElement(T& element) {
        for (size_t i = 0; i < spawnedElements.size(); ++i) {
            if (spawnedElements[i] == &element) {
                spawnedElements.erase(spawnedElements.begin() + static_cast<std::ptrdiff_t>(i));
                element.DeInitialize();
                Engine::ObjectPool::Of(GetEngine()).Despawn(element.GetSceneObject());
                return;
            }
        }
    }

    std::vector<T*> spawnedElements;
};

} // namespace BrindleGames::GamePlay::DesignElements::Base
