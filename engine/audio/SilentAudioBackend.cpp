#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace Engine {

bool SilentAudioBackend::Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) {
    if (!clip) {
        return false;
    }
    voices[id] = Voice{clip, settings, 0.0, false, false};
    played.push_back({clip->name, clock, settings});
    return true;
}

void SilentAudioBackend::Stop(VoiceId id) { voices.erase(id); }

void SilentAudioBackend::SetPaused(VoiceId id, bool paused) {
    if (auto it = voices.find(id); it != voices.end()) {
        it->second.paused = paused;
    }
}

void SilentAudioBackend::Apply(VoiceId id, const VoiceSettings& settings) {
    if (auto it = voices.find(id); it != voices.end()) {
        it->second.settings = settings;
    }
}

bool SilentAudioBackend::IsFinished(VoiceId id) const {
    auto it = voices.find(id);
    return it == voices.end() || it->second.finished;
}

double SilentAudioBackend::Position(VoiceId id) const {
    auto it = voices.find(id);
    return it == voices.end() ? 0.0 : it->second.position;
}

void SilentAudioBackend::Advance(double seconds) {
    clock += seconds;
    for (auto& [id, v] : voices) {
        if (v.paused || v.finished) {
            continue;
        }
        const double length = v.clip->Length();
        v.position += seconds * std::clamp(static_cast<double>(v.settings.pitch), 0.0, 3.0);
        if (length <= 0.0) {
            v.finished = true;
            v.position = 0.0;
        } else if (v.position >= length) {
            if (v.settings.loop) {
                v.position = std::fmod(v.position, length);
            } else {
                v.position = length;
                v.finished = true;
            }
        }
    }
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId id) const {
    auto it = voices.find(id);
    return it == voices.end() ? nullptr : &it->second;
}

} // namespace Engine
