/*
 * Hands the assigned sound to the SoundSystem on a pointer click, or logs a warning when none is
 * assigned.
 */
#include "game/audio/UiSoundComponent.h"

#include "engine/core/Log.h"
#include "game/audio/SoundSystem.h"
#include "game/framework/Brindle.h"

namespace BrindleGames::AudioSystems::Sounds {

void UiSoundComponent::OnPointerClick(Engine::PointerEventData& data) {
    (void)data;
    if (!sound) {
        Engine::Debug::LogWarning("Sound has not been assigned to the " + Name());
        return;
    }
    if (SoundSystem* soundSystem = Brindle::GetSystem<SoundSystem>()) {
        // The blank name and None go unread, since a non-null sound skips the lookup.
        soundSystem->PlayUI(sound, {}, SoundType::None);
    }
}

} // namespace BrindleGames::AudioSystems::Sounds
