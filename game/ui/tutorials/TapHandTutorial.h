// The tap hand: the hand presses down while a ring spreads under it, then lifts and fades.
#pragma once

#include "game/ui/tutorials/BaseHandTutorial.h"

namespace BrindleGames::Tutorial {

class TapHandTutorial final : public BaseHandTutorial {
public:
    // Editor-set: the tap ring.
    Engine::Ref<Engine::RectTransform> tapRectTransform;
    Engine::Ref<Engine::Image> tapImage;

    void SetDefaults() override;
    void PlayTutorialAnimation(bool isFirst) override;
};

} // namespace BrindleGames::Tutorial
