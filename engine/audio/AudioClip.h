// A sound in memory: interleaved PCM frames (mono or stereo) at a sample rate. Shared, read-only
// content; sources hold it by shared pointer while they play it. A synthesised clip may leave its
// samples to be made the first time something needs them (Samples(), ToInt16()): its length is
// known at once, so a game that never plays a sound (the silent backend, a muted player) never
// pays for it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace Engine {

struct AudioClip {
    std::string name;
    int channels = 1; // 1 or 2
    int sampleRate = 44100;
    // Interleaved, each in [-1, 1]. Read through Samples() when the clip may be rendered lazily.
    mutable std::vector<float> samples;

    // Makes the samples on first use: render fills `frames` frames into the vector it is given.
    void RenderLater(int frames, std::function<void(std::vector<float>&)> render);
    bool IsRendered() const { return !pendingRender; }
    const std::vector<float>& Samples() const;

    int FrameCount() const {
        if (pendingRender) {
            return pendingFrames;
        }
        return channels > 0 ? static_cast<int>(samples.size()) / channels : 0;
    }
    // Seconds at pitch 1.
    float Length() const {
        return sampleRate > 0 ? static_cast<float>(FrameCount()) / static_cast<float>(sampleRate) : 0.f;
    }

    // For recorded sounds stored as 16-bit PCM.
    static AudioClip FromInt16(std::string name, int channels, int sampleRate, std::span<const int16_t> pcm);
    // What OpenAL buffers take; values outside [-1, 1] saturate.
    std::vector<int16_t> ToInt16() const;

private:
    mutable std::function<void(std::vector<float>&)> pendingRender;
    int pendingFrames = 0;
};

} // namespace Engine
