// Procedural poses as authored data: for each pose name, key frames per named part of a figure
// (an offset, a rotation and a scale relative to the part's rest pose) over the pose's fraction
// 0..1. See content/look/README.md for the file format.
#pragma once

#include "engine/content/Asset.h"
#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct PoseKey {
    float t = 0.f;             // fraction of the pose, 0..1
    Vec3 offset{0.f};          // added to the rest position, local units
    Vec3 rotation{0.f};        // Euler degrees applied after the rest rotation
    Vec3 scale{1.f};           // multiplies the rest scale

    // rotation as a quaternion, worked out once (again only if rotation is changed).
    const Quat& Rotation() const;

    // Filled by Rotation() on first use.
    mutable Quat _rotation = IdentityQuat;
    mutable Vec3 _rotationOf{0.f};
    mutable bool _rotationReady = false;
};

struct PosePart {
    std::string part; // path below the posed object, e.g. "Body/ArmL"
    std::vector<PoseKey> keys; // sorted by t
};

struct PoseDefinition {
    std::string name;
    std::vector<PosePart> parts;
};

// A part's pose at one instant, relative to its rest pose.
struct PartOffset {
    Vec3 offset{0.f};
    Quat rotation = IdentityQuat;
    Vec3 scale{1.f};
};

class PoseLibrary : public Asset {
public:
    std::vector<PoseDefinition> poses;
    // Seconds to blend from one pose into the next.
    float blendSeconds = 0.15f;
    // Played when the animator asks for a pose the library does not have; empty holds the rest pose.
    std::string fallbackPose = "Idle";

    const PoseDefinition* Find(std::string_view name) const;
};

// Keys interpolated smoothly at fraction t (clamped to the first and last key).
PartOffset SamplePart(const PosePart& part, float t);
PartOffset BlendOffsets(const PartOffset& a, const PartOffset& b, float weight);

} // namespace Engine
