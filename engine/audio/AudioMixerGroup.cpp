/*
 * Multiplies linear gains along a chain of shared parent pointers, which SetParent keeps free of
 * loops.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AudioMixerGroup::AudioMixerGroup(std::string name_, float gain_, std::shared_ptr<AudioMixerGroup> parent_)
    : gain(gain_), name(std::move(name_)) {
    SetParent(std::move(parent_));
}

bool AudioMixerGroup::SetParent(std::shared_ptr<AudioMixerGroup> value) {
    // Meeting this group on the way up means a loop, in which EffectiveGain would not end. A null
    // parent detaches the group.
    for (const AudioMixerGroup* g = value.get(); g; g = g->parent.get()) {
        if (g == this) {
            return false;
        }
    }
    parent = std::move(value);
    return true;
}

// Twenty decibels are a factor of ten: -20 gives 0.1.
void AudioMixerGroup::SetVolumeDecibels(float decibels) { gain = std::pow(10.f, decibels / 20.f); }

float AudioMixerGroup::EffectiveGain() const {
    float total = 1.f;
    for (const AudioMixerGroup* g = this; g; g = g->parent.get()) {
        if (g->mute) {
            return 0.f;
        }
        total *= std::max(g->gain, 0.f);
    }
    return total;
}

} // namespace Engine
