/*
 * Keeps the audio system's listener list in step with this component: enabling registers it,
 * creating the system if needed.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace Engine {

void AudioListener::OnEnable() { GetEngine().GetOrAddModule<AudioSystem>().AddListener(*this); }

void AudioListener::OnDisable() {
    if (auto* system = GetEngine().GetModule<AudioSystem>()) {
        system->RemoveListener(*this);
    }
}

} // namespace Engine
