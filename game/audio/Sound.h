// A short sound as content, found by the sound system by type or by name.
#pragma once

#include "engine/content/Asset.h"
#include "engine/registry/AudioClipAsset.h"
#include "game/audio/AudioTypes.h"

#include <string>

namespace BrindleGames::AudioSystems::Sounds {

class Sound final : public Engine::Asset, public ISoundData {
public:
    SoundType type = SoundType::None;
    std::string name;
    const Engine::AudioClipAsset* clip = nullptr;
    float volume = 0.75f;
    float pitch = 1.f;

    int Type() const override { return static_cast<int>(type); }
    SoundType TypeEnum() const override { return type; }
    const std::string& Name() const override { return name; }
    std::shared_ptr<const Engine::AudioClip> Clip() const override { return clip ? clip->clip : nullptr; }
    float Volume() const override { return volume; }
    float Pitch() const override { return pitch; }
};

} // namespace BrindleGames::AudioSystems::Sounds
