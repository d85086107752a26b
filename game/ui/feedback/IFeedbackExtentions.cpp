/*
 * Passes set-up values on to a feedback, letting a failed creation travel through a whole chain of
 * calls without a check at each step. Most setters store the value as given. The world-point
 * SetAppearPosition is the exception: it reads the feedback's canvas to choose between screen and
 * UI world coordinates, so the feedback must already sit under its canvas when this is called.
 */
#include "game/ui/feedback/IFeedbackExtentions.h"

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/cameras/CameraSystem.h"
#include "game/framework/Brindle.h"

namespace BrindleGames::Utilities::Extentions {

using Feedback::IFeedback;

// Stores the rect's world position without any camera conversion, unlike the overload that takes a
// gameplay point.
IFeedback* IFeedbackExtentions::SetAppearPosition(IFeedback* feedback, Engine::RectTransform& appearRectTransform) {
    if (feedback) {
        feedback->SetAppearPosition(appearRectTransform.GetTransform().Position());
    }
    return feedback;
}

IFeedback* IFeedbackExtentions::SetAppearPosition(IFeedback* feedback, Engine::Vec3 appearWorldPosition) {
    if (!feedback) {
        return feedback;
    }
    auto* cameras = Brindle::GetSystem<Cameras::CameraSystem>();
    // With no camera system there is nothing to convert with, so the raw world point is used.
    if (!cameras) {
        feedback->SetAppearPosition(appearWorldPosition);
        return feedback;
    }
    // An overlay canvas's world is the screen itself, where the UI camera has no say.
    Engine::Canvas* canvas = feedback->Canvas();
    // A feedback that reports no canvas may still sit under one. IFeedback is not itself a
    // component, hence the cast before searching the parents.
    if (!canvas) {
        if (auto* component = dynamic_cast<Engine::Component*>(feedback)) {
            canvas = component->GetSceneObject().GetComponentInParent<Engine::Canvas>();
        }
    }
    Engine::Camera* main = cameras->MainCamera();
    // The root canvas is asked because the feedback's own canvas may be nested in it. In the
    // overlay case only x and y are kept: a screen point of (540, 960, 12) is stored as (540, 960,
    // 0). A missing canvas or main camera takes the other branch.
    if (canvas && main && canvas->RootCanvas().IsOverlay()) {
        Engine::Vec3 screen = main->WorldToScreenPoint(appearWorldPosition);
        feedback->SetAppearPosition({screen.x, screen.y, 0.f});
    } else {
        feedback->SetAppearPosition(cameras->FromMainWorldPointToUIWorldPoint(appearWorldPosition));
    }
    return feedback;
}

IFeedback* IFeedbackExtentions::SetDisappearAncOffset(IFeedback* feedback, Engine::Vec2 offset) {
    if (feedback) {
        feedback->SetDisappearAncOffset(offset);
    }
    return feedback;
}

IFeedback* IFeedbackExtentions::SetScale(IFeedback* feedback, float scale) {
    if (feedback) {
        feedback->SetScale(scale);
    }
    return feedback;
}

IFeedback* IFeedbackExtentions::SetDuration(IFeedback* feedback, float duration) {
    if (feedback) {
        feedback->SetDuration(duration);
    }
    return feedback;
}

IFeedback* IFeedbackExtentions::SetRotationAngle(IFeedback* feedback, float rotationAngle) {
    if (feedback) {
        feedback->SetRotationAngle(rotationAngle);
    }
    return feedback;
}

IFeedback* IFeedbackExtentions::SetRotationRepeat(IFeedback* feedback, int loopTime) {
    if (feedback) {
        feedback->SetRotationRepeat(loopTime);
    }
    return feedback;
}

IFeedback* IFeedbackExtentions::SetFadeOffOnDisappear(IFeedback* feedback, bool hasFadeOffDisappear) {
    if (feedback) {
        feedback->SetHasFadeOffDisappear(hasFadeOffDisappear);
    }
    return feedback;
}

} // namespace BrindleGames::Utilities::Extentions
