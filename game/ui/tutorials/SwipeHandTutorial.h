// The swipe hand: the hand slides right and left in a loop.
#pragma once

#include "game/ui/tutorials/BaseHandTutorial.h"

namespace BrindleGames::Tutorial {

class SwipeHandTutorial final : public BaseHandTutorial {
public:
    Engine::Vec2 rightTo{200.f, 0.f};
    Engine::Vec2 leftTo{-160.f, 0.f};

    void SetDefaults() override;
    void PlayTutorialAnimation(bool isFirst) override;

protected:
    void OnPreAppear() override { BaseHandTutorial::OnPreAppear(); }
};

} // namespace BrindleGames::Tutorial
