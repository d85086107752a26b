/*
 * Builds a mixer group once, parents first, and returns the cached one afterwards.
 */
#include "engine/registry/AudioMixerGroupAsset.h"

#include <stdexcept>

namespace Engine {

const std::shared_ptr<AudioMixerGroup>& AudioMixerGroupAsset::Group() const {
    if (_group) {
        return _group;
    }
    if (making) {
        throw std::invalid_argument("mixer group '" + Key() + "' is its own ancestor");
    }
    // Marks this asset as in progress: with A under B and B under A, the second call on A finds
    // the mark and throws.
    making = true;
    std::shared_ptr<AudioMixerGroup> parentGroup;
    try {
        parentGroup = parent ? parent->Group() : nullptr;
    } catch (...) {
        // Without this reset, a later call would report a loop whatever the first failure was.
        making = false;
        throw;
    }
    making = false;
    std::string groupName = name;
    if (groupName.empty()) {
        // The key "audio/Master" gives "Master"; a key without a slash is used whole.
        size_t slash = Key().rfind('/');
        groupName = slash == std::string::npos ? Key() : Key().substr(slash + 1);
    }
    _group = std::make_shared<AudioMixerGroup>(groupName, gain, parentGroup);
    _group->mute = mute;
    return _group;
}

} // namespace Engine
