// Plays one music piece at a time through its own hidden source, and holds the player's music
// on/off setting; switching music off pauses the piece, switching it on resumes it (or starts the
// piece asked for while music was off).
#pragma once

#include "game/audio/AudioTypes.h"
#include "engine/registry/AudioMixerGroupAsset.h"
#include "game/audio/Music.h"
#include "game/audio/StaticAudioSource.h"
#include "game/framework/BaseSystem.h"

#include <memory>
#include <string_view>
#include <vector>

namespace BrindleGames::AudioSystems::Musics {

class MusicSystem final : public BaseSystem<MusicSystem>, public IAudioSystem, public IListenable {
public:
    const Engine::AudioMixerGroupAsset* musicMixerGroup = nullptr;    // editor-set
    std::vector<const Music*> musicList;            // editor-set

    bool IsMusicEnabled() const { return isMusicEnabled; }

    void Initialize() override;
    std::span<const Save::SavedField> SavedFields() const override;

    std::shared_ptr<Engine::AudioMixerGroup> AudioMixerGroup() const override;
    Engine::AudioSource* AudioSource() const override;

    // The piece already playing is left alone; a paused one is played again from the start.
    void Play(std::string_view name, MusicType musicType);
    void Pause();
    // Resumes only the piece that was paused, and only when it is the one the look-up finds.
    void UnPause(std::string_view name, MusicType musicType);
    void Stop();
    bool ChangeMusicStatus();

private:
    const Music* GetMusicData(std::string_view name, MusicType musicType) const;
    void PlayPiece(const Music& music);
    void Resume();

    std::unique_ptr<StaticAudioSource<Music>> staticAudioSource;
    bool isMusicEnabled = true;
    // The piece last asked for, until Stop.
    const Music* wanted = nullptr;
};

} // namespace BrindleGames::AudioSystems::Musics
