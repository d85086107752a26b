#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AudioClip AudioClip::FromInt16(std::string name, int channels, int sampleRate, std::span<const int16_t> pcm) {
    AudioClip clip;
    clip.name = std::move(name);
    clip.channels = channels;
    clip.sampleRate = sampleRate;
    clip.samples.reserve(pcm.size());
    for (int16_t s : pcm) {
        clip.samples.push_back(static_cast<float>(s) / 32768.f);
    }
    return clip;
}

std::vector<int16_t> AudioClip::ToInt16() const {
    std::vector<int16_t> out;
    out.reserve(samples.size());
    for (float s : samples) {
        float clamped = std::isnan(s) ? 0.f : std::clamp(s, -1.f, 1.f);
        out.push_back(static_cast<int16_t>(std::lround(clamped * 32767.f)));
    }
    return out;
}

} // namespace Engine
