/*
 * Finds poses by name and samples a part's keys at a fraction of the pose. SamplePart picks the
 * two keys around the fraction, eases the weight and blends them, with rotations going through
 * each key's cached quaternion.
 */
#include "engine/render/PoseLibrary.h"

#include <algorithm>

namespace Engine {

// The first match wins. The pointer leads into poses, so changing that list can leave it dangling.
const PoseDefinition* PoseLibrary::Find(std::string_view name) const {
    for (const PoseDefinition& p : poses) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

const Quat& PoseKey::Rotation() const {
    // Comparing with the angles last converted catches edits to rotation.
    if (!_rotationReady || _rotationOf != rotation) {
        _rotation = EulerToQuat(rotation);
        _rotationOf = rotation;
        _rotationReady = true;
    }
    return _rotation;
}

namespace {
PartOffset FromKey(const PoseKey& k) { return {k.offset, k.Rotation(), k.scale}; }
} // namespace

PartOffset BlendOffsets(const PartOffset& a, const PartOffset& b, float weight) {
    return {glm::mix(a.offset, b.offset, weight), glm::slerp(a.rotation, b.rotation, weight),
            glm::mix(a.scale, b.scale, weight)};
}

PartOffset SamplePart(const PosePart& part, float t) {
    const auto& keys = part.keys;
    if (keys.empty()) {
        return {};
    }
    if (t <= keys.front().t || keys.size() == 1) {
        return FromKey(keys.front());
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].t) {
            // With keys at 0.2 and 0.6, t = 0.3 gives u = 0.25, eased to about 0.156. A span of
            // almost nothing takes the later key instead of dividing by it.
            float span = keys[i].t - keys[i - 1].t;
            float u = span > 1e-6f ? (t - keys[i - 1].t) / span : 1.f;
            u = u * u * (3.f - 2.f * u); // eases in and out of every key, as hand-keyed limbs do
            return BlendOffsets(FromKey(keys[i - 1]), FromKey(keys[i]), u);
        }
    }
    return FromKey(keys.back());
}

} // namespace Engine
