// A mixer group as a data asset: sources that name its key send their output to the one group it
// makes, so changing that group's gain or mute (a settings toggle) reaches all of them.
//   { "type": "AudioMixerGroupAsset", "fields": { "name": "Sound", "gain": 1, "parent": "audio/Master" } }
#pragma once

#include "engine/audio/AudioMixerGroup.h"
#include "engine/content/Asset.h"

#include <memory>
#include <string>

namespace Engine {

class AudioMixerGroupAsset : public Asset {
public:
    // Empty names the group after the last part of the asset key.
    std::string name;
    float gain = 1.f;
    bool mute = false;
    const AudioMixerGroupAsset* parent = nullptr;

    // The group, made on first use after its parents (assets may refer to each other before they
    // are all read). Shared and mutable on purpose: the game turns groups up and down at run time.
    // A loop of parents throws std::invalid_argument.
    const std::shared_ptr<AudioMixerGroup>& Group() const;

private:
    mutable std::shared_ptr<AudioMixerGroup> _group;
    mutable bool making = false;
};

} // namespace Engine
