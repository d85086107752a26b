/*
 * Draws the three hand animations that the base class starts once its window has faded in. The
 * swipe and tap hands build one tween sequence per cycle and start the next from its completion
 * callback, while the figure-eight hand triggers an Animator instead. The sequences carry the id
 * from GroupId, which is how the base class ends the loop after a press.
 */
#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/tutorials/EightSlideHandTutorial.h"
#include "game/ui/tutorials/SwipeHandTutorial.h"
#include "game/ui/tutorials/TapHandTutorial.h"
#include "game/ui/windows/UiTweens.h"

namespace BrindleGames::Tutorial {

namespace UiTweens = Windows::UiTweens;

namespace {
constexpr float HandFadeInSeconds = 0.15f;
constexpr float FadeOutSeconds = 0.25f;
} // namespace

void SwipeHandTutorial::SetDefaults() {
    BaseHandTutorial::SetDefaults();
    if (handRectTransform) {
        handRectTransform->SetAnchoredPosition(Engine::Vec2(0.f));
    }
}

// Loops right and left without a pause until the group is killed.
void SwipeHandTutorial::PlayTutorialAnimation(bool isFirst) {
    Engine::RectTransform* hand = handRectTransform.Get();
    if (!hand) {
        return;
    }
    // Must come before the new sequence takes the same id, or it would be killed as well.
    KillGroup();
    Engine::Sequence sequence = Engine::TweenEngine::Get().CreateSequence().SetId(GroupId());
    // The first pass starts from the centre and gets half the time for its shorter way: by default
    // 200 units in 0.5 s, against 360 units in 1 s from leftTo to rightTo on later passes.
    if (isFirst) {
        hand->SetAnchoredPosition(Engine::Vec2(0.f));
        if (handImage) {
            sequence.Append(UiTweens::Fade(*handImage, 1.f, HandFadeInSeconds));
        }
        // Joined, not appended, so the hand already moves while it fades in.
        sequence.Join(UiTweens::AnchorPos(*hand, rightTo, duration * 0.5f).SetEase(ease));
    } else {
        sequence.Append(UiTweens::AnchorPos(*hand, rightTo, duration).SetEase(ease));
    }
    sequence.Append(UiTweens::AnchorPos(*hand, leftTo, duration).SetEase(ease));
    // The callback runs long after this call, so it checks that the tutorial still exists before
    // it starts another pass.
    Engine::Ref<SwipeHandTutorial> self(this);
    sequence.OnComplete([self] {
        if (SwipeHandTutorial* tutorial = self.Get()) {
            tutorial->PlayTutorialAnimation(false);
        }
    });
}

void TapHandTutorial::SetDefaults() {
    BaseHandTutorial::SetDefaults();
    if (tapRectTransform) {
        tapRectTransform->GetTransform().SetLocalScale(Engine::Vec3(0.f));
    }
}

// One cycle: 0.15 + duration + duration + 0.25 s, with a pause of delayBetweenLoops before repeats.
void TapHandTutorial::PlayTutorialAnimation(bool isFirst) {
    Engine::RectTransform* hand = handRectTransform.Get();
    Engine::RectTransform* ring = tapRectTransform.Get();
    // No loop starts if one of these is unset. Only tapImage may be missing; the ring then just
    // does not fade.
    if (!hand || !ring || !handImage) {
        return;
    }
    KillGroup();
    // The previous cycle left the ring at full size.
    ring->GetTransform().SetLocalScale(Engine::Vec3(0.f));
    Engine::Sequence sequence = Engine::TweenEngine::Get().CreateSequence().SetId(GroupId());
    if (!isFirst) {
        if (Engine::RectTransform* own = RectTransform()) {
            // The pause is itself a tween: it lasts delayBetweenLoops and brings the window's own
            // rect to position zero. The other branch waits equally long.
            sequence.Append(UiTweens::AnchorPos(*own, Engine::Vec2(0.f), delayBetweenLoops));
        } else {
            sequence.AppendInterval(delayBetweenLoops);
        }
    }
    sequence.Append(UiTweens::Fade(*handImage, 1.f, HandFadeInSeconds));
    Engine::Ref<Engine::Image> ringImage = tapImage;
    // The ring's fade starts from the callback, outside the sequence, so it adds no time to the
    // cycle.
    sequence.Append(UiTweens::Scale(*hand, Engine::Vec3(0.8f), duration).SetEase(ease).OnComplete([ringImage] {
        if (ringImage) {
            UiTweens::Fade(*ringImage, 1.f, HandFadeInSeconds);
        }
    }));
    sequence.Append(UiTweens::Scale(*hand, Engine::Vec3(1.f), duration).SetEase(ease));
    // The ring grows in 0.8 of the hand's lift. With a duration of 1 its fade-out starts 0.2 s
    // before the hand is back at full size and ends 0.05 s after.
    sequence.Join(UiTweens::Scale(*ring, Engine::Vec3(1.f), duration * 0.8f).SetEase(ease).OnComplete([ringImage] {
        if (ringImage) {
            UiTweens::Fade(*ringImage, 0.f, FadeOutSeconds);
        }
    }));
    sequence.Append(UiTweens::Fade(*handImage, 0.f, FadeOutSeconds));
    Engine::Ref<TapHandTutorial> self(this);
    sequence.OnComplete([self] {
        if (TapHandTutorial* tutorial = self.Get()) {
            tutorial->PlayTutorialAnimation(false);
        }
    });
}

Engine::Animator* EightSlideHandTutorial::Animator() {
    // SetDefaults can already ask for the animator during Initialize, so it is found on demand and
    // then kept.
    if (!_animator) {
        _animator = GetSceneObject().GetComponentInChildren<Engine::Animator>(true);
    }
    return _animator.Get();
}

void EightSlideHandTutorial::SetDefaults() {
    BaseHandTutorial::SetDefaults();
    if (Engine::Animator* animator = Animator()) {
        animator->WriteDefaultValues();
    }
}

void EightSlideHandTutorial::PlayTutorialAnimation(bool) {
    KillGroup();
    if (handImage) {
        handImage->SetAlpha(1.f);
    }
    if (Engine::Animator* animator = Animator()) {
        animator->SetTrigger("Hand");
        // The inverse of duration: at 2 the animation plays at half speed. Duration must be above
        // zero.
        animator->speed = 1.f / duration;
    }
}

} // namespace BrindleGames::Tutorial
