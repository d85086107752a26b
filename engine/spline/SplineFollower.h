// Keeps its object on a path at a position fraction and, while following, moves it along the path
// at a speed in world units per second (scaled time, in Update).
//
// End behaviour: with EndBehaviour::Stop (the default) the fraction clamps at the end it travels
// towards (1 forwards, 0 with a negative speed), the follower stays there and onEndReached runs
// once per arrival; with EndBehaviour::Loop it wraps round and onEndReached runs at each wrap.
// SetPercent places the object without running onEndReached.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/spline/SplinePath.h"

#include <functional>

namespace Engine {

enum class EndBehaviour { Stop, Loop };

class SplineFollower : public Component {
public:
    float followSpeed = 0.f;
    bool follow = true;
    // Turn the object to look along the path (forward = path direction, up = path up).
    bool applyRotation = true;
    // Offset from the path in its frame: x along right, y along up, z along the direction.
    Vec3 offset{0.f};
    EndBehaviour endBehaviour = EndBehaviour::Stop;
    std::function<void(SplineFollower&)> onEndReached;

    void SetPath(SplinePath* path);
    SplinePath* GetPath() const { return path.Get(); }

    // Places the object at the fraction (clamped to [0, 1]) at once, with no end notification.
    void SetPercent(float percent);
    float GetPercent() const { return percent; }
    // Re-reads the path (building it if it never was) and places the object at its fraction.
    void Rebuild();

    void Update() override;

private:
    void ApplyPose();

    Ref<SplinePath> path;
    float percent = 0.f;
    bool atEnd = false; // resting at the end it travelled to; cleared when it leaves
};

} // namespace Engine
