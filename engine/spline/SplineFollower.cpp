/*
 * Moves an object along a spline by a fraction of its length. Update turns the speed into a step
 * of that fraction, settles what happens at an end, places the object and only then runs the end
 * callback, which therefore sees the final pose. The atEnd flag keeps a follower resting at an end
 * from reporting its arrival again.
 */
#include "engine/spline/SplineFollower.h"

#include "engine/core/Engine.h"
#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"

#include <cmath>

namespace Engine {

void SplineFollower::SetPath(SplinePath* value) {
    path = value;
    atEnd = false;
}

void SplineFollower::SetPercent(float value) {
    percent = Clamp01(value);
    // Placed at an end by hand: resting there, so following on does not report an arrival.
    atEnd = percent >= 1.f || percent <= 0.f;
    ApplyPose();
}

void SplineFollower::Rebuild() {
    if (SplinePath* p = path.Get()) {
        p->Samples();
        ApplyPose();
    }
}

void SplineFollower::Update() {
    SplinePath* p = path.Get();
    if (!follow || !p) {
        return;
    }
    const float length = p->CalculateLength();
    // Speed 5 over 0.02 seconds on a path 10 long is a step of 0.01; a path without length gives
    // no step.
    const float step = length > 0.f ? followSpeed * GetEngine().GetTime().deltaTime / length : 0.f;
    bool arrived = false;
    if (step != 0.f) {
        float next = percent + step;
        if (endBehaviour == EndBehaviour::Loop) {
            if (next > 1.f || next < 0.f) {
                // Wraps both ways: 1.25 becomes 0.25 and -0.25 becomes 0.75.
                next -= std::floor(next);
                arrived = true;
            }
        } else if (next >= 1.f || next <= 0.f) {
            next = Clamp01(next);
            // The second test catches a single step that crosses the whole path from the opposite
            // end while atEnd is still set.
            arrived = !atEnd || (next != percent);
            atEnd = true;
        } else {
            atEnd = false;
        }
        percent = next;
    }
    ApplyPose();
    if (arrived && onEndReached) {
        Guard("spline follower end", [this] { onEndReached(*this); });
    }
}

void SplineFollower::ApplyPose() {
    SplinePath* p = path.Get();
    if (!p) {
        return;
    }
    const SplineResult r = p->Evaluate(percent);
    Transform& t = GetTransform();
    const Vec3 position = r.position + r.right * offset.x + r.up * offset.y + r.direction * offset.z;
    if (applyRotation) {
        t.SetPositionAndRotation(position, LookRotation(r.direction, r.up));
    } else {
        t.SetPosition(position);
    }
}

} // namespace Engine
