// The figure-eight hand, drawn by its authored animation.
#pragma once

#include "game/ui/tutorials/BaseHandTutorial.h"

namespace Engine {
class Animator;
}

namespace BrindleGames::Tutorial {

class EightSlideHandTutorial final : public BaseHandTutorial {
public:
    void SetDefaults() override;
    void PlayTutorialAnimation(bool isFirst) override;

private:
    Engine::Animator* Animator();
    Engine::Ref<Engine::Animator> _animator;
};

} // namespace BrindleGames::Tutorial
