/*
 * Routes short sounds to one of two kinds of source, both gated by isSoundEnabled. Initialize
 * builds the interface source that PlayUI uses, so PlayUI is silent before it has run; Play
 * instead uses the source returned by the soundable it is given. ChangeSoundStatus flips the flag
 * and announces the new value.
 */
#include "game/audio/SoundSystem.h"

#include "game/audio/BlankText.h"
#include "game/framework/EventManager.h"
#include "game/framework/events/AudioEvents.h"


namespace BrindleGames::AudioSystems::Sounds {

void SoundSystem::Initialize() {
    BaseSystem<SoundSystem>::Initialize();
    uiStaticAudioSource = std::make_unique<StaticAudioSource<Sound>>(AudioMixerGroup(), &GetTransform());
    // Synthesising on first use would stall the first click.
    for (const Sound* sound : uiSounds) {
        if (sound) {
            sound->Clip();
        }
    }
}

std::span<const Save::SavedField> SoundSystem::SavedFields() const {
    // Static, because the returned span only points at the array and must stay valid after the
    // call.
    static const Save::SavedField fields[] = {
        Save::SavedAs<&SoundSystem::isSoundEnabled>("Brindle.Sound.IsSoundEnabled"),
    };
    return fields;
}

std::shared_ptr<Engine::AudioMixerGroup> SoundSystem::AudioMixerGroup() const {
    return soundMixerGroup ? soundMixerGroup->Group() : nullptr;
}

Engine::AudioSource* SoundSystem::AudioSource() const {
    return uiStaticAudioSource ? uiStaticAudioSource->AudioSource() : nullptr;
}

void SoundSystem::PlayUI(const ISoundData* soundData, std::string_view name, SoundType musicType) {
    if (!soundData) {
        const bool byType = IsNullOrWhiteSpace(name);
        for (const Sound* sound : uiSounds) {
            // The first match wins and null entries are skipped. With a blank name and a type of
            // None, the first sound whose type is None is taken.
            if (sound && (byType ? sound->type == musicType : sound->name == name)) {
                soundData = sound;
                break;
            }
        }
    }
    if (soundData && isSoundEnabled && uiStaticAudioSource) {
        uiStaticAudioSource->Play(*soundData, true);
    }
}

void SoundSystem::Play(const ISoundable* soundable, const Sound* sound) {
    if (!soundable || !sound || !isSoundEnabled) {
        return;
    }
    Engine::AudioSource* source = soundable->AudioSource();
    if (!source) {
        return;
    }
    const auto clip = sound->Clip();
    // The restart plays at the source's own volume and pitch; the one-shot is given the sound's
    // volume.
    if (!source->IsPlaying() && source->clip == clip) {
        source->Play();
    } else {
        source->PlayOneShot(clip, sound->volume);
    }
}

bool SoundSystem::ChangeSoundStatus() {
    isSoundEnabled = !isSoundEnabled;
    EventSystem::EventManager::Send(SoundStatusChangedEvent::Create(isSoundEnabled));
    return isSoundEnabled;
}

} // namespace BrindleGames::AudioSystems::Sounds
