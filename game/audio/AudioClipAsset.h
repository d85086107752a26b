// Audio clips as content. Recorded clips do not exist yet, so every clip is a tone description that
// is synthesised once, on first use; the sound and music systems warm theirs at start-up.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSynth.h"
#include "engine/content/Asset.h"

#include <memory>

namespace BrindleGames::AudioSystems {

// What sounds and music pieces refer to; a base so that recorded clips can join later.
class AudioClipAsset : public Engine::Asset {
public:
    virtual std::shared_ptr<const Engine::AudioClip> Clip() const = 0;
};

// A clip made from the fields below, which follow the form of Engine::ParseSynthDescription.
class SynthesizedClip final : public AudioClipAsset {
public:
    Engine::SynthWaveform waveform = Engine::SynthWaveform::Sine;
    float frequency = 440.f;
    // 0 keeps the start frequency (no sweep).
    float endFrequency = 0.f;
    float duration = 0.2f;
    float volume = 0.5f;
    Engine::SynthEnvelope envelope;
    int sampleRate = 44100;
    int seed = 1;

    Engine::SynthDescription Description() const;
    std::shared_ptr<const Engine::AudioClip> Clip() const override;

private:
    // Content assets are shared read-only data; the synthesised samples are a cache of them.
    mutable std::shared_ptr<const Engine::AudioClip> _clip;
};

} // namespace BrindleGames::AudioSystems
