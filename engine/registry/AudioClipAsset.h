// A sound as a data asset, shared by every AudioSource that names its key. For now sounds are
// synthesised from a description (see AudioSynth.h) when the asset loads:
//   { "type": "AudioClipAsset", "fields": { "synth": { "waveform": "sine", "frequency": 660, ... } } }
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSynth.h"
#include "engine/content/Asset.h"
#include "engine/content/FieldCodecs.h"

#include <memory>

namespace Engine {

class AudioClipAsset : public Asset {
public:
    SynthDescription description;
    std::shared_ptr<const AudioClip> clip;
};

// A synth description read with ParseSynthDescription; its problems become content errors.
template <> struct Codec<SynthDescription> : PlainCodec<SynthDescription> {
    static std::string TypeName() { return "synth description"; }
    bool Parse(const Json& value, ContentReader& reader, SynthDescription& out) const;
};

} // namespace Engine
