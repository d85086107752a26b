// Advances every enabled Animator once per frame, in the engine's animation step. Animators
// register themselves when enabled; the engine makes this module on first use.
#pragma once

#include "engine/core/Engine.h"

#include <vector>

namespace Engine {

class Animator;

class AnimationSystem : public EngineModule {
public:
    AnimationSystem() = default;
    explicit AnimationSystem(Engine& engine) { (void)engine; }

    void Register(Animator& animator);
    void Unregister(Animator& animator);
    int AnimatorCount() const { return static_cast<int>(animators.size()); }

    void OnAnimate(Engine& engine) override;

private:
    // Enabled animators in the order they were enabled; an animator leaves it when disabled.
    std::vector<Animator*> animators;
};

} // namespace Engine
