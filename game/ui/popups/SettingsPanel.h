// Sits behind the settings button and opens the settings pop-up when it is tapped.
#pragma once

#include "engine/core/Component.h"

namespace BrindleGames::Settings {

class SettingsPanel final : public Engine::Component {
public:
    void _OpenSettingsPopUp();

    // Binds the button on the same object, which templates cannot do.
    void Awake() override;
};

} // namespace BrindleGames::Settings
