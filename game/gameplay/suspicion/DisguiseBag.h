// The bag the shopper hides behind (and the bag a step girl receives): invisible until opened, it
// unfolds by its blend shape (weight up to 100), folds back from wherever it is (down to 0) and
// vanishes by its scale at the end of closing.
#pragma once

#include "engine/core/Math.h"
#include "game/characters/shopper/CharacterExtensionPoints.h"

namespace Engine {
class BlendShapes;
}

namespace BrindleGames::GamePlay::DesignElements::DisguiseBags {

class BaseDisguiseBag : public Engine::Component {
public:
    virtual void Initialize() = 0;
    virtual void DeInitialize() = 0;
    virtual void Close(float duration) = 0;
    virtual void Open(float duration) = 0;
    virtual void SetBlendShapeWeight(int index, float weight) = 0;
    virtual float GetBlendShapeWeight(int index) const = 0;

    Engine::BlendShapes* SkinnedMeshRenderer() const { return skinnedMeshRenderer; }

protected:
    Engine::BlendShapes* skinnedMeshRenderer = nullptr;
};

class DisguiseBag final : public BaseDisguiseBag {
public:
    void Awake() override;
    void Update() override;

    void Initialize() override;
    void DeInitialize() override;
    void Close(float duration) override;
    void Open(float duration) override;
    // Without a mesh the weights are dropped and read as 0.
    void SetBlendShapeWeight(int index, float weight) override;
    float GetBlendShapeWeight(int index) const override;

    bool IsOpening() const { return isOpening; }
    bool IsClosing() const { return isClosing; }

private:
    Engine::Vec3 defaultScale{1.f};
    float openDuration = 0.f;
    float closeDuration = 0.f;
    float openingTimePassed = 0.f;
    float closingTimePassed = 0.f;
    float openFrom = 0.f;  // the weight when opening began
    float closeFrom = 0.f; // the weight when closing began
    bool isOpening = false;
    bool isClosing = false;
};

} // namespace BrindleGames::GamePlay::DesignElements::DisguiseBags

namespace BrindleGames::GamePlay::Characters {

// The shopper's hold on her disguise bag.
class CharacterDisguiseBagController final : public BaseCharacterDisguiseBagController {
public:
    float openBagDuration = 0.2f;  // editor-set
    float closeBagDuration = 0.2f; // editor-set

    void Awake() override;
    void InitializeDisguiseBag() override;
    void DeInitializeDisguiseBag() override;
    void Disguise();
    void Undisguise();

    DesignElements::DisguiseBags::BaseDisguiseBag* DisguiseBag() const { return disguiseBag; }

private:
    DesignElements::DisguiseBags::BaseDisguiseBag* disguiseBag = nullptr;
};

} // namespace BrindleGames::GamePlay::Characters
