// Gives a scene object its own audio source, set up from an AudioableData asset (3D placement
// included), and plays its sounds by type through the sound system.
#pragma once

#include "engine/core/Component.h"
#include "game/audio/AudioableData.h"
#include "game/audio/AudioTypes.h"
#include "game/audio/Sound.h"

#include <vector>

namespace BrindleGames::AudioSystems::Sounds {

class SoundComponent final : public Engine::Component, public ISoundable {
public:
    const AudioableData* audioableData = nullptr; // editor-set, optional
    std::vector<const Sound*> sounds;             // editor-set

    // An object authored without sounds has nothing to play: the component removes itself.
    void Awake() override;
    void CreateSource();
    void Play(SoundType soundType);

    Engine::AudioSource* AudioSource() const override { return audioSource.Get(); }
    const std::vector<const Sound*>& Sounds() const override { return sounds; }

private:
    Engine::Ref<Engine::AudioSource> audioSource;
};

} // namespace BrindleGames::AudioSystems::Sounds
