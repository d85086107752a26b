// A sound in memory: interleaved PCM frames (mono or stereo) at a sample rate. Shared, read-only
// content; sources hold it by shared pointer while they play it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {

struct AudioClip {
    std::string name;
    int channels = 1; // 1 or 2
    int sampleRate = 44100;
    std::vector<float> samples; // interleaved, each in [-1, 1]

    int FrameCount() const { return channels > 0 ? static_cast<int>(samples.size()) / channels : 0; }
    // Seconds at pitch 1.
    float Length() const {
        return sampleRate > 0 ? static_cast<float>(FrameCount()) / static_cast<float>(sampleRate) : 0.f;
    }

    // For recorded sounds stored as 16-bit PCM.
    static AudioClip FromInt16(std::string name, int channels, int sampleRate, std::span<const int16_t> pcm);
    // What OpenAL buffers take; values outside [-1, 1] saturate.
    std::vector<int16_t> ToInt16() const;
};

} // namespace Engine
