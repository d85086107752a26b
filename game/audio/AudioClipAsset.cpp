/*
 * Turns the authored tone fields into a synthesis description and keeps the resulting clip, so
 * fields changed after the first request no longer affect it.
 */
#include "game/audio/AudioClipAsset.h"

namespace BrindleGames::AudioSystems {

Engine::SynthDescription SynthesizedClip::Description() const {
    Engine::SynthDescription d;
    d.name = Key();
    d.waveform = waveform;
    d.frequency = frequency;
    // With frequency 440, an endFrequency of 0 or below gives a steady 440 tone.
    d.endFrequency = endFrequency > 0.f ? endFrequency : frequency;
    d.duration = duration;
    d.volume = volume;
    d.envelope = envelope;
    d.sampleRate = sampleRate;
    d.seed = static_cast<uint32_t>(seed);
    return d;
}

std::shared_ptr<const Engine::AudioClip> SynthesizedClip::Clip() const {
    if (!_clip) {
        _clip = std::make_shared<const Engine::AudioClip>(Engine::SynthesizeClip(Description()));
    }
    return _clip;
}

} // namespace BrindleGames::AudioSystems
