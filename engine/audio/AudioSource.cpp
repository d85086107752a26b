/*
 * Turns calls on a component into requests for voices in the AudioSystem, keeping just the clip's
 * voice id and a paused flag. Calls that start sound go through SystemForPlaying, which refuses a
 * disabled source and creates the system on demand. The others use System and settle for doing
 * nothing, or for a default result, when there is none. One-shot ids are not stored; the system
 * finds those voices by their source.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace Engine {

AudioSystem* AudioSource::System() const { return GetEngine().GetModule<AudioSystem>(); }

AudioSystem* AudioSource::SystemForPlaying(const char* operation) {
    if (!IsActiveAndEnabled()) {
        Debug::LogWarning(std::string(operation) + ": cannot play a disabled audio source on " + Name());
        return nullptr;
    }
    return &GetEngine().GetOrAddModule<AudioSystem>();
}

void AudioSource::Play() {
    AudioSystem* system = SystemForPlaying("Play");
    if (!system) {
        return;
    }
    // Only the clip's voice is stopped, so one-shots sound on through a restart.
    system->StopVoice(clipVoice);
    clipVoice = 0;
    if (paused) {
        // Play starts afresh, and one-shots held by the pause come back with it.
        system->PauseVoices(*this, false);
        paused = false;
    }
    if (clip) {
        clipVoice = system->StartVoice(*this, clip, false, 1.f);
    }
}

void AudioSource::Pause() {
    if (AudioSystem* system = System(); system && !paused) {
        // The flag is set even with nothing playing, and then holds one-shots started later.
        paused = true;
        system->PauseVoices(*this, true);
    }
}

void AudioSource::UnPause() {
    if (AudioSystem* system = System(); system && paused) {
        paused = false;
        system->PauseVoices(*this, false);
    }
}

void AudioSource::Stop() {
    paused = false;
    if (AudioSystem* system = System()) {
        system->StopVoices(*this, false);
    }
    clipVoice = 0;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale) {
    if (!oneShot) {
        Debug::LogWarning("PlayOneShot was called with no clip on " + Name());
        return;
    }
    if (AudioSystem* system = SystemForPlaying("PlayOneShot")) {
        VoiceId id = system->StartVoice(*this, std::move(oneShot), true, volumeScale);
        // StartVoice is not told of the pause, so it is applied again to the source's voices. An
        // id of 0 means no voice was started.
        if (id && paused) {
            system->PauseVoices(*this, true);
        }
    }
}

bool AudioSource::IsPlaying() const {
    const AudioSystem* system = System();
    return !paused && system && system->IsVoicePlaying(clipVoice);
}

float AudioSource::Time() const {
    const AudioSystem* system = System();
    return system ? static_cast<float>(system->VoicePosition(clipVoice)) : 0.f;
}

int AudioSource::PlayingOneShotCount() const {
    const AudioSystem* system = System();
    return system ? system->OneShotCount(*this) : 0;
}

void AudioSource::OnEnable() {
    // Makes the next audio update measure zero velocity rather than a jump from a position held
    // before the source was disabled.
    hasLastPosition = false;
    if (playOnAwake && clip) {
        Play();
    }
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

} // namespace Engine
