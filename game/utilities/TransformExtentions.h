// Snapshots of a transform into the level records: position and rotation world or local, scale local
// or lossy, and optionally the world axes (forward, or up, right and forward).
#pragma once

#include "engine/core/Transform.h"
#include "game/levels/TransformRecords.h"

namespace BrindleGames::Utilities::Extentions::TransformExtentions {

// Builds the level records by reading a transform's getters at the moment of the call. Three base
// functions choose world or local values and local or lossy scale, and the direction variants wrap
// one of those results and add axes. This one pairs world position and rotation with the local
// scale.
inline TransformData GetTransformData(const Engine::Transform& t) {
    return {t.Position(), t.Rotation(), t.LocalScale()};
}
inline TransformData GetLocalTransformData(const Engine::Transform& t) {
    return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
}
// Differs from GetTransformData in the scale alone.
inline TransformData GetTransformDataWithLossyScale(const Engine::Transform& t) {
    return {t.Position(), t.Rotation(), t.LossyScale()};
}

inline TransformDataWithDirection GetTransformDataWithDirection(const Engine::Transform& t) {
    return {GetTransformData(t), t.Forward()};
}
// Position and rotation are local here, yet the direction is the same Forward() that the world
// variant stores.
inline TransformDataWithDirection GetLocalTransformDataWithDirection(const Engine::Transform& t) {
    return {GetLocalTransformData(t), t.Forward()};
}
inline TransformDataWithDirection GetTransformDataWithDirectionAndLossyScale(const Engine::Transform& t) {
    return {GetTransformDataWithLossyScale(t), t.Forward()};
}

// The axes fill the record by position, so the order up, right, forward must match its fields.
inline TransformDataWithDirections GetTransformDataWithDirections(const Engine::Transform& t) {
    return {GetTransformData(t), t.Up(), t.Right(), t.Forward()};
}
inline TransformDataWithDirections GetLocalTransformDataWithDirections(const Engine::Transform& t) {
    return {GetLocalTransformData(t), t.Up(), t.Right(), t.Forward()};
}
inline TransformDataWithDirections GetTransformDataWithDirectionsAndLossyScale(const Engine::Transform& t) {
    return {GetTransformDataWithLossyScale(t), t.Up(), t.Right(), t.Forward()};
}

} // namespace BrindleGames::Utilities::Extentions::TransformExtentions
