// The platform above the last stair where the guy waits; it reports who arrives on it.
#pragma once

#include "game/levels/DesignElement.h"

#include "engine/core/Math.h"

#include <memory>

namespace Engine {
class Material;
class MeshRenderer;
}

namespace BrindleGames::GamePlay::DesignElements::LevelEnds {

// Carries the platform's place, local to its parent, and its material. The material is a plain
// pointer that is not owned here, and it may be null.
class TopPlatformInitializer final : public Base::IInitializer {
public:
    static std::shared_ptr<const TopPlatformInitializer> Create(Engine::Vec3 position, const Engine::Material* material) {
        auto i = std::make_shared<TopPlatformInitializer>();
        i->localPosition = position;
        i->material = material;
        return i;
    }
    Engine::Vec3 LocalPosition() const { return localPosition; }
    const Engine::Material* Material() const { return material; }

private:
    Engine::Vec3 localPosition{0.f};
    const Engine::Material* material = nullptr;
};

class BaseTopPlatform : public Base::BaseInteractableDesignElement<TopPlatformInitializer> {
public:
    // Must run before Initialize, which uses the renderer found here.
    void Awake() override;

protected:
    // Null when no child mesh is found; the material is then not applied.
    Engine::MeshRenderer* meshRenderer = nullptr;
};

// Works by its trigger alone. DeInitialize and Interact are empty because the platform keeps no
// running state to undo and has no one-time action, unlike a stair, which switches its collider
// off.
class TopPlatform final : public BaseTopPlatform {
public:
    void Initialize(std::shared_ptr<const TopPlatformInitializer> initializationData) override;
    void DeInitialize() override {}
    void Interact() override {}
    void OnTriggerEnter(Engine::Collider& other) override;
};

} // namespace BrindleGames::GamePlay::DesignElements::LevelEnds
