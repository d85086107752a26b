/*
 * Simulates playback without a device: voices move only when Advance is called, by the given time
 * scaled by pitch, and finish at the clip's end unless they loop. Each successful start also goes
 * into a bounded log and into running counts that outlast it. Voices sit in a small vector
 * searched linearly by id.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace Engine {

bool SilentAudioBackend::Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip,
                               const VoiceSettings& settings) {
    if (!clip) {
        return false;
    }
    if (records.capacity() < RecordCapacity) {
        records.reserve(RecordCapacity);
        voices.reserve(VoiceCapacity);
    }
    // Starting an id that is still held rewinds it in place, so an id never has two entries.
    if (Voice* v = FindVoice(id)) {
        *v = Voice{clip, settings, 0.0, false, false};
    } else {
        voices.emplace_back(id, Voice{clip, settings, 0.0, false, false});
    }
    Record record{clip, clip->name, clock, settings};
    if (records.size() < RecordCapacity) {
        records.push_back(std::move(record));
    } else {
        // With 4096 records held, the next start overwrites slot 0 and moves next to 1, which
        // PlayLog then reads as the oldest.
        records[next] = std::move(record);
        next = (next + 1) % RecordCapacity;
    }
    ++playCount;
    if (auto it = playsByClip.find(std::string_view(clip->name)); it != playsByClip.end()) {
        ++it->second;
    } else {
        playsByClip.emplace(clip->name, 1); // once per clip name
    }
    return true;
}

long long SilentAudioBackend::PlayCount(std::string_view clipName) const {
    auto it = playsByClip.find(clipName);
    return it == playsByClip.end() ? 0 : it->second;
}

SilentAudioBackend::Voice* SilentAudioBackend::FindVoice(VoiceId id) {
    for (auto& [vid, v] : voices) {
        if (vid == id) {
            return &v;
        }
    }
    return nullptr;
}

void SilentAudioBackend::Stop(VoiceId id) {
    for (size_t i = 0; i < voices.size(); ++i) {
        if (voices[i].first == id) {
            if (i + 1 != voices.size()) {
                // The last voice fills the gap, so removal shifts nothing but the order of voices
                // is not kept. The check avoids moving a voice onto itself.
                voices[i] = std::move(voices.back());
            }
            voices.pop_back();
            return;
        }
    }
}

void SilentAudioBackend::SetPaused(VoiceId id, bool paused) {
    if (Voice* v = FindVoice(id)) {
        v->paused = paused;
    }
}

void SilentAudioBackend::Apply(VoiceId id, const VoiceSettings& settings) {
    if (Voice* v = FindVoice(id)) {
        v->settings = settings;
    }
}

bool SilentAudioBackend::IsFinished(VoiceId id) const {
    const Voice* v = Find(id);
    return !v || v->finished;
}

double SilentAudioBackend::Position(VoiceId id) const {
    const Voice* v = Find(id);
    return v ? v->position : 0.0;
}

void SilentAudioBackend::Advance(double seconds) {
    clock += seconds;
    for (auto& [id, v] : voices) {
        if (v.paused || v.finished) {
            continue;
        }
        const double length = v.clip->Length();
        // A pitch of zero or below holds the voice in place; it never runs backwards.
        v.position += seconds * std::clamp(static_cast<double>(v.settings.pitch), 0.0, 3.0);
        // An empty clip ends here even when looping, which also keeps a zero length out of fmod.
        if (length <= 0.0) {
            v.finished = true;
            v.position = 0.0;
        } else if (v.position >= length) {
            if (v.settings.loop) {
                // One long step may span several loops: in a 2 second clip, position 7.5 wraps to
                // 1.5.
                v.position = std::fmod(v.position, length);
            } else {
                v.position = length;
                v.finished = true;
            }
        }
    }
}

const SilentAudioBackend::Voice* SilentAudioBackend::Find(VoiceId id) const {
    // The cast only shares the search; FindVoice changes nothing, and the result is const again.
    return const_cast<SilentAudioBackend*>(this)->FindVoice(id);
}

} // namespace Engine
