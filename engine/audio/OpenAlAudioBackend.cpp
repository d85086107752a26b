/*
 * Plays voices on real OpenAL sources, one per voice id, while clips share uploaded 16-bit
 * buffers. Starting a voice finds or uploads the clip's buffer, sets up a source, plays it and
 * counts one more user on the buffer; stopping undoes this but leaves the buffer cached. Buffers
 * are freed later, in Advance, once no voice uses them and the clip itself is gone. Without a
 * context no source is ever created, so the other calls find nothing to act on.
 */
#include "engine/audio/OpenAlAudioBackend.h"

#include "engine/core/Log.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Engine {

namespace {
ALCdevice* AsDevice(void* p) { return static_cast<ALCdevice*>(p); }
ALCcontext* AsContext(void* p) { return static_cast<ALCcontext*>(p); }

void ApplyTo(ALuint source, const VoiceSettings& s) {
    const float pan = std::clamp(s.pan, -1.f, 1.f);
    alSourcef(source, AL_GAIN, std::max(s.gain, 0.f));
    // OpenAL refuses a zero pitch; the smallest rate it takes is close enough to a standstill.
    alSourcef(source, AL_PITCH, std::clamp(s.pitch, 0.01f, 3.f));
    // The point stays one unit from the listener, who looks along -z by default. A pan of 0 gives
    // (0, 0, -1), straight ahead; a pan of 0.6 gives (0.6, 0, -0.8).
    alSource3f(source, AL_POSITION, pan, 0.f, -std::sqrt(std::max(0.f, 1.f - pan * pan)));
    alSourcei(source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
}
} // namespace

OpenAlAudioBackend::OpenAlAudioBackend() {
    ALCdevice* d = alcOpenDevice(nullptr);
    if (!d) {
        return;
    }
    ALCcontext* c = alcCreateContext(d, nullptr);
    if (!c || alcMakeContextCurrent(c) != ALC_TRUE) {
        // Undo whatever was made and leave both members null, so a half-opened device is never
        // kept.
        if (c) {
            alcDestroyContext(c);
        }
        alcCloseDevice(d);
        return;
    }
    device = d;
    context = c;
    // Gain arrives with distance already worked in, so OpenAL must not attenuate a second time.
    alDistanceModel(AL_NONE);
    alListener3f(AL_POSITION, 0.f, 0.f, 0.f);
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    // Sources go before buffers, because OpenAL refuses to delete a buffer that a source still
    // holds.
    for (auto& [id, s] : sources) {
        alSourceStop(s.name);
        alDeleteSources(1, &s.name);
    }
    sources.clear();
    for (auto& [clip, b] : buffers) {
        alDeleteBuffers(1, &b.name);
    }
    buffers.clear();
    if (context) {
        // A context must not be current when it is destroyed, and the device can close only after
        // its contexts are gone.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(AsContext(context));
    }
    if (device) {
        alcCloseDevice(AsDevice(device));
    }
}

unsigned int OpenAlAudioBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    auto it = buffers.find(clip.get());
    // The key is a bare address, which a new clip may reuse. Locking the weak pointer tells the
    // two apart: for a dead clip it yields null, which differs from the one passed in.
    if (it != buffers.end() && it->second.clip.lock() == clip) {
        return it->second.name;
    }
    if (it != buffers.end()) {
        // A new clip at the address of one that has gone: its buffer is stale.
        alDeleteBuffers(1, &it->second.name);
        // No voice can still be playing the stale buffer, since each source's keepAlive would have
        // kept the old clip from going.
        buffers.erase(it);
    }
    const std::vector<int16_t> pcm = clip->ToInt16();
    ALuint name = 0;
    alGenBuffers(1, &name);
    alBufferData(name, clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
        // Nothing is cached on failure, so the next start of this clip tries the upload again; 0
        // tells Start to give up.
        alDeleteBuffers(1, &name);
        return 0;
    }
    buffers[clip.get()] = Buffer{clip, name, 0};
    return name;
}

bool OpenAlAudioBackend::Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) {
    if (!context) {
        if (!warned) {
            warned = true;
            Debug::LogWarning("No audio device could be opened; sounds are silent");
        }
        return false;
    }
    if (!clip || clip->FrameCount() == 0 || (clip->channels != 1 && clip->channels != 2)) {
        return false;
    }
    // OpenAL holds an error until it is read. Clearing an old one here keeps BufferFor from
    // blaming its upload for it.
    alGetError();
    ALuint buffer = BufferFor(clip);
    if (!buffer) {
        return false;
    }
    ALuint name = 0;
    alGenSources(1, &name);
    if (alGetError() != AL_NO_ERROR) {
        return false; // out of device sources
    }
    // Positions are relative to the listener, so ApplyTo's pan needs no world coordinates.
    alSourcei(name, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(name, AL_ROLLOFF_FACTOR, 0.f);
    alSourcei(name, AL_BUFFER, static_cast<ALint>(buffer));
    // Settings go in before playback begins, so the first samples already have the right gain and
    // pan.
    ApplyTo(name, settings);
    alSourcePlay(name);
    ++buffers[clip.get()].users;
    sources[id] = Source{name, clip.get(), clip};
    return true;
}

// Detaches the buffer and drops the voice's hold on it and on the clip. The entry stays in the map
// with a dead source name, so the caller must erase it.
void OpenAlAudioBackend::Release(Source& s) {
    alSourceStop(s.name);
    alSourcei(s.name, AL_BUFFER, 0);
    alDeleteSources(1, &s.name);
    if (auto it = buffers.find(s.clip); it != buffers.end()) {
        --it->second.users;
    }
    s.keepAlive.reset();
}

void OpenAlAudioBackend::Stop(VoiceId id) {
    if (auto it = sources.find(id); it != sources.end()) {
        Release(it->second);
        sources.erase(it);
    }
}

void OpenAlAudioBackend::SetPaused(VoiceId id, bool paused) {
    if (auto it = sources.find(id); it != sources.end()) {
        if (paused) {
            alSourcePause(it->second.name);
        } else {
            ALint state = 0;
            alGetSourcei(it->second.name, AL_SOURCE_STATE, &state);
            // Playing a source that is already playing restarts it from the beginning, and a
            // stopped one would sound again, so only a paused source is resumed.
            if (state == AL_PAUSED) {
                alSourcePlay(it->second.name);
            }
        }
    }
}

void OpenAlAudioBackend::Apply(VoiceId id, const VoiceSettings& settings) {
    if (auto it = sources.find(id); it != sources.end()) {
        ApplyTo(it->second.name, settings);
    }
}

bool OpenAlAudioBackend::IsFinished(VoiceId id) const {
    auto it = sources.find(id);
    if (it == sources.end()) {
        return true;
    }
    ALint state = 0;
    alGetSourcei(it->second.name, AL_SOURCE_STATE, &state);
    // A paused source is not finished, so it keeps its voice; an unknown id counts as finished.
    return state == AL_STOPPED;
}

double OpenAlAudioBackend::Position(VoiceId id) const {
    auto it = sources.find(id);
    if (it == sources.end()) {
        return 0.0;
    }
    ALfloat seconds = 0.f;
    alGetSourcef(it->second.name, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenAlAudioBackend::Advance(double seconds) {
    (void)seconds;
    // Buffers whose clip is gone and that no voice plays can go.
    for (auto it = buffers.begin(); it != buffers.end();) {
        if (it->second.users <= 0 && it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.name);
            it = buffers.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace Engine
