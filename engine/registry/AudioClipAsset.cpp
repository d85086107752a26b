/*
 * Lets the parser write straight into out, and turns a failed parse into a content error and a
 * false result.
 */
#include "engine/registry/AudioClipAsset.h"

namespace Engine {

bool Codec<SynthDescription>::Parse(const Json& value, ContentReader& reader, SynthDescription& out) const {
    std::string error;
    if (!ParseSynthDescription(value, out, error)) {
        reader.Error("bad sound: " + error);
        return false;
    }
    return true;
}

} // namespace Engine
