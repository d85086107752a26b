#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"

#include <algorithm>

namespace Engine {

void AnimationSystem::Register(Animator& animator) {
    if (std::find(animators.begin(), animators.end(), &animator) == animators.end()) {
        animators.push_back(&animator);
    }
}

void AnimationSystem::Unregister(Animator& animator) { std::erase(animators, &animator); }

void AnimationSystem::OnAnimate(Engine& engine) {
    const Time& time = engine.GetTime();
    // Index loop: advancing never calls game code, but a copy-free walk keeps the frame allocation-free.
    for (size_t i = 0; i < animators.size(); ++i) {
        Animator* a = animators[i];
        a->Advance(a->useUnscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    }
}

} // namespace Engine
