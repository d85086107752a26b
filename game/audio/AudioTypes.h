// The kinds of sounds and music the game knows, and what players of audio ask of the data they play.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {
struct AudioClip;
class AudioSource;
class AudioMixerGroup;
} // namespace Engine

namespace BrindleGames::AudioSystems::Sounds {
// Numeric values are authored and traced; keep them.
enum class SoundType { None = 0, ButtonClick = 1, ToggleButtonEnabled = 2, ToggleButtonDisabled = 3, CurrencyUpdate = 4 };
class Sound;
} // namespace BrindleGames::AudioSystems::Sounds

namespace BrindleGames::AudioSystems::Musics {
enum class MusicType { None = 0, Music1 = 1 };
} // namespace BrindleGames::AudioSystems::Musics

namespace BrindleGames::AudioSystems {

// Something a static audio source can play: a clip with its level and pitch.
class IListenableData {
public:
    virtual ~IListenableData() = default;
    virtual int Type() const = 0;
    virtual const std::string& Name() const = 0;
    // None when the asset names no clip.
    virtual std::shared_ptr<const Engine::AudioClip> Clip() const = 0;
    virtual float Volume() const = 0;
    virtual float Pitch() const = 0;
};

// Whatever plays through one audio source of its own.
class IListenable {
public:
    virtual ~IListenable() = default;
    virtual Engine::AudioSource* AudioSource() const = 0;
};

// A service whose output goes to one mixer group.
class IAudioSystem {
public:
    virtual ~IAudioSystem() = default;
    virtual std::shared_ptr<Engine::AudioMixerGroup> AudioMixerGroup() const = 0;
};

} // namespace BrindleGames::AudioSystems

namespace BrindleGames::AudioSystems::Sounds {

class ISoundData : public IListenableData {
public:
    virtual SoundType TypeEnum() const = 0;
};

// An object with its own source and a set of sounds it plays by type.
class ISoundable : public IListenable {
public:
    virtual const std::vector<const Sound*>& Sounds() const = 0;
};

} // namespace BrindleGames::AudioSystems::Sounds

namespace BrindleGames::AudioSystems::Musics {

class IMusicData : public IListenableData {
public:
    virtual bool Loop() const = 0;
    virtual MusicType TypeEnum() const = 0;
};

} // namespace BrindleGames::AudioSystems::Musics
