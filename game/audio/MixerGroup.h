// A mixer group as content: the engine's bus, made on first use and shared by every source routed
// to it; a parent group multiplies in (Master > Sound, Master > Music).
#pragma once

#include "engine/audio/AudioMixerGroup.h"
#include "engine/content/Asset.h"

#include <memory>
#include <string>

namespace BrindleGames::AudioSystems {

class MixerGroup final : public Engine::Asset {
public:
    std::string name;
    float gain = 1.f;
    const MixerGroup* parent = nullptr;

    std::shared_ptr<Engine::AudioMixerGroup> Group() const;

private:
    mutable std::shared_ptr<Engine::AudioMixerGroup> _group;
};

} // namespace BrindleGames::AudioSystems
