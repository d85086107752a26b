// Fluent set-up of a spawned pop-out before it is shown; each sets one property and hands the same
// feedback back (none stays none).
#pragma once

#include "game/ui/feedback/IFeedback.h"

namespace Engine {
class RectTransform;
}

namespace BrindleGames::Utilities::Extentions {

struct IFeedbackExtentions {
    using IFeedback = Feedback::IFeedback;

    static IFeedback* SetAppearPosition(IFeedback* feedback, Engine::RectTransform& appearRectTransform);
    // A point of the gameplay world, carried over to where the feedback's canvas shows it.
    static IFeedback* SetAppearPosition(IFeedback* feedback, Engine::Vec3 appearWorldPosition);
    static IFeedback* SetDisappearAncOffset(IFeedback* feedback, Engine::Vec2 offset);
    static IFeedback* SetScale(IFeedback* feedback, float scale);
    static IFeedback* SetDuration(IFeedback* feedback, float duration);
    static IFeedback* SetRotationAngle(IFeedback* feedback, float rotationAngle);
    static IFeedback* SetRotationRepeat(IFeedback* feedback, int loopTime);
    static IFeedback* SetFadeOffOnDisappear(IFeedback* feedback, bool hasFadeOffDisappear);
};

} // namespace BrindleGames::Utilities::Extentions
