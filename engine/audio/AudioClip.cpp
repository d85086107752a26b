/*
 * Converts clips between 16-bit PCM and float samples and runs a deferred render on first access.
 * RenderLater stores the function and frame count; Samples fulfils them once, and ToInt16 goes
 * through Samples, so it triggers the render as well.
 */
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
        // Dividing by 32768 maps -32768 to exactly -1, while 32767 lands just below 1.
        clip.samples.push_back(static_cast<float>(s) / 32768.f);
    }
    return clip;
}

void AudioClip::RenderLater(int frames, std::function<void(std::vector<float>&)> render) {
    samples.clear();
    pendingFrames = std::max(frames, 0);
    pendingRender = std::move(render);
}

const std::vector<float>& AudioClip::Samples() const {
    if (pendingRender) {
        // Dropped before it runs, so that a render that throws is not tried again on every use.
        auto render = std::move(pendingRender);
        // A moved-from std::function has no guaranteed state; IsRendered and FrameCount need it to
        // be empty.
        pendingRender = nullptr;
        // The render receives a zeroed buffer of frames times channels, so 1000 stereo frames give
        // 2000 values.
        samples.assign(static_cast<size_t>(pendingFrames) * static_cast<size_t>(std::max(channels, 1)), 0.f);
        render(samples);
    }
    return samples;
}

std::vector<int16_t> AudioClip::ToInt16() const {
    std::vector<int16_t> out;
    const std::vector<float>& all = Samples();
    out.reserve(all.size());
    for (float s : all) {
        float clamped = std::isnan(s) ? 0.f : std::clamp(s, -1.f, 1.f);
        // Scaling by 32767 keeps +1 within int16_t range. An original -32768 therefore comes back
        // as -32767.
        out.push_back(static_cast<int16_t>(std::lround(clamped * 32767.f)));
    }
    return out;
}

} // namespace Engine
