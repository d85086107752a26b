/*
 * Plays one pooled pop-out from spawn to return. Spawning resets the content, OnPreAppear places
 * it and stores the anchored start, AppearProgress animates from there, and OnAppearingComplete
 * gives the object back to the pool.
 */
#include "game/ui/feedback/BaseFeedback.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/windows/UiTweens.h"

namespace BrindleGames::Feedback {

void BaseFeedback::Initialize() {
    BaseWindow::Initialize();
    SetDefaults();
}

void BaseFeedback::SetDefaults() {
    // A reused copy may have faded to alpha 0, so that is undone; zero scale is where the pop
    // starts.
    if (Engine::CanvasGroup* group = CanvasGroup()) {
        group->alpha = 1.f;
    }
    if (Engine::RectTransform* rect = content.Get()) {
        rect->GetTransform().SetLocalScale(Engine::Vec3(0.f));
    }
}

void BaseFeedback::KillContentTweens() {
    if (Engine::RectTransform* rect = content.Get()) {
        Engine::TweenEngine& tweens = Engine::TweenEngine::Get();
        // The sequence is found by its id, the slide by the rect and the scale and turns by the
        // transform.
        tweens.KillId(Engine::TweenId(rect));
        tweens.KillTarget(rect);
        tweens.KillTarget(&rect->GetTransform());
    }
}

void BaseFeedback::OnSpawn() {
    // Tweens go first, or a running one could overwrite the defaults.
    KillContentTweens();
    SetDefaults();
}

void BaseFeedback::OnDespawn() {
    KillContentTweens();
    SetDefaults();
}

void BaseFeedback::OnPreAppear() {
    KillContentTweens();
    // Half the time the wobble starts the other way; the size of the angle is kept.
    if (GetEngine().GetRandom().Value() < 0.5f) {
        rotationAngle = -rotationAngle;
    }
    GetSceneObject().GetTransform().SetPosition(appearPosition);
    if (Engine::RectTransform* rect = RectTransform()) {
        // Read after the world position is set, so the depth can be flattened and the slide starts
        // from the right place.
        Engine::Vec3 anchored = rect->AnchoredPosition3D();
        anchored.z = 0.f;
        rect->SetAnchoredPosition3D(anchored);
        appearAncPosition = rect->AnchoredPosition();
    }
}

Engine::Task BaseFeedback::AppearProgress() {
    Engine::RectTransform* rect = content.Get();
    if (!rect) {
        // Without content, completion still waits one frame.
        co_await Engine::NextFrame();
        co_return;
    }
    Engine::TweenEngine& tweens = Engine::TweenEngine::Get();
    Engine::Transform& t = rect->GetTransform();
    Engine::Sequence sequence = tweens.CreateSequence().SetId(Engine::TweenId(rect));
    sequence.Append(tweens.LocalScale(t, scale, 0.25f).SetEase(Engine::Ease::OutBack));
    sequence.Join(tweens.LocalRotate(t, {0.f, 0.f, rotationAngle}, duration * 0.5f)
                      .SetDelay(0.1f)
                      .SetEase(Engine::Ease::InOutSine));
    sequence.Append(tweens.LocalRotate(t, {0.f, 0.f, -rotationAngle}, duration)
                        .SetLoops(rotationRepeat, Engine::LoopType::Yoyo)
                        .SetEase(Engine::Ease::InOutSine));
    if (hasFadeOffDisappear) {
        // Joined, so the slide and fade run alongside the wobble.
        sequence.Join(Windows::UiTweens::AnchorPos(*rect, appearAncPosition + disappearAncOffset, 0.5f)
                          .SetEase(Engine::Ease::OutSine));
        if (Engine::CanvasGroup* group = CanvasGroup()) {
            sequence.Join(Windows::UiTweens::Fade(*group, 0.f, 0.5f));
        }
    } else {
        // With the default values this branch takes 0.25 + 5 × 0.25 + 0.125 + 0.25 = 1.875
        // seconds.
        sequence.Append(tweens.LocalRotate(t, {0.f, 0.f, 0.f}, duration * 0.5f).SetEase(Engine::Ease::InOutSine));
        sequence.Append(tweens.LocalScale(t, 0.f, 0.25f).SetEase(Engine::Ease::InBack));
    }
    co_await sequence.Completion();
}

void BaseFeedback::OnAppearingComplete() {
    BaseWindow::OnAppearingComplete();
    // Comes last, because despawning resets this object for its next use.
    Engine::ObjectPool::Of(GetEngine()).Despawn(GetSceneObject());
}

} // namespace BrindleGames::Feedback
