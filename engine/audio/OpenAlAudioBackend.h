// The desktop and browser audio device, through OpenAL. Each voice gets its own OpenAL source,
// heard flat (no OpenAL distance model: the AudioSystem has already attenuated it) and panned by
// placing it on a half circle in front of the listener. Clips are uploaded once as 16-bit buffers
// and dropped when the last clip owner and the last voice let go.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <memory>

namespace Engine {

class OpenAlAudioBackend final : public AudioBackend {
public:
    // Opens the default device; when there is none every Start fails and a warning is logged once.
    OpenAlAudioBackend();
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    bool IsOpen() const { return context != nullptr; }

    bool Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId id) override;
    void SetPaused(VoiceId id, bool paused) override;
    void Apply(VoiceId id, const VoiceSettings& settings) override;
    bool IsFinished(VoiceId id) const override;
    double Position(VoiceId id) const override;
    void Advance(double seconds) override;

private:
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned int name = 0;
        int users = 0;
    };
    struct Source {
        unsigned int name = 0;
        const AudioClip* clip = nullptr;
        std::shared_ptr<const AudioClip> keepAlive;
    };
    unsigned int BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void Release(Source& source);

    void* device = nullptr;  // ALCdevice*
    void* context = nullptr; // ALCcontext*
    std::map<const AudioClip*, Buffer> buffers;
    std::map<VoiceId, Source> sources;
    bool warned = false;
};

} // namespace Engine
