// Snapshots of a transform that gameplay code passes around instead of the live transform.
#pragma once

#include "engine/camera/CameraView.h"
#include "engine/core/Math.h"

#include <glm/geometric.hpp>

namespace BrindleGames {

// Position, rotation and scale, in whichever space the producer chose.
class TransformData {
public:
    TransformData() = default;
    TransformData(Engine::Vec3 position, Engine::Quat rotation, Engine::Vec3 scale)
        : position(position), rotation(rotation), scale(scale) {}

    Engine::Vec3 Position() const { return position; }
    Engine::Quat Rotation() const { return rotation; }
    Engine::Vec3 Scale() const { return scale; }

private:
    Engine::Vec3 position{0.f};
    Engine::Quat rotation = Engine::IdentityQuat;
    Engine::Vec3 scale{1.f};
};

namespace detail {
// A near-zero forward gives a zero direction rather than NaNs.
inline Engine::Vec3 SafeNormalize(Engine::Vec3 v) {
    float length = glm::length(v);
    return length > 1e-5f ? v / length : Engine::Vec3(0.f);
}
} // namespace detail

// A snapshot with a ray from its position along its facing direction.
class TransformDataWithDirection {
public:
    TransformDataWithDirection() = default;
    TransformDataWithDirection(const TransformData& data, const Engine::Ray& ray) : transformData(data), ray(ray) {}
    TransformDataWithDirection(const TransformData& data, Engine::Vec3 forward)
        : transformData(data), ray{data.Position(), detail::SafeNormalize(forward)} {}
    TransformDataWithDirection(Engine::Vec3 position, Engine::Quat rotation, Engine::Vec3 localScale,
                               const Engine::Ray& ray)
        : transformData(position, rotation, localScale), ray(ray) {}
    TransformDataWithDirection(Engine::Vec3 position, Engine::Quat rotation, Engine::Vec3 localScale,
                               Engine::Vec3 forward)
        : transformData(position, rotation, localScale), ray{position, detail::SafeNormalize(forward)} {}

    const BrindleGames::TransformData& TransformData() const { return transformData; }
    const Engine::Ray& Ray() const { return ray; }

private:
    BrindleGames::TransformData transformData;
    Engine::Ray ray;
};

// A snapshot with the transform's three axes, stored as given.
class TransformDataWithDirections {
public:
    TransformDataWithDirections() = default;
    TransformDataWithDirections(const TransformData& data, Engine::Vec3 up, Engine::Vec3 right, Engine::Vec3 forward)
        : transformData(data), up(up), right(right), forward(forward) {}
    TransformDataWithDirections(Engine::Vec3 position, Engine::Quat rotation, Engine::Vec3 localScale, Engine::Vec3 up,
                                Engine::Vec3 right, Engine::Vec3 forward)
        : transformData(position, rotation, localScale), up(up), right(right), forward(forward) {}

    const BrindleGames::TransformData& TransformData() const { return transformData; }
    Engine::Vec3 Up() const { return up; }
    Engine::Vec3 Right() const { return right; }
    Engine::Vec3 Forward() const { return forward; }

private:
    BrindleGames::TransformData transformData;
    Engine::Vec3 up{0.f, 1.f, 0.f};
    Engine::Vec3 right{1.f, 0.f, 0.f};
    Engine::Vec3 forward{0.f, 0.f, 1.f};
};

} // namespace BrindleGames
