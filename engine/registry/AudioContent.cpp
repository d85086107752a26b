/*
 * Describes the audio assets and components to the content registries. A clip asset makes its clip
 * as soon as its synth description is applied, and a source that refers to the asset copies the
 * shared pointer to that clip. Mixer group assets hold plain values, from which Group() builds the
 * live group when it is first asked for.
 */
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/registry/AudioClipAsset.h"
#include "engine/registry/AudioMixerGroupAsset.h"
#include "engine/registry/EngineContent.h"

namespace Engine {

void RegisterAudioContent(ComponentRegistry& components, AssetRegistry& assets) {
    assets.Register<AudioClipAsset>("AudioClipAsset")
        .Property<SynthDescription>("synth",
                                    [](AudioClipAsset& a, SynthDescription d) {
                                        // An unnamed sound takes its asset key as its name. This
                                        // has to come before the clip is made, because the clip is
                                        // built from d.
                                        if (d.name.empty()) {
                                            d.name = a.Key();
                                        }
                                        // Uses d before the next line moves it away; in the other
                                        // order the clip would be made from a moved-from
                                        // description.
                                        a.clip = std::make_shared<const AudioClip>(SynthesizeClipLater(d));
                                        a.description = std::move(d);
                                    })
        .Required();
    // Group() copies gain and mute when it makes the group, so later changes to these fields do
    // not reach a group that already exists.
    assets.Register<AudioMixerGroupAsset>("AudioMixerGroupAsset")
        .Field("name", &AudioMixerGroupAsset::name)
        .Field("gain", &AudioMixerGroupAsset::gain)
        .Range(0, 1e3)
        .Field("mute", &AudioMixerGroupAsset::mute)
        .Field("parent", &AudioMixerGroupAsset::parent);

    // Key values lie between 0 and 1, while time has no limit here.
    components.Record<RolloffCurve::Key>("RolloffKey")
        .Field("time", &RolloffCurve::Key::time)
        .Field("value", &RolloffCurve::Key::value)
        .Range(0, 1);
    components.Record<RolloffCurve>("RolloffCurve").Field("keys", &RolloffCurve::keys);
    components.Register<AudioSource>("AudioSource")
        .Property<const AudioClipAsset*>(
            "clip", [](AudioSource& s, const AudioClipAsset* a) { s.clip = a ? a->clip : nullptr; })
        .Property<const AudioMixerGroupAsset*>("outputAudioMixerGroup",
                                               [](AudioSource& s, const AudioMixerGroupAsset* a) {
                                                   // This may build the group and its parents on the
                                                   // spot, so a loop of parents throws from here. No
                                                   // asset means no group.
                                                   s.outputAudioMixerGroup = a ? a->Group() : nullptr;
                                               })
        .Field("volume", &AudioSource::volume)
        .Range(0, 1)
        .Field("pitch", &AudioSource::pitch)
        .Range(0, 3)
        .Field("loop", &AudioSource::loop)
        .Field("mute", &AudioSource::mute)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Range(0, 1)
        .Field("rolloffMode", &AudioSource::rolloffMode,
               {{"Logarithmic", AudioRolloffMode::Logarithmic},
                {"Linear", AudioRolloffMode::Linear},
                {"Custom", AudioRolloffMode::Custom}})
        .Field("minDistance", &AudioSource::minDistance)
        .Range(0, 1e9)
        .Field("maxDistance", &AudioSource::maxDistance)
        .Range(0, 1e9)
        .Field("customRolloffCurve", &AudioSource::customRolloffCurve)
        .Field("dopplerLevel", &AudioSource::dopplerLevel)
        .Range(0, 5)
        .Field("spread", &AudioSource::spread)
        .Range(0, 360)
        .Field("priority", &AudioSource::priority)
        .Range(0, 256)
        .Field("panStereo", &AudioSource::panStereo)
        .Range(-1, 1)
        .Field("reverbZoneMix", &AudioSource::reverbZoneMix)
        .Range(0, 1.1);

    components.Register<AudioListener>("AudioListener");
}

} // namespace Engine
