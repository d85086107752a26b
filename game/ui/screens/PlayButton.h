// The main menu's play button: starts the first level, once per enabling.
#pragma once

#include "engine/core/Component.h"

namespace BrindleGames::GamePlay::UI {

class PlayButton final : public Engine::Component {
public:
    bool canEnter = true;

    void _StartFirstLevel();

    // Binds the button on the same object, which templates cannot do.
    void Awake() override;
    void OnEnable() override { canEnter = true; }
};

} // namespace BrindleGames::GamePlay::UI
