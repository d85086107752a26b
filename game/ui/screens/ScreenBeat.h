// A short beat before an end-of-level screen: the part of the screen it sits on stays invisible
// and untouchable for a moment after the screen is shown (the player sees what happened), then
// fades in.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace BrindleGames::Windows::MainUISystem {

class ScreenBeat final : public Engine::Component {
public:
    // Editor-set, in seconds of real time (a slowed or paused game does not stretch them).
    float beatSeconds = 0.8f;
    float fadeSeconds = 0.25f;

    void OnEnable() override;

private:
    Engine::Task Reveal();
};

} // namespace BrindleGames::Windows::MainUISystem
