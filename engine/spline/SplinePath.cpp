/*
 * Turns control points into samples with a position, tangent, up and running distance, and answers
 * queries from them. Editing the points leaves existing samples alone until Rebuild, which also
 * calls the listeners. Evaluate converts a percent to a local distance, lets SampleAt interpolate
 * between samples and applies the object's current transform last; Project goes the other way. The
 * sample cache is mutable so that const queries can fill it on first use.
 */
#include "engine/spline/SplinePath.h"

#include "engine/core/Guard.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <string>

namespace Engine {

namespace {

// The curve runs from p1 at t = 0 to p2 at t = 1, while p0 and p3 only shape it. Neighbouring
// segments therefore meet at their shared point.
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.f * p1) + (-p0 + p2) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * t3);
}

// The derivative of CatmullRom by t, not of unit length; at t = 0 it is half of p2 - p0.
Vec3 CatmullRomTangent(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    const float t2 = t * t;
    return 0.5f * ((-p0 + p2) + 2.f * (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t +
                   3.f * (-p0 + 3.f * p1 - 3.f * p2 + p3) * t2);
}

// A vector this short has no usable direction, and dividing by a zero length would spread NaN
// through the samples.
Vec3 SafeNormalize(const Vec3& v, const Vec3& fallback) {
    const float length = glm::length(v);
    return length > 1e-6f ? v / length : fallback;
}

// An up that is perpendicular to the direction, close to the wanted one.
Vec3 Orthogonalize(const Vec3& up, const Vec3& direction) {
    // Takes away the part of up that lies along the direction, which must be a unit vector for
    // this to work.
    Vec3 u = up - direction * glm::dot(up, direction);
    if (glm::length(u) < 1e-4f) {
        // Up ran along the direction, so almost nothing is left to normalize. The world up stands
        // in, or the forward axis when the direction itself is close to vertical.
        u = std::abs(direction.y) < 0.9f ? Axis::Up - direction * direction.y : Axis::Forward;
    }
    return glm::normalize(u);
}

} // namespace

const SplinePoint& SplinePath::GetPoint(int index) const {
    if (index < 0 || index >= PointCount()) {
        throw std::out_of_range("SplinePath: no control point " + std::to_string(index));
    }
    return points[static_cast<size_t>(index)];
}

void SplinePath::SetPoints(const std::vector<Vec3>& positions) {
    points.clear();
    for (const Vec3& p : positions) {
        // Only the position is given, so size and normal go back to their defaults.
        points.push_back(SplinePoint{p});
    }
}

void SplinePath::SetPointPosition(int index, const Vec3& localPosition) {
    if (index < 0 || index >= PointCount()) {
        throw std::out_of_range("SplinePath: no control point " + std::to_string(index));
    }
    points[static_cast<size_t>(index)].position = localPosition;
}

void SplinePath::Rebuild() {
    BuildSamples();
    std::erase_if(listeners, [](const Listener& l) { return !l.owner; });
    // A listener may add or remove listeners; walk a snapshot of the ids.
    std::vector<int> ids;
    ids.reserve(listeners.size());
    for (const Listener& l : listeners) {
        ids.push_back(l.id);
    }
    for (int id : ids) {
        // Looked up again for each id, because an earlier callback may have removed this listener
        // or made the vector move its elements.
        auto it = std::find_if(listeners.begin(), listeners.end(), [id](const Listener& l) { return l.id == id; });
        if (it != listeners.end() && it->owner) {
            // A copy, since a callback that removes its own listener would otherwise destroy the
            // function while it runs.
            std::function<void()> call = it->call;
            Guard("spline rebuild listener", call);
        }
    }
}

int SplinePath::AddRebuildListener(Object& owner, std::function<void()> listener) {
    // Ids count up and are not handed out again, so removing with an old id cannot hit a newer
    // listener.
    const int id = nextListenerId++;
    listeners.push_back(Listener{id, Ref<Object>(&owner), std::move(listener)});
    return id;
}

void SplinePath::RemoveRebuildListener(int id) {
    std::erase_if(listeners, [id](const Listener& l) { return l.id == id; });
}

const std::vector<SplineSample>& SplinePath::Samples() const {
    if (!built) {
        BuildSamples();
    }
    return samples;
}

