#include "game/gameplay/suspicion/DisguiseBag.h"

#include "engine/animation/BlendShapes.h"
#include "engine/core/Engine.h"

namespace BrindleGames::GamePlay::DesignElements::DisguiseBags {

void DisguiseBag::Awake() {
    defaultScale = GetTransform().LocalScale();
    skinnedMeshRenderer = GetSceneObject().GetComponentInChildren<Engine::BlendShapes>(true);
}

void DisguiseBag::Initialize() {
    isOpening = false;
    isClosing = false;
    openingTimePassed = 0.f;
    closingTimePassed = 0.f;
    SetBlendShapeWeight(0, 0.f);
    GetTransform().SetLocalScale(Engine::Vec3(0.f));
}

void DisguiseBag::DeInitialize() {
    isOpening = false;
    isClosing = false;
    openingTimePassed = 0.f;
    closingTimePassed = 0.f;
}

void DisguiseBag::Open(float duration) {
    openDuration = duration;
    openingTimePassed = 0.f;
    GetTransform().SetLocalScale(defaultScale);
    isOpening = true;
    isClosing = false;
}

void DisguiseBag::Close(float duration) {
    closeDuration = duration;
    closingTimePassed = 0.f;
    isOpening = false;
    isClosing = true;
}

void DisguiseBag::SetBlendShapeWeight(int index, float weight) {
    if (skinnedMeshRenderer && index < skinnedMeshRenderer->BlendShapeCount()) {
        skinnedMeshRenderer->SetBlendShapeWeight(index, weight);
    }
}

float DisguiseBag::GetBlendShapeWeight(int index) const {
    if (skinnedMeshRenderer && index < skinnedMeshRenderer->BlendShapeCount()) {
        return skinnedMeshRenderer->GetBlendShapeWeight(index);
    }
    return 0.f;
}

void DisguiseBag::Update() {
    const float dt = GetEngine().GetTime().deltaTime;
    // Both directions drive the weight up from 0 to 100; closing ends by hiding the bag.
    if (isOpening) {
        SetBlendShapeWeight(0, openDuration > 0.f ? openingTimePassed / openDuration * 100.f : 100.f);
        openingTimePassed += dt;
        if (openingTimePassed >= openDuration) {
            isOpening = false;
        }
    }
    if (isClosing) {
        SetBlendShapeWeight(0, closeDuration > 0.f ? closingTimePassed / closeDuration * 100.f : 100.f);
        closingTimePassed += dt;
        if (closingTimePassed >= closeDuration) {
            isClosing = false;
            GetTransform().SetLocalScale(Engine::Vec3(0.f));
        }
    }
}

} // namespace BrindleGames::GamePlay::DesignElements::DisguiseBags

namespace BrindleGames::GamePlay::Characters {

void CharacterDisguiseBagController::Awake() {
    disguiseBag = GetSceneObject().GetComponentInChildren<DesignElements::DisguiseBags::BaseDisguiseBag>(true);
}

void CharacterDisguiseBagController::InitializeDisguiseBag() {
    if (disguiseBag) {
        disguiseBag->Initialize();
    }
}

void CharacterDisguiseBagController::DeInitializeDisguiseBag() {
    if (disguiseBag) {
        disguiseBag->DeInitialize();
    }
}

void CharacterDisguiseBagController::Disguise() {
    if (disguiseBag) {
        disguiseBag->Open(openBagDuration);
    }
}

void CharacterDisguiseBagController::Undisguise() {
    if (disguiseBag) {
        disguiseBag->Close(closeBagDuration);
    }
}

} // namespace BrindleGames::GamePlay::Characters
