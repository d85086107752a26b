#include "game/gameplay/suspicion/DisguiseBag.h"

#include "engine/animation/BlendShapes.h"
#include "engine/core/Engine.h"

#include <algorithm>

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

// Stops a running animation where it is; the weight and scale are left as they stand.
void DisguiseBag::DeInitialize() {
    isOpening = false;
    isClosing = false;
    openingTimePassed = 0.f;
    closingTimePassed = 0.f;
}

// The duration covers whatever way is left: a bag found at weight 50 takes the full time for the
// remaining 50.
void DisguiseBag::Open(float duration) {
    openDuration = duration;
    openingTimePassed = 0.f;
    openFrom = GetBlendShapeWeight(0);
    // The scale returns at once, since a closed bag stands at zero and its unfolding could not be
    // seen.
    GetTransform().SetLocalScale(defaultScale);
    isOpening = true;
    isClosing = false;
}

void DisguiseBag::Close(float duration) {
    closeDuration = duration;
    closingTimePassed = 0.f;
    closeFrom = GetBlendShapeWeight(0);
    isOpening = false;
    // Closed at once: a bag put away and deactivated in the same breath has no frame left to fold
    // in, and the next Open starts from the weight it finds.
    if (duration <= 0.f) {
        isClosing = false;
        SetBlendShapeWeight(0, 0.f);
        GetTransform().SetLocalScale(Engine::Vec3(0.f));
        return;
    }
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
    // Each direction runs from the weight it found, so a bag let go of half open folds back from
    // there instead of snapping flat, and the last frame reaches the end weight exactly.
    if (isOpening) {
        openingTimePassed += dt;
        // A duration of 0 gives t = 1 and avoids the division, so the bag is open on the next
        // Update. The clamp handles a long frame: 0.25 passed out of 0.2 counts as 1, not 1.25.
        const float t = openDuration > 0.f ? std::min(openingTimePassed / openDuration, 1.f) : 1.f;
        // From a weight of 40, half the duration gives 40 + 60 * 0.5 = 70.
        SetBlendShapeWeight(0, openFrom + (100.f - openFrom) * t);
        if (t >= 1.f) {
            isOpening = false;
        }
    }
    if (isClosing) {
        closingTimePassed += dt;
        const float t = closeDuration > 0.f ? std::min(closingTimePassed / closeDuration, 1.f) : 1.f;
        // From a weight of 80, a quarter of the duration gives 80 * 0.75 = 60.
        SetBlendShapeWeight(0, closeFrom * (1.f - t));
        if (t >= 1.f) {
            isClosing = false;
            // The scale drops only after the folding is done; doing it in Close would hide the
            // whole movement.
            GetTransform().SetLocalScale(Engine::Vec3(0.f));
        }
    }
}

} // namespace BrindleGames::GamePlay::DesignElements::DisguiseBags

namespace BrindleGames::GamePlay::Characters {

// The bag is looked up once. If there is none, the calls below do nothing.
void CharacterDisguiseBagController::Awake() {
    disguiseBag =
        GetSceneObject().GetComponentInChildren<DesignElements::DisguiseBags::BaseDisguiseBag>(true);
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
