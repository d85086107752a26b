// Short tones made from a content description, so the game has its sounds before recorded ones
// exist: one oscillator with a frequency sweep, shaped by an ADSR envelope.
#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Engine {

enum class SynthWaveform { Sine, Triangle, Square, Noise };

// Seconds for attack, decay and release; sustain is a level 0..1. When attack + decay + release
// is longer than the sound they are shortened in proportion.
struct SynthEnvelope {
    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.7f;
    float release = 0.05f;
};

// One note of a tune: the description's waveform and envelope at this pitch and length, its level
// a share of the description's volume (0 is a rest).
struct SynthNote {
    float frequency = 440.f;
    float endFrequency = 440.f;
    float duration = 0.25f;
    float volume = 1.f;
};

struct SynthDescription {
    std::string name;
    SynthWaveform waveform = SynthWaveform::Sine;
    float frequency = 440.f;    // Hz at the start
    float endFrequency = 440.f; // Hz at the end; the sweep is exponential (even in pitch)
    float duration = 0.2f;      // seconds
    float volume = 0.5f;        // peak level 0..1
    SynthEnvelope envelope;
    int sampleRate = 44100;
    uint32_t seed = 1; // noise only
    // When given, the clip is these notes one after another (up to MaxSynthNotes) in place of
    // the single sweep; each note's frequency, endFrequency and duration replace the top-level ones.
    std::vector<SynthNote> notes;
};

inline constexpr size_t MaxSynthNotes = 1024;

// The form (every key but "waveform" optional; "endFrequency" defaults to "frequency"):
//   { "waveform": "sine", "frequency": 660, "endFrequency": 990, "duration": 0.12, "volume": 0.6,
//     "envelope": { "attack": 0.005, "decay": 0.03, "sustain": 0.5, "release": 0.06 },
//     "sampleRate": 44100, "seed": 3 }
// A tune adds "notes": [ { "frequency": 523, "duration": 0.25 }, { "frequency": 659, "endFrequency": 600,
//     "duration": 0.5, "volume": 0.8 }, ... ]; "frequency" may then be left out at the top.
// On failure returns false with a message naming the key, and leaves `out` untouched.
bool ParseSynthDescription(const nlohmann::json& source, SynthDescription& out, std::string& error);

// A mono clip of round(duration x sampleRate) frames, every sample within [-volume, volume].
AudioClip SynthesizeClip(const SynthDescription& description);
// The same clip, made the first time its samples are needed (what content loading uses).
AudioClip SynthesizeClipLater(const SynthDescription& description);

} // namespace Engine
