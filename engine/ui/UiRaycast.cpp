#include "engine/ui/UiRaycast.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
// Solves origin + t * direction = o + u * ax + v * ay for (u, v) on the element's plane.
bool IntersectPlane(const Mat4& m, const Ray& ray, bool forwardOnly, Vec2& local) {
    Vec3 ax(m[0]), ay(m[1]), o(m[3]);
    glm::mat3 a(ax, ay, -ray.direction);
    float det = glm::determinant(a);
    if (std::abs(det) < 1e-12f) {
        return false;
    }
    Vec3 solution = glm::inverse(a) * (ray.origin - o);
    if (forwardOnly && solution.z < 0.f) {
        return false;
    }
    local = {solution.x, solution.y};
    return true;
}

} // namespace

bool ScreenPointToLocalPoint(const RectTransform& rect, Vec2 screen, const Camera* camera, Vec2& local) {
    const Mat4& m = rect.GetTransform().LocalToWorldMatrix();
    if (camera) {
        return IntersectPlane(m, camera->ScreenPointToRay(screen), true, local);
    }
    return IntersectPlane(m, Ray{Vec3(screen, 0.f), Axis::Forward}, false, local);
}

bool ScreenPointToLocalPoint(const RectTransform& rect, Vec2 screen, Vec2& local) {
    auto* canvas = rect.GetSceneObject().GetComponentInParent<Canvas>(true);
    Camera* camera = canvas && !canvas->IsOverlay() ? canvas->EventCamera() : nullptr;
    if (canvas && !canvas->IsOverlay() && !camera) {
        return false;
    }
    return ScreenPointToLocalPoint(rect, screen, camera, local);
}

std::vector<UiRaycastHit> RaycastAll(Engine& engine, Vec2 screen) {
    UiRaycaster raycaster;
    return raycaster.RaycastAll(engine, screen);
}

const std::vector<UiRaycastHit>& UiRaycaster::RaycastAll(Engine& engine, Vec2 screen) {
    candidates.clear();
    // Room for every target at once, taken when the UI grows, so that a pointer moving onto a
    // deeper stack of elements in a steady frame does not grow the buffers.
    const size_t targets = engine.Enabled<Graphic>().size();
    if (candidates.capacity() < targets) {
        const size_t room = std::max<size_t>(targets * 2, 64);
        candidates.reserve(room);
        hits.reserve(room);
    }
    for (Graphic* g : engine.Enabled<Graphic>()) {
        if (!g->raycastTarget) {
            continue;
        }
        RectTransform* rect = g->GetRectTransform();
        if (!rect) {
            continue;
        }
        // The cheap test first: most targets are nowhere near the point.
        auto* canvas = g->GetSceneObject().GetComponentInParent<Canvas>();
        if (!canvas || !canvas->IsActiveAndEnabled()) {
            continue;
        }
        bool overlay = canvas->IsOverlay();
        Camera* camera = overlay ? nullptr : canvas->EventCamera();
        if (!overlay && !camera) {
            continue; // a world-space canvas without an event camera takes no pointers
        }
        Vec2 local;
        if (!ScreenPointToLocalPoint(*rect, screen, camera, local) || !rect->GetRect().Contains(local)) {
            continue;
        }
        if (!EffectiveCanvasGroup(g->GetSceneObject()).blocksRaycasts) {
            continue;
        }
        candidates.push_back(
            {{g, canvas}, overlay, camera ? camera->depth : 0.f, canvas->SortingCanvas().sortingOrder});
    }
    // Few candidates: an insertion sort, top-most first, with hierarchy order deciding last.
    auto above = [&](const Candidate& a, const Candidate& b) {
        if (a.overlay != b.overlay) {
            return a.overlay;
        }
        if (a.cameraDepth != b.cameraDepth) {
            return a.cameraDepth > b.cameraDepth;
        }
        if (a.sortingOrder != b.sortingOrder) {
            return a.sortingOrder > b.sortingOrder;
        }
        return engine.SceneOrderBefore(b.hit.graphic->GetSceneObject(), a.hit.graphic->GetSceneObject());
    };
    for (size_t i = 1; i < candidates.size(); ++i) {
        Candidate item = candidates[i];
        size_t j = i;
        for (; j > 0 && above(item, candidates[j - 1]); --j) {
            candidates[j] = candidates[j - 1];
        }
        candidates[j] = item;
    }
    hits.clear();
    for (const Candidate& c : candidates) {
        hits.push_back(c.hit);
    }
    return hits;
}

} // namespace Engine
