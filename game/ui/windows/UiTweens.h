// Tweens of the UI values the windows animate (alphas, anchored positions), built on the engine's
// generic tweens with the animated component as the target.
#pragma once

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace Engine {
class CanvasGroup;
class Graphic;
class RectTransform;
} // namespace Engine

namespace BrindleGames::Windows::UiTweens {

Engine::Tween Fade(Engine::CanvasGroup& group, float to, float duration);
Engine::Tween Fade(Engine::Graphic& graphic, float to, float duration);
Engine::Tween AnchorPos(Engine::RectTransform& rect, Engine::Vec2 to, float duration);
Engine::Tween Scale(Engine::RectTransform& rect, Engine::Vec3 to, float duration);

} // namespace BrindleGames::Windows::UiTweens
