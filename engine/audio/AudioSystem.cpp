/*
 * Keeps the list of sounding voices and drives an AudioBackend with gain, pan and pitch worked out
 * from sources, mixer groups and the listener. Sources ask for voices through StartVoice, which
 * may evict a less important one, and StopVoice is the common way out that keeps the list, the
 * backend and the source's clip id in step. OnInput advances the backend and drops finished
 * voices; OnRender measures motion and sends fresh settings. Voices point to their sources without
 * owning them, so a source must stop its voices before it goes, as AudioSource does when disabled
 * or destroyed.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioRolloff.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
constexpr float SpeedOfSound = 343.f;
constexpr float Pi = 3.14159265f;
} // namespace

// Works from its arguments and the source's fields alone, without touching the voice list.
// Distance, direction and doppler are each faded in by spatialBlend.
VoiceSettings ComputeVoiceSettings(const AudioSource& s, float volumeScale, const ListenerPose& listener,
                                   const Vec3& sourcePosition, const Vec3& sourceVelocity, float masterVolume) {
    VoiceSettings v;
    const float blend = std::clamp(s.spatialBlend, 0.f, 1.f);
    float gain = s.mute ? 0.f : std::clamp(s.volume, 0.f, 1.f) * std::max(volumeScale, 0.f);
    if (s.outputAudioMixerGroup) {
        gain *= s.outputAudioMixerGroup->EffectiveGain();
    }
    gain *= std::max(masterVolume, 0.f);

    float pan3d = 0.f;
    float doppler = 1.f;
    if (blend > 0.f) {
        const Vec3 offset = sourcePosition - listener.position;
        const float distance = glm::length(offset);
        const float attenuation =
            RolloffAttenuation(s.rolloffMode, s.minDistance, s.maxDistance, s.customRolloffCurve, distance);
        // Blends from no attenuation to the full amount: attenuation 0.25 at blend 0.5 gives a
        // factor of 0.625.
        gain *= 1.f + (attenuation - 1.f) * blend;
        // At nearly zero distance there is no direction to divide out, so pan stays centred and
        // pitch unshifted.
        if (distance > 1e-4f) {
            // Undoing the listener's rotation puts the direction in its own axes, where x serves
            // as the pan.
            const Vec3 local = glm::inverse(listener.rotation) * (offset / distance);
            const float spreadFactor = std::cos(std::clamp(s.spread, 0.f, 360.f) * 0.5f * Pi / 180.f);
            pan3d = local.x * spreadFactor;
            if (s.dopplerLevel > 0.f) {
                const Vec3 toListener = -offset / distance;
                const float listenerApproach = glm::dot(listener.velocity, -toListener) * s.dopplerLevel;
                const float sourceApproach = glm::dot(sourceVelocity, toListener) * s.dopplerLevel;
                // A source closing at 34.3 units per second on a listener at rest gives 343 /
                // 308.7, about 1.11. The floor keeps the divisor positive when the source reaches
                // the speed of sound.
                const float ratio = (SpeedOfSound + listenerApproach) /
                                    std::max(SpeedOfSound - sourceApproach, SpeedOfSound * 0.1f);
                doppler = 1.f + (std::clamp(ratio, 0.5f, 2.f) - 1.f) * blend;
            }
        }
    }
    v.gain = gain;
    v.pan = std::clamp(std::clamp(s.panStereo, -1.f, 1.f) * (1.f - blend) + pan3d * blend, -1.f, 1.f);
    v.pitch = std::clamp(s.pitch * doppler, 0.f, 3.f);
    v.reverbZoneMix = std::clamp(s.reverbZoneMix, 0.f, 1.1f);
    // Looping depends on whether the voice is a one-shot, which is not known here; SettingsFor
    // fills it in.
    v.loop = false;
    return v;
}

AudioSystem::AudioSystem(Engine& engine_) : AudioSystem(engine_, std::make_unique<SilentAudioBackend>()) {}

AudioSystem::AudioSystem(Engine& engine_, std::unique_ptr<AudioBackend> value) {
    (void)engine_;
    SetBackend(std::move(value));
}

AudioSystem::~AudioSystem() {
    for (const Voice& v : voices) {
        backend->Stop(v.id);
        // The source can outlive the system, so its id is cleared, but only if it names this voice
        // and not a one-shot.
        v.source->clipVoice = v.source->clipVoice == v.id ? 0 : v.source->clipVoice;
    }
}

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> value) {
    if (backend) {
        for (const Voice& v : voices) {
            backend->Stop(v.id);
        }
    }
    // Sources keep their old clip ids, which now match no voice and so count as not playing.
    // nextId runs on, so new voices do not take those ids.
    voices.clear();
    // Null selects the silent backend, which is why the other methods use the pointer unchecked.
    backend = value ? std::move(value) : std::make_unique<SilentAudioBackend>();
}

void AudioSystem::AddListener(AudioListener& listener) {
    if (std::find(listeners.begin(), listeners.end(), &listener) == listeners.end()) {
        listeners.push_back(&listener);
    }
}

// The order of the rest is kept, so when the front listener goes, the one enabled next after it
// takes over.
void AudioSystem::RemoveListener(AudioListener& listener) { std::erase(listeners, &listener); }

ListenerPose AudioSystem::CurrentListener() const {
    ListenerPose pose;
    // Without a listener 3D sources are heard from the world origin.
    if (!listeners.empty()) {
        const Transform& t = listeners.front()->GetTransform();
        pose.position = t.Position();
        pose.rotation = t.Rotation();
    }
    pose.velocity = listenerVelocity;
    return pose;
}

VoiceSettings AudioSystem::SettingsFor(const Voice& voice, const ListenerPose& listener) const {
    const AudioSource& s = *voice.source;
    VoiceSettings v = ComputeVoiceSettings(s, voice.oneShot ? voice.volumeScale : 1.f, listener,
                                           s.GetTransform().Position(), s.velocity, masterVolume);
    v.loop = !voice.oneShot && s.loop;
    return v;
}

bool AudioSystem::MakeRoom(int priority) {
    if (static_cast<int>(voices.size()) < std::max(maxVoices, 1)) {
        return true;
    }
    // The least important voice, the oldest among equals.
    auto victim = voices.end();
    for (auto it = voices.begin(); it != voices.end(); ++it) {
        // A larger number is less important. The strict comparison keeps the earliest match, and
        // new voices are appended, so that is the oldest.
        if (victim == voices.end() || it->source->priority > victim->source->priority) {
            victim = it;
        }
    }
    // With 64 as the least important voice, a newcomer of 128 is refused, while one of 64 replaces
    // it.
    if (victim == voices.end() || victim->source->priority < priority) {
        return false;
    }
    StopVoice(victim->id);
    return true;
}

VoiceId AudioSystem::StartVoice(AudioSource& source, std::shared_ptr<const AudioClip> clip, bool oneShot,
                                float volumeScale) {
    if (!clip || !MakeRoom(source.priority)) {
        return 0;
    }
    Voice voice{nextId++, &source, std::move(clip), oneShot, volumeScale};
    // The voice joins the list only once the backend has accepted it, so a failed start leaves
    // nothing to stop.
    if (!backend->Start(voice.id, voice.clip, SettingsFor(voice, CurrentListener()))) {
        return 0;
    }
    voices.push_back(std::move(voice));
    return voices.back().id;
}

void AudioSystem::StopVoice(VoiceId id) {
    auto it = std::find_if(voices.begin(), voices.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices.end()) {
        return;
    }
    // A one-shot or an earlier clip voice must not clear the id of the clip now playing.
    if (it->source->clipVoice == id) {
        it->source->clipVoice = 0;
    }
    backend->Stop(id);
    voices.erase(it);
}

void AudioSystem::StopVoices(const AudioSource& source, bool oneShotsOnly) {
    // Goes backwards because StopVoice erases from the list, which shifts only entries already
    // visited.
    for (size_t i = voices.size(); i-- > 0;) {
        if (voices[i].source == &source && (voices[i].oneShot || !oneShotsOnly)) {
            StopVoice(voices[i].id);
        }
    }
}

void AudioSystem::PauseVoices(const AudioSource& source, bool paused) {
    for (const Voice& v : voices) {
        if (v.source == &source) {
            backend->SetPaused(v.id, paused);
        }
    }
}

bool AudioSystem::IsVoicePlaying(VoiceId id) const {
    if (id == 0) {
        return false;
    }
    bool known = std::any_of(voices.begin(), voices.end(), [id](const Voice& v) { return v.id == id; });
    // A finished voice stays in the list until the next Reap, so being listed is not enough.
    return known && !backend->IsFinished(id);
}

double AudioSystem::VoicePosition(VoiceId id) const { return IsVoicePlaying(id) ? backend->Position(id) : 0.0; }

int AudioSystem::OneShotCount(const AudioSource& source) const {
    int count = 0;
    for (const Voice& v : voices) {
        count += v.source == &source && v.oneShot && !backend->IsFinished(v.id) ? 1 : 0;
    }
    return count;
}

void AudioSystem::Reap() {
    for (size_t i = voices.size(); i-- > 0;) {
        if (backend->IsFinished(voices[i].id)) {
            StopVoice(voices[i].id);
        }
    }
}

void AudioSystem::OnInput(Engine& e) {
    // Advancing comes first, so voices that end in this step are reaped at once and free their
    // places.
    backend->Advance(e.GetTime().unscaledDeltaTime);
    Reap();
}

void AudioSystem::OnRender(Engine& e) {
    // Audio runs on real time: velocities for doppler come from unscaled frame time.
    const float dt = e.GetTime().unscaledDeltaTime;
    auto track = [dt](const Vec3& now, Vec3& last, Vec3& velocity, bool& known) {
        // A first sighting or a frame of zero length gives zero velocity instead of a false jump
        // or a division by zero.
        velocity = known && dt > 0.f ? (now - last) / dt : Vec3(0.f);
        last = now;
        known = true;
    };
    if (!listeners.empty()) {
        track(listeners.front()->GetTransform().Position(), lastListenerPosition, listenerVelocity, hasListenerPosition);
    }
    for (Voice& v : voices) {
        AudioSource& s = *v.source;
        // Several voices share a source; measure its motion once.
        if (&v == &*std::find_if(voices.begin(), voices.end(), [&](const Voice& o) { return o.source == &s; })) {
            // A second call in the same update would find the position unchanged and reset the
            // velocity to zero.
            track(s.GetTransform().Position(), s.lastPosition, s.velocity, s.hasLastPosition);
        }
    }
    // Read after the tracking above, so the settings use this frame's velocities.
    const ListenerPose listener = CurrentListener();
    for (const Voice& v : voices) {
        backend->Apply(v.id, SettingsFor(v, listener));
    }
}

} // namespace Engine
