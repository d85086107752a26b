/*
 * Describes the audio types to the two registries: data assets and the records nested in them go
 * to the asset registry, scene components to the component registry. Each entry ties a name used
 * in content to a C++ member, with limits or a table of enum names where the value needs them. The
 * strings are therefore a contract with authored content: a member can be renamed freely, its
 * string cannot without changing the content too.
 */
#include "game/audio/AudioContent.h"

#include "engine/content/TypeBuilder.h"
#include "engine/registry/AudioClipAsset.h"
#include "engine/registry/AudioMixerGroupAsset.h"
#include "engine/registry/EngineContent.h"
#include "game/audio/AudioableData.h"
#include "game/audio/HapticManager.h"
#include "game/audio/Music.h"
#include "game/audio/MusicSystem.h"
#include "game/audio/Sound.h"
#include "game/audio/SoundComponent.h"
#include "game/audio/SoundSystem.h"
#include "game/audio/UiSoundComponent.h"
#include "game/audio/VibrationSystem.h"

namespace BrindleGames {

using namespace AudioSystems;
using namespace AudioSystems::Sounds;
using namespace AudioSystems::Musics;

void RegisterAudioContent(Engine::ComponentRegistry& components, Engine::AssetRegistry& assets) {
    // Clips and mixer groups are the engine's assets (AudioClipAsset, AudioMixerGroupAsset); the
    // game registers the engine's types first, a test of this folder alone may not have.
    if (!assets.Find("AudioClipAsset")) {
        // The Engine qualifier matters: this function has the same name and parameters, so an
        // unqualified call would find it first and recurse.
        Engine::RegisterAudioContent(components, assets);
    }

    // Content spells a sound type by name, so a new SoundType value needs an entry here before an
    // asset can use it.
    const Engine::EnumNames<SoundType> soundTypes = {{"None", SoundType::None},
                                                     {"ButtonClick", SoundType::ButtonClick},
                                                     {"ToggleButtonEnabled", SoundType::ToggleButtonEnabled},
                                                     {"ToggleButtonDisabled", SoundType::ToggleButtonDisabled},
                                                     {"CurrencyUpdate", SoundType::CurrencyUpdate}};
    // A Range applies to the field named just before it, so the two must stay together when fields
    // are moved.
    assets.Register<Sound>("Sound")
        .Field("type", &Sound::type, soundTypes)
        .Field("name", &Sound::name)
        .Field("clip", &Sound::clip)
        .Field("volume", &Sound::volume).Range(0, 1)
        .Field("pitch", &Sound::pitch).Range(0, 3);
    assets.Register<Music>("Music")
        .Field("type", &Music::type, {{"None", MusicType::None}, {"Music1", MusicType::Music1}})
        .Field("name", &Music::name)
        .Field("clip", &Music::clip)
        .Field("volume", &Music::volume).Range(0, 1)
        .Field("pitch", &Music::pitch).Range(0, 3)
        .Field("loop", &Music::loop);

    // Registered from the inside out: key, curve, 3D settings, then the AudioableData asset that
    // holds them, so each type is described before another one names it as a field.
    assets.Record<Engine::RolloffCurve::Key>("RolloffCurveKey")
        .Field("time", &Engine::RolloffCurve::Key::time)
        .Field("value", &Engine::RolloffCurve::Key::value).Range(0, 1);
    assets.Record<Engine::RolloffCurve>("RolloffCurve").Field("keys", &Engine::RolloffCurve::keys);
    assets.Record<ThreeDSoundSettings>("ThreeDSoundSettings")
        .Field("dopplerLevel", &ThreeDSoundSettings::dopplerLevel).Range(0, 5)
        .Field("spread", &ThreeDSoundSettings::spread).Range(0, 360)
        .Field("volumeRolloff", &ThreeDSoundSettings::volumeRolloff,
               {{"Logarithmic", Engine::AudioRolloffMode::Logarithmic},
                {"Linear", Engine::AudioRolloffMode::Linear},
                {"Custom", Engine::AudioRolloffMode::Custom}})
        .Field("distanceMin", &ThreeDSoundSettings::distanceMin).Range(0, 1e6)
        .Field("distanceMax", &ThreeDSoundSettings::distanceMax).Range(0, 1e6)
        .Field("distanceCurve", &ThreeDSoundSettings::distanceCurve);
    // The member defaults lie within these limits, for example priority 128 in 0 to 256, so an
    // asset that leaves fields out still holds values in range.
    assets.Register<AudioableData>("AudioableData")
        .Field("priority", &AudioableData::priority).Range(0, 256)
        .Field("volume", &AudioableData::volume).Range(0, 1)
        .Field("pitch", &AudioableData::pitch).Range(0, 3)
        .Field("stereoPan", &AudioableData::stereoPan).Range(-1, 1)
        .Field("spatialBlend", &AudioableData::spatialBlend).Range(0, 1)
        .Field("reverbZoneMix", &AudioableData::reverbZoneMix).Range(0, 1.1)
        .Field("threeDSoundSettings", &AudioableData::threeDSoundSettings);

    components.Register<SoundSystem>("SoundSystem")
        .Field("soundMixerGroup", &SoundSystem::soundMixerGroup)
        .Field("uiSounds", &SoundSystem::uiSounds);
    // The order of musicList counts: the look-up in MusicSystem returns the first match, so of two
    // pieces with the same type only the earlier is found by type.
    components.Register<MusicSystem>("MusicSystem")
        .Field("musicMixerGroup", &MusicSystem::musicMixerGroup)
        .Field("musicList", &MusicSystem::musicList);
    components.Register<SoundComponent>("SoundComponent")
        .Field("audioableData", &SoundComponent::audioableData)
        .Field("sounds", &SoundComponent::sounds);
    components.Register<UiSoundComponent>("UiSoundComponent").Field("sound", &UiSoundComponent::sound);
    // These two have no authored fields; they are registered so that a scene can name them.
    components.Register<Vibration::VibrationSystem>("VibrationSystem");
    components.Register<Vibration::HapticManager>("HapticManager");
}

} // namespace BrindleGames
