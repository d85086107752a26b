// Plays its sound when the UI element it sits on is clicked.
#pragma once

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "game/audio/Sound.h"

namespace BrindleGames::AudioSystems::Sounds {

class UiSoundComponent final : public Engine::Component, public Engine::IPointerClickHandler {
public:
    const Sound* sound = nullptr; // editor-set

    void OnPointerClick(Engine::PointerEventData& data) override;
};

} // namespace BrindleGames::AudioSystems::Sounds
