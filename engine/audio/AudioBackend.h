// The audio device behind the AudioSystem. The system does all the mixing arithmetic (volume,
// mixer gains, distance, pan, doppler), so a backend only plays flat voices with a gain, a pitch
// and a stereo pan, and says where each one is.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>

namespace Engine {

using VoiceId = uint32_t;

struct VoiceSettings {
    float gain = 1.f;
    float pitch = 1.f;  // playback rate, 0..3
    float pan = 0.f;    // -1 left .. 1 right
    float reverbZoneMix = 1.f;
    bool loop = false;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Starts a voice from the clip's beginning; false when the device cannot play it.
    virtual bool Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) = 0;
    // Forgets the voice (stopping it if it still plays).
    virtual void Stop(VoiceId id) = 0;
    virtual void SetPaused(VoiceId id, bool paused) = 0;
    virtual void Apply(VoiceId id, const VoiceSettings& settings) = 0;
    // True once a non-looping voice has played to its end, and for unknown voices.
    virtual bool IsFinished(VoiceId id) const = 0;
    // Seconds into the clip.
    virtual double Position(VoiceId id) const = 0;
    // Called once per frame with the real time that passed; devices with their own clock ignore it.
    virtual void Advance(double seconds) { (void)seconds; }
};

} // namespace Engine
