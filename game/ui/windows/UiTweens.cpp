/*
 * Builds tweens for single UI values, mostly from a getter and a setter handed to the tween
 * engine. Callers give only the end value and the duration. The tween is returned so that the
 * caller can set an ease or await its completion, as LoadingWindow does.
 */
#include "game/ui/windows/UiTweens.h"

#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace BrindleGames::Windows::UiTweens {

// The lambdas hold the group by reference, so they must not run after it is destroyed.
Engine::Tween Fade(Engine::CanvasGroup& group, float to, float duration) {
    return Engine::TweenEngine::Get().TweenFloat(
        Engine::TweenTarget(group), [&group] { return group.alpha; }, [&group](float a) { group.alpha = a; }, to,
        duration);
}

Engine::Tween Fade(Engine::Graphic& graphic, float to, float duration) {
    return Engine::TweenEngine::Get().TweenFloat(
        Engine::TweenTarget(graphic), [&graphic] { return graphic.Alpha(); },
        [&graphic](float a) { graphic.SetAlpha(a); }, to, duration);
}

Engine::Tween AnchorPos(Engine::RectTransform& rect, Engine::Vec2 to, float duration) {
    return Engine::TweenEngine::Get().TweenVec2(
        Engine::TweenTarget(rect), [&rect] { return rect.AnchoredPosition(); },
        [&rect](Engine::Vec2 p) { rect.SetAnchoredPosition(p); }, to, duration);
}

Engine::Tween Scale(Engine::RectTransform& rect, Engine::Vec3 to, float duration) {
    return Engine::TweenEngine::Get().LocalScale(rect.GetTransform(), to, duration);
}

} // namespace BrindleGames::Windows::UiTweens
