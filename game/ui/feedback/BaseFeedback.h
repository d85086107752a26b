// The base of the feedback pop-outs: the pop, wobble and fade (or shrink) sequence of its content,
// placed where it was asked to appear, and the reset it gets from the pool on every spawn.
#pragma once

#include "engine/pool/ObjectPool.h"
#include "game/ui/feedback/IFeedback.h"
#include "game/ui/windows/BaseWindow.h"

namespace Engine {
class RectTransform;
}

namespace BrindleGames::Feedback {

class BaseFeedback : public Windows::BaseWindow, public IFeedback, public Engine::IPoolListener {
public:
    // Editor-set.
    Engine::Ref<Engine::RectTransform> content;
    float duration = 0.25f;
    float scale = 1.f;
    float rotationAngle = 30.f;
    int rotationRepeat = 5;
    Engine::Vec3 appearPosition{0.f};
    Engine::Vec2 appearAncPosition{0.f};
    Engine::Vec2 disappearAncOffset{0.f, 50.f};
    bool hasFadeOffDisappear = true;

    float Duration() const override { return duration; }
    void SetDuration(float value) override { duration = value; }
    float Scale() const override { return scale; }
    void SetScale(float value) override { scale = value; }
    float RotationAngle() const override { return rotationAngle; }
    void SetRotationAngle(float value) override { rotationAngle = value; }
    int RotationRepeat() const override { return rotationRepeat; }
    void SetRotationRepeat(int value) override { rotationRepeat = value; }
    Engine::Vec3 AppearPosition() const override { return appearPosition; }
    void SetAppearPosition(Engine::Vec3 value) override { appearPosition = value; }
    Engine::Vec2 DisappearAncOffset() const override { return disappearAncOffset; }
    void SetDisappearAncOffset(Engine::Vec2 value) override { disappearAncOffset = value; }
    bool HasFadeOffDisappear() const override { return hasFadeOffDisappear; }
    void SetHasFadeOffDisappear(bool value) override { hasFadeOffDisappear = value; }

    void OnSpawn() override;
    void OnDespawn() override;
    virtual void SetDefaults();

protected:
    void Initialize() override;
    void OnPreAppear() override;
    Engine::Task AppearProgress() override;
    void OnAppearingComplete() override;

    // Kills the content's tweens where they stand.
    void KillContentTweens();
};

} // namespace BrindleGames::Feedback
