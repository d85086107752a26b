// A short-lived pop-out (a word of praise, an emoji) that pops up at a point on screen, wobbles,
// then drifts and fades or shrinks away; configured through these properties before it is shown.
#pragma once

#include "engine/core/Math.h"
#include "game/ui/windows/IWindow.h"

namespace BrindleGames::Feedback {

class IFeedback : public virtual Windows::IWindow {
public:
    virtual float Duration() const = 0;
    virtual void SetDuration(float value) = 0;
    virtual float Scale() const = 0;
    virtual void SetScale(float value) = 0;
    virtual float RotationAngle() const = 0;
    virtual void SetRotationAngle(float value) = 0;
    virtual int RotationRepeat() const = 0;
    virtual void SetRotationRepeat(int value) = 0;
    virtual Engine::Vec3 AppearPosition() const = 0;
    virtual void SetAppearPosition(Engine::Vec3 value) = 0;
    virtual Engine::Vec2 DisappearAncOffset() const = 0;
    virtual void SetDisappearAncOffset(Engine::Vec2 value) = 0;
    virtual bool HasFadeOffDisappear() const = 0;
    virtual void SetHasFadeOffDisappear(bool value) = 0;
};

} // namespace BrindleGames::Feedback
