// The hidden audio source a service plays through: a child of the main camera, so that 2D sounds
// and music always play at the listener, routed to the service's mixer group.
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "game/audio/AudioTypes.h"
#include "game/framework/TypeName.h"
#include "game/utilities/StringExtentions.h"

#include <memory>
#include <string>

namespace BrindleGames::AudioSystems {

// The tag by which the camera system finds the main camera; the source follows the same camera.
inline constexpr std::string_view MainCameraTag = "MAINCamera";

template <class T> class StaticAudioSource {
public:
    // Without a main camera the source hangs under fallbackParent (the service's own object), so that
    // it still lives as long as the service.
    StaticAudioSource(std::shared_ptr<Engine::AudioMixerGroup> audioMixerGroup, Engine::Transform* fallbackParent)
        : audioMixerGroup(std::move(audioMixerGroup)) {
        Engine::Engine& engine = Engine::Engine::Current();
        Engine::Transform* parent = fallbackParent;
        if (Engine::Camera* camera = Engine::Camera::FindWithTag(engine, MainCameraTag)) {
            parent = &camera->GetTransform();
        }
        std::string name(Utilities::Extentions::StringExtentions::GetLastType(FullTypeNameOf<T>()));
        Engine::SceneObject& object = engine.CreateObject(name + "AudioSource", parent);
        object.GetTransform().SetLocalPosition(Engine::Vec3(0.f));
        // Play-on-awake off before the source is enabled, or it would start with no clip.
        object.SetActive(false);
        Engine::AudioSource& source = object.AddComponent<Engine::AudioSource>();
        source.playOnAwake = false;
        source.outputAudioMixerGroup = this->audioMixerGroup;
        object.SetActive(true);
        audioSource = &source;
    }

    Engine::AudioSource* AudioSource() const { return audioSource.Get(); }
    const std::shared_ptr<Engine::AudioMixerGroup>& AudioMixerGroup() const { return audioMixerGroup; }

    void Play(const IListenableData& listenableData, bool playOneShot) {
        Engine::AudioSource* source = audioSource.Get();
        if (!source) {
            return;
        }
        if (playOneShot) {
            source->PlayOneShot(listenableData.Clip(), listenableData.Volume());
            return;
        }
        source->clip = listenableData.Clip();
        source->volume = listenableData.Volume();
        source->pitch = listenableData.Pitch();
        source->Play();
    }

private:
    Engine::Ref<Engine::AudioSource> audioSource;
    std::shared_ptr<Engine::AudioMixerGroup> audioMixerGroup;
};

} // namespace BrindleGames::AudioSystems
