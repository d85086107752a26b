// Plays the scene's audio sources through a backend: it owns every voice, works out each
// voice's gain, pan and pitch once per frame from its source, the mixer groups and the listener,
// and hands them to the backend. The engine makes it on first use with the silent backend; the
// app picks the device with SetBackend.
//
// At the start of each frame (the input step) the backend catches up with the real time that
// passed, so a clip started during a frame has played one frame's time at the next; finished
// voices are let go then. The mix is sent in the render step, after cameras have moved.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Math.h"

#include <memory>
#include <vector>

namespace Engine {

class AudioListener;
class AudioSource;

// What one voice of a source sounds like from where the listener is.
struct ListenerPose {
    Vec3 position{0.f};
    Quat rotation = IdentityQuat;
    Vec3 velocity{0.f};
};
VoiceSettings ComputeVoiceSettings(const AudioSource& source, float volumeScale, const ListenerPose& listener,
                                   const Vec3& sourcePosition, const Vec3& sourceVelocity, float masterVolume);

class AudioSystem : public EngineModule {
public:
    // With the silent backend.
    explicit AudioSystem(Engine& engine);
    AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend);
    ~AudioSystem() override;

    // Stops every voice on the old backend first.
    void SetBackend(std::unique_ptr<AudioBackend> value);
    AudioBackend& Backend() { return *backend; }

    // Multiplies everything that plays (the listener's volume).
    float masterVolume = 1.f;
    // Voices that may play at once; past it the least important voice makes way or the new one
    // is refused.
    int maxVoices = 32;
    int VoiceCount() const { return static_cast<int>(voices.size()); }

    void OnInput(Engine& engine) override;
    void OnRender(Engine& engine) override;

    // For AudioSource and AudioListener.
    VoiceId StartVoice(AudioSource& source, std::shared_ptr<const AudioClip> clip, bool oneShot, float volumeScale);
    void StopVoice(VoiceId id);
    void StopVoices(const AudioSource& source, bool oneShotsOnly);
    void PauseVoices(const AudioSource& source, bool paused);
    bool IsVoicePlaying(VoiceId id) const;
    double VoicePosition(VoiceId id) const;
    int OneShotCount(const AudioSource& source) const;
    void AddListener(AudioListener& listener);
    void RemoveListener(AudioListener& listener);

private:
    struct Voice {
        VoiceId id;
        AudioSource* source;
        std::shared_ptr<const AudioClip> clip;
        bool oneShot;
        float volumeScale;
    };
    ListenerPose CurrentListener() const;
    VoiceSettings SettingsFor(const Voice& voice, const ListenerPose& listener) const;
    bool MakeRoom(int priority);
    void Reap();

    std::unique_ptr<AudioBackend> backend;
    std::vector<Voice> voices;
    std::vector<AudioListener*> listeners;
    VoiceId nextId = 1;
    Vec3 lastListenerPosition{0.f};
    Vec3 listenerVelocity{0.f};
    bool hasListenerPosition = false;
};

} // namespace Engine
