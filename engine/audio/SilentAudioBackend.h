// The headless audio device: plays nothing, but keeps every voice's position moving with the
// frame time so that sounds end when they should, and records what was started for tests.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <map>
#include <string>
#include <vector>

namespace Engine {

class SilentAudioBackend final : public AudioBackend {
public:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        VoiceSettings settings;
        double position = 0.0;
        bool paused = false;
        bool finished = false;
    };
    struct Record {
        std::string clipName;
        double time; // backend clock when it started
        VoiceSettings settings;
    };

    bool Start(VoiceId id, const std::shared_ptr<const AudioClip>& clip, const VoiceSettings& settings) override;
    void Stop(VoiceId id) override;
    void SetPaused(VoiceId id, bool paused) override;
    void Apply(VoiceId id, const VoiceSettings& settings) override;
    bool IsFinished(VoiceId id) const override;
    double Position(VoiceId id) const override;
    void Advance(double seconds) override;

    // The voice as the device last heard of it, or null once stopped.
    const Voice* Find(VoiceId id) const;
    int VoiceCount() const { return static_cast<int>(voices.size()); }
    const std::vector<Record>& Played() const { return played; }
    double Clock() const { return clock; }

private:
    std::map<VoiceId, Voice> voices;
    std::vector<Record> played;
    double clock = 0.0;
};

} // namespace Engine
