// A bus that sources send their output to: its gain multiplies every source routed to it, and
// the gains of its parent groups multiply in turn (Master > Sound, Master > Music).
#pragma once

#include <memory>
#include <string>

namespace Engine {

class AudioMixerGroup {
public:
    explicit AudioMixerGroup(std::string name, float gain = 1.f, std::shared_ptr<AudioMixerGroup> parent = nullptr);

    const std::string& Name() const { return name; }
    const std::shared_ptr<AudioMixerGroup>& Parent() const { return parent; }
    // Refuses (returns false) a parent that would make the groups a loop.
    bool SetParent(std::shared_ptr<AudioMixerGroup> value);

    // Linear gain, 0 (silent) upwards; 1 leaves the signal as it is.
    float gain = 1.f;
    bool mute = false;

    void SetVolumeDecibels(float decibels);
    // This group's gain times every parent's, 0 if any of them is muted.
    float EffectiveGain() const;

private:
    std::string name;
    std::shared_ptr<AudioMixerGroup> parent;
};

} // namespace Engine
