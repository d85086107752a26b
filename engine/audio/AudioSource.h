// A scene object's voice: plays one clip (play, pause, unpause, stop) and any number of one-shots
// layered over it, with 2D and 3D settings. Settings changed while playing take effect at the
// next audio update; the AudioSystem does the mixing.
//
// A one-shot never stops or restarts the clip, and several one-shots overlap. Stop ends the clip
// and every one-shot; Pause and UnPause hold and resume both. IsPlaying is about the clip only.
// Disabling the source stops it; enabling it plays the clip when playOnAwake is set.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioRolloff.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>

namespace Engine {

class AudioSystem;

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<AudioMixerGroup> outputAudioMixerGroup;
    float volume = 1.f; // 0..1
    float pitch = 1.f;  // 0..3; backwards playback is not supported
    bool loop = false;
    // Muted sources keep playing (their position moves on), silently.
    bool mute = false;
    bool playOnAwake = true;
    // 0 is 2D (no distance or direction), 1 fully 3D.
    float spatialBlend = 0.f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    float minDistance = 1.f;
    float maxDistance = 500.f;
    RolloffCurve customRolloffCurve;
    // Scales the pitch shift from relative motion; 0 turns doppler off.
    float dopplerLevel = 1.f;
    // Degrees 0..360 over which a 3D sound is spread: 0 pans fully by direction, 180 not at all,
    // 360 mirrors the direction.
    float spread = 0.f;
    // 0 is the most important, 256 the least; when voices run out the least important go first.
    int priority = 128;
    float panStereo = 0.f; // -1 left .. 1 right, for the 2D part
    // Handed to the device; the engine has no reverb zones yet.
    float reverbZoneMix = 1.f;

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    void PlayOneShot(std::shared_ptr<const AudioClip> oneShot, float volumeScale = 1.f);

    bool IsPlaying() const;
    bool IsPaused() const { return paused; }
    // Seconds into the clip, 0 when it is not playing.
    float Time() const;
    int PlayingOneShotCount() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    AudioSystem* System() const;
    AudioSystem* SystemForPlaying(const char* operation);

    VoiceId clipVoice = 0;
    bool paused = false;
    // Where the source was at the last audio update, for doppler.
    Vec3 lastPosition{0.f};
    Vec3 velocity{0.f};
    bool hasLastPosition = false;
};

} // namespace Engine
