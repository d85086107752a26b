// A music piece as content, found by the music system by type or by name.
#pragma once

#include "engine/content/Asset.h"
#include "engine/registry/AudioClipAsset.h"
#include "game/audio/AudioTypes.h"

#include <string>

namespace BrindleGames::AudioSystems::Musics {

class Music final : public Engine::Asset, public IMusicData {
public:
    MusicType type = MusicType::None;
    std::string name;
    const Engine::AudioClipAsset* clip = nullptr;
    float volume = 0.75f;
    float pitch = 1.f;
    // Whether the piece starts again when it ends.
    bool loop = false;

    int Type() const override { return static_cast<int>(type); }
    MusicType TypeEnum() const override { return type; }
    bool Loop() const override { return loop; }
    const std::string& Name() const override { return name; }
    std::shared_ptr<const Engine::AudioClip> Clip() const override { return clip ? clip->clip : nullptr; }
    float Volume() const override { return volume; }
    float Pitch() const override { return pitch; }
};

} // namespace BrindleGames::AudioSystems::Musics