void SplinePath::BuildSamples() const {
    // Set before the early returns, so that a path without points also counts as built and is not
    // rebuilt on each query.
    built = true;
    samples.clear();
    const size_t n = points.size();
    if (n == 0) {
        return;
    }
    if (n == 1) {
        // A single point has no tangent: the sample keeps the default direction and distance 0,
        // which makes the length 0.
        SplineSample s;
        s.position = points[0].position;
        s.up = Orthogonalize(points[0].normal, s.direction);
        s.size = points[0].size;
        samples.push_back(s);
        return;
    }
    // A straight segment needs only its two ends. At least one step is kept because t divides by
    // this number.
    const int steps = type == SplineType::Linear ? 1 : std::max(samplesPerSegment, 1);
    auto at = [this, n](int i) -> const Vec3& {
        return points[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(n) - 1))].position;
    };
    for (size_t seg = 0; seg + 1 < n; ++seg) {
        const int i = static_cast<int>(seg);
        // Mirrored neighbours at the ends keep the curve's end tangents pointing at the next point.
        const Vec3 p1 = at(i);
        const Vec3 p2 = at(i + 1);
        // With p1 = 0 and p2 = 4 on one axis the mirrored p0 is -4, so the tangent at p1 is (4 +
        // 4) / 2 = 4, the same as p2 - p1.
        const Vec3 p0 = i > 0 ? at(i - 1) : 2.f * p1 - p2;
        const Vec3 p3 = i + 2 < static_cast<int>(n) ? at(i + 2) : 2.f * p2 - p1;
        const SplinePoint& a = points[seg];
        const SplinePoint& b = points[seg + 1];
        // Later segments skip k = 0, which would repeat the previous segment's last sample. Three
        // points at 16 steps give 17 + 16 = 33 samples.
        for (int k = seg == 0 ? 0 : 1; k <= steps; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(steps);
            SplineSample s;
            if (type == SplineType::Linear) {
                s.position = glm::mix(p1, p2, t);
                s.direction = SafeNormalize(p2 - p1, Axis::Forward);
            } else {
                s.position = CatmullRom(p0, p1, p2, p3, t);
                // The tangent can vanish where control points coincide; the chord replaces it, or
                // the forward axis if that has no length either.
                s.direction = SafeNormalize(CatmullRomTangent(p0, p1, p2, p3, t), SafeNormalize(p2 - p1, Axis::Forward));
            }
            s.up = Orthogonalize(SafeNormalize(glm::mix(a.normal, b.normal, t), Axis::Up), s.direction);
            s.size = Lerp(a.size, b.size, t);
            if (!samples.empty()) {
                // Adds up straight chords, so the distances never decrease, which the binary
                // search in SampleAt relies on.
                s.distance = samples.back().distance + glm::length(s.position - samples.back().position);
            }
            samples.push_back(s);
        }
    }
}

float SplinePath::LocalLength() const {
    const auto& s = Samples();
    return s.empty() ? 0.f : s.back().distance;
}

SplineSample SplinePath::SampleAt(float distance) const {
    const auto& s = Samples();
    if (s.empty()) {
        return {};
    }
    if (distance <= 0.f || s.size() == 1) {
        return s.front();
    }
    if (distance >= s.back().distance) {
        return s.back();
    }
    // A distance strictly between 0 and the last one finds a sample that has a predecessor. With
    // samples at 0, 2 and 5, distance 3 gives a = 2, b = 5 and t = 1/3.
    auto it = std::upper_bound(s.begin(), s.end(), distance,
                               [](float d, const SplineSample& x) { return d < x.distance; });
    const SplineSample& b = *it;
    const SplineSample& a = *(it - 1);
    const float span = b.distance - a.distance;
    const float t = span > 0.f ? (distance - a.distance) / span : 0.f;
    SplineSample r;
    r.position = glm::mix(a.position, b.position, t);
    r.direction = SafeNormalize(glm::mix(a.direction, b.direction, t), a.direction);
    r.up = Orthogonalize(glm::mix(a.up, b.up, t), r.direction);
    r.size = Lerp(a.size, b.size, t);
    r.distance = distance;
    return r;
}

SplineResult SplinePath::Evaluate(float percent) const {
    percent = Clamp01(percent);
    const SplineSample s = SampleAt(percent * LocalLength());
    const Transform& t = GetTransform();
    SplineResult r;
    r.position = t.TransformPoint(s.position);
    r.direction = SafeNormalize(t.TransformVector(s.direction), Axis::Forward);
    // Uneven scale can tilt up away from the right angle, so it is made perpendicular again after
    // the transform.
    r.up = Orthogonalize(SafeNormalize(t.TransformVector(s.up), Axis::Up), r.direction);
    r.right = glm::normalize(glm::cross(r.up, r.direction));
    r.size = s.size;
    r.percent = percent;
    return r;
}

float SplinePath::Project(const Vec3& worldPoint) const {
    const auto& s = Samples();
    const float length = LocalLength();
    if (s.size() < 2 || length <= 0.f) {
        return 0.f;
    }
    const Transform& t = GetTransform();
    float bestDistance = std::numeric_limits<float>::max();
    float bestAlong = 0.f;
    // Compare in world space so that a scaled path projects the way it looks.
    Vec3 a = t.TransformPoint(s[0].position);
    for (size_t i = 1; i < s.size(); ++i) {
        const Vec3 b = t.TransformPoint(s[i].position);
        const Vec3 ab = b - a;
        const float ab2 = glm::dot(ab, ab);
        // The nearest point on the segment as a fraction, held to its ends: from (0,0,0) to
        // (4,0,0), the point (1,2,0) gives 4 / 16 = 0.25. A segment without length uses its start.
        const float u = ab2 > 0.f ? std::clamp(glm::dot(worldPoint - a, ab) / ab2, 0.f, 1.f) : 0.f;
        const float d = glm::length(worldPoint - (a + ab * u));
        // Strictly less, so of equally near places the one earliest on the path wins.
        if (d < bestDistance) {
            bestDistance = d;
            // Back to local distance, the measure Evaluate uses, so the result can be passed
            // straight to it.
            bestAlong = Lerp(s[i - 1].distance, s[i].distance, u);
        }
        a = b;
    }
    return Clamp01(bestAlong / length);
}

float SplinePath::CalculateLength() const {
    const auto& s = Samples();
    const Transform& t = GetTransform();
    float length = 0.f;
    for (size_t i = 1; i < s.size(); ++i) {
        // Differences are transformed rather than points, as only scale and rotation matter here:
        // local length 10 under a uniform scale of 2 gives 20.
        length += glm::length(t.TransformVector(s[i].position - s[i - 1].position));
    }
    return length;
}

} // namespace Engine
