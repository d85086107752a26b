// A path through control points in its object's local space, sampled on Rebuild and evaluated at
// a fraction of its length.
//
// Percent runs from 0 at the first point to 1 at the last, uniformly by distance along the path
// (measured in local space, so it stays exact under uniform scale). Moving a control point takes
// effect at the next Rebuild, which also tells the listeners (the extruded mesh, followers).
// Moving the object itself needs no rebuild: evaluation applies its current transform.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <functional>
#include <vector>

namespace Engine {

enum class SplineType {
    CatmullRom, // a smooth curve through every point
    Linear,     // straight segments between the points
};

struct SplinePoint {
    Vec3 position{0.f};
    float size = 1.f;      // scales the width of what is built along the path here
    Vec3 normal = Axis::Up; // the path's up at this point
};

// One sample of the path, in the path object's local space.
struct SplineSample {
    Vec3 position{0.f};
    Vec3 direction = Axis::Forward; // unit tangent
    Vec3 up = Axis::Up;             // unit, perpendicular to direction
    float size = 1.f;
    float distance = 0.f; // from the start, along the path
};

// A point of the path in world space, with its frame.
struct SplineResult {
    Vec3 position{0.f};
    Vec3 direction = Axis::Forward;
    Vec3 up = Axis::Up;
    Vec3 right = Axis::Right;
    float size = 1.f;
    float percent = 0.f;
};

class SplinePath : public Component {
public:
    SplineType type = SplineType::CatmullRom;
    int samplesPerSegment = 16;

    void Awake() override { Rebuild(); }

    int PointCount() const { return static_cast<int>(points.size()); }
    const SplinePoint& GetPoint(int index) const;
    void SetPoints(std::vector<SplinePoint> value) { points = std::move(value); }
    void SetPoints(const std::vector<Vec3>& positions);
    // Throws std::out_of_range for an index past the points.
    void SetPointPosition(int index, const Vec3& localPosition);

    // Recomputes the samples from the points and calls every rebuild listener.
    void Rebuild();
    // Listeners are dropped automatically once their owner object is destroyed.
    int AddRebuildListener(Object& owner, std::function<void()> listener);
    void RemoveRebuildListener(int id);

    // The samples of the last rebuild (built on first use if never rebuilt).
    const std::vector<SplineSample>& Samples() const;

    // World position and frame at a fraction of the length (clamped to [0, 1]).
    SplineResult Evaluate(float percent) const;
    Vec3 EvaluatePosition(float percent) const { return Evaluate(percent).position; }
    // The percent of the point of the path nearest to a world point.
    float Project(const Vec3& worldPoint) const;
    // Length in world units (the object's scale applied).
    float CalculateLength() const;
    // Length in the path's local units, as sampled.
    float LocalLength() const;

private:
    void BuildSamples() const;
    SplineSample SampleAt(float distance) const;

    std::vector<SplinePoint> points{SplinePoint{Vec3(0.f)}, SplinePoint{Vec3(0.f, 0.f, 1.f)}};
    mutable std::vector<SplineSample> samples;
    mutable bool built = false;
    struct Listener {
        int id;
        Ref<Object> owner;
        std::function<void()> call;
    };
    std::vector<Listener> listeners;
    int nextListenerId = 1;
};

} // namespace Engine
