/*
 * Prepares one audio source on the component's object and sends play requests for it to the
 * SoundSystem. Awake builds the source through CreateSource, which copies the AudioableData
 * settings onto it when there are any. Play then picks a sound by type and hands it on, passing
 * this component so that the system can reach the source.
 */
#include "game/audio/SoundComponent.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/audio/SoundSystem.h"
#include "game/framework/Brindle.h"

namespace BrindleGames::AudioSystems::Sounds {

void SoundComponent::Awake() {
    if (sounds.empty()) {
        Engine::Debug::Log(Name() + " has no sound in its SoundComponent; the component is destroyed.");
        // Deferred to the end of the frame: the engine still reads the component after Awake returns.
        GetEngine().Destroy(*this);
        return;
    }
    CreateSource();
}

void SoundComponent::CreateSource() {
    Engine::SceneObject& object = GetSceneObject();
    Engine::AudioSource* source = object.GetComponent<Engine::AudioSource>();
    // A source already on the object is reused and its settings are overwritten.
    if (!source) {
        source = &object.AddComponent<Engine::AudioSource>();
    }
    if (SoundSystem* soundSystem = Brindle::GetSystem<SoundSystem>()) {
        source->outputAudioMixerGroup = soundSystem->AudioMixerGroup();
    }
    source->playOnAwake = false;
    // With the first sound's clip loaded, SoundSystem::Play can start the idle source for that
    // sound; the others go out as one-shots.
    source->clip = sounds.front() ? sounds.front()->Clip() : nullptr;
    if (audioableData) {
        const AudioableData& data = *audioableData;
        source->priority = data.priority;
        source->volume = data.volume;
        source->pitch = data.pitch;
        source->panStereo = data.stereoPan;
        source->spatialBlend = data.spatialBlend;
        source->reverbZoneMix = data.reverbZoneMix;
        const ThreeDSoundSettings& placement = data.threeDSoundSettings;
        source->dopplerLevel = placement.dopplerLevel;
        source->spread = placement.spread;
        source->minDistance = placement.distanceMin;
        source->maxDistance = placement.distanceMax;
        source->rolloffMode = placement.volumeRolloff;
        // The distance curve is copied only for Custom rolloff; otherwise the source keeps the
        // curve it had.
        if (placement.volumeRolloff == Engine::AudioRolloffMode::Custom) {
            source->customRolloffCurve = placement.distanceCurve;
        }
    }
    audioSource = source;
}

void SoundComponent::Play(SoundType soundType) {
    for (const Sound* sound : sounds) {
        // Null entries are skipped and the first match wins, so a second sound of the same type is
        // not reached from here.
        if (sound && sound->type == soundType) {
            if (SoundSystem* soundSystem = Brindle::GetSystem<SoundSystem>()) {
                soundSystem->Play(this, sound);
            }
            return;
        }
    }
}

} // namespace BrindleGames::AudioSystems::Sounds
