// How a scene object's own audio source is set up: level, pitch, panning and its 3D placement.
// Plain authored data, read by SoundComponent.
#pragma once

#include "engine/audio/AudioRolloff.h"
#include "engine/content/Asset.h"

namespace BrindleGames::AudioSystems {

struct ThreeDSoundSettings {
    float dopplerLevel = 1.f;
    float spread = 0.f;
    Engine::AudioRolloffMode volumeRolloff = Engine::AudioRolloffMode::Custom;
    float distanceMin = 1.f;
    float distanceMax = 500.f;
    // A straight fall from full level at the source to silence at the maximum distance.
    Engine::RolloffCurve distanceCurve;
};

class AudioableData final : public Engine::Asset {
public:
    int priority = 128;
    float volume = 1.f;
    float pitch = 1.f;
    float stereoPan = 0.f;
    float spatialBlend = 1.f;
    float reverbZoneMix = 1.f;
    ThreeDSoundSettings threeDSoundSettings;
};

} // namespace BrindleGames::AudioSystems
