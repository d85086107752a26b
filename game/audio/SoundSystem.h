// Plays the game's short sounds: interface sounds through its own hidden source, and the sounds of
// objects that have a source of their own; holds the player's sound on/off setting.
#pragma once

#include "game/audio/AudioTypes.h"
#include "engine/registry/AudioMixerGroupAsset.h"
#include "game/audio/Sound.h"
#include "game/audio/StaticAudioSource.h"
#include "game/framework/BaseSystem.h"

#include <memory>
#include <string_view>
#include <vector>

namespace BrindleGames::AudioSystems::Sounds {

class SoundSystem final : public BaseSystem<SoundSystem>, public IAudioSystem, public IListenable {
public:
    const Engine::AudioMixerGroupAsset* soundMixerGroup = nullptr;     // editor-set
    std::vector<const Sound*> uiSounds;              // editor-set

    bool IsSoundEnabled() const { return isSoundEnabled; }

    void Initialize() override;
    std::span<const Save::SavedField> SavedFields() const override;

    std::shared_ptr<Engine::AudioMixerGroup> AudioMixerGroup() const override;
    Engine::AudioSource* AudioSource() const override;

    // Without soundData the sound is looked up among uiSounds: by musicType when name is blank,
    // otherwise by name whatever its type.
    void PlayUI(const ISoundData* soundData, std::string_view name, SoundType musicType);
    // Plays on the soundable's own source: restarts the source when it is idle and already holds
    // this clip, otherwise layers a one-shot over whatever it plays.
    void Play(const ISoundable* soundable, const Sound* sound);
    // Sounds already playing go on.
    bool ChangeSoundStatus();

private:
    std::unique_ptr<StaticAudioSource<Sound>> uiStaticAudioSource;
    bool isSoundEnabled = true;
};

} // namespace BrindleGames::AudioSystems::Sounds
