// The in-play screen's restart button: reloads the level, once per enabling.
#pragma once

#include "engine/core/Component.h"

// Global namespace, as the game has always had it.
class RestartButton final : public Engine::Component {
public:
    bool canRestart = true;

    void _RestartLevel();

    // Binds the button on the same object, which templates cannot do.
    void Awake() override;
    void OnEnable() override { canRestart = true; }
    void OnDisable() override { canRestart = false; }
};
