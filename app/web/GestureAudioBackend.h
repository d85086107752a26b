// The browser's audio device, opened on the player's first touch instead of at start. A browser
// only lets a page's sound start after a gesture anyway, and creating its audio context is one of
// the slowest steps of a start. Until the first touch, voices are kept as the game asks for them
// (started, paused, changed, stopped) and none finishes; the first touch opens the device inside
// the gesture and starts the ones still wanted, so the music the boot started plays from there.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/OpenAlAudioBackend.h"

#include <map>
#include <memory>

namespace WebApp {

class GestureAudioBackend final : public Engine::AudioBackend {
public:
    // Listens for the page's first touch, click or key.
    GestureAudioBackend();
    ~GestureAudioBackend() override;
    GestureAudioBackend(const GestureAudioBackend&) = delete;
    GestureAudioBackend& operator=(const GestureAudioBackend&) = delete;

    // The device, and the voices asked for so far; called by the page inside the gesture.
    void Open();
    bool IsOpen() const { return device != nullptr; }

    bool Start(Engine::VoiceId id, const std::shared_ptr<const Engine::AudioClip>& clip,
               const Engine::VoiceSettings& settings) override;
    void Stop(Engine::VoiceId id) override;
    void SetPaused(Engine::VoiceId id, bool paused) override;
    void Apply(Engine::VoiceId id, const Engine::VoiceSettings& settings) override;
    bool IsFinished(Engine::VoiceId id) const override;
    double Position(Engine::VoiceId id) const override;
    void Advance(double seconds) override;

private:
    struct Waiting {
        std::shared_ptr<const Engine::AudioClip> clip;
        Engine::VoiceSettings settings;
        bool paused = false;
    };
    std::unique_ptr<Engine::OpenAlAudioBackend> device;
    std::map<Engine::VoiceId, Waiting> waiting;
};

} // namespace WebApp
