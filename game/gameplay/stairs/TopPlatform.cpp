/*
 * Places the top platform, gives it its material and sends an event when the guy or the shopper
 * enters its trigger. Nothing here turns the collider off, so a second entry is reported again.
 */
#include "game/gameplay/stairs/TopPlatform.h"

#include "game/characters/guy/Guy.h"
#include "game/characters/shopper/BaseCharacter.h"
#include "game/framework/events/DesignElementEvents.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace BrindleGames::GamePlay::DesignElements::LevelEnds {

void BaseTopPlatform::Awake() {
    collider = GetComponent<Engine::Collider>();
    meshRenderer = GetSceneObject().GetComponentInChildren<Engine::MeshRenderer>(true);
}

void TopPlatform::Initialize(std::shared_ptr<const TopPlatformInitializer> initializationData) {
    BaseTopPlatform::Initialize(std::move(initializationData));
    GetTransform().SetLocalPosition(InitializationData()->LocalPosition());
    // With no material given, the mesh keeps the one it already has.
    if (meshRenderer && InitializationData()->Material()) {
        meshRenderer->SetMaterial(InitializationData()->Material());
    }
}

void TopPlatform::OnTriggerEnter(Engine::Collider& other) {
    if (other.GetSceneObject().GetComponent<Characters::BaseGuy>()) {
        EventSystem::EventManager::Send(Events::GuyAtTopPlatformEvent::Create());
    }
    // A separate test, not an else: an object carrying both components would send both events, the
    // guy's first.
    if (other.GetSceneObject().GetComponent<Characters::BaseCharacter>()) {
        EventSystem::EventManager::Send(Events::CharacterAtTopPlatformEvent::Create());
    }
}

} // namespace BrindleGames::GamePlay::DesignElements::LevelEnds
