/*
 * Computes an element's rect from its parent's rect, climbing until a parent has no RectTransform,
 * and converts between anchored positions and the local position held in the Transform. Neither
 * the rect nor the anchored position is stored, so a new anchor, pivot or size would silently
 * shift the anchored position if the local position stayed. ChangeLayout rewrites it for the
 * element itself, and ChildrenFollow does so for the elements below.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {
Vec2 Min(const Rect& r) {
    return {r.x, r.y};
}
Vec2 SizeOf(const Rect& r) {
    return {r.width, r.height};
}
} // namespace

// A parent 400 wide with anchors 0 and 1 and a sizeDelta of -20 gives a width of 380; a pivot of
// 0.5 then puts the left edge at -190.
Rect RectTransform::RectIn(const Rect& parentRect) const {
    Vec2 size = SizeOf(parentRect) * (anchorMax - anchorMin) + sizeDelta;
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// With a parent rect from -200 to 200 and anchors 0.25 and 0.75, a pivot of 0 refers to -100 and a
// pivot of 0.5 to 0.
Vec2 RectTransform::AnchorReferenceIn(const Rect& parentRect) const {
    return Min(parentRect) + SizeOf(parentRect) * (anchorMin + (anchorMax - anchorMin) * pivot);
}

RectTransform* RectTransform::ParentRectTransform() const {
    const Transform* parent = GetTransform().Parent();
    return parent ? parent->GetSceneObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRect() const {
    RectTransform* parent = ParentRectTransform();
    return parent ? parent->GetRect() : Rect{};
}

Rect RectTransform::GetRect() const {
    return RectIn(ParentRect());
}

Vec2 RectTransform::Size() const {
    return SizeOf(GetRect());
}

Vec2 RectTransform::AnchoredPosition() const {
    return Vec2(GetTransform().LocalPosition()) - AnchorReferenceIn(ParentRect());
}

void RectTransform::SetAnchoredPosition(Vec2 value) {
    Transform& t = GetTransform();
    Vec2 p = AnchorReferenceIn(ParentRect()) + value;
    t.SetLocalPosition({p.x, p.y, t.LocalPosition().z});
}

Vec3 RectTransform::AnchoredPosition3D() const {
    return {AnchoredPosition(), GetTransform().LocalPosition().z};
}

void RectTransform::SetAnchoredPosition3D(const Vec3& value) {
    Vec2 p = AnchorReferenceIn(ParentRect()) + Vec2(value);
    GetTransform().SetLocalPosition({p.x, p.y, value.z});
}

Vec2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - sizeDelta * pivot;
}

Vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + sizeDelta * (Vec2(1.f) - pivot);
}

// Moves the lower left corner while the upper right one stays. With a pivot of 0.5, raising the
// offset by 10 takes 10 off the size and adds 5 to the anchored position.
void RectTransform::SetOffsetMin(Vec2 value) {
    Vec2 offset = value - OffsetMin();
    Vec2 anchored = AnchoredPosition() + offset * (Vec2(1.f) - pivot);
    ChangeLayout([&] { sizeDelta -= offset; });
    SetAnchoredPosition(anchored);
}

void RectTransform::SetOffsetMax(Vec2 value) {
    Vec2 offset = value - OffsetMax();
    Vec2 anchored = AnchoredPosition() + offset * pivot;
    ChangeLayout([&] { sizeDelta += offset; });
    SetAnchoredPosition(anchored);
}

// The rect and anchored position must be read before the change runs, since both are derived from
// the fields it alters. The element is put back first, then its children are moved from the old
// rect to the new one.
template <class F> void RectTransform::ChangeLayout(F&& change) {
    Rect oldRect = GetRect();
    Vec2 anchored = AnchoredPosition();
    change();
    ++layoutVersion;
    SetAnchoredPosition(anchored);
    ChildrenFollow(oldRect);
}

void RectTransform::SetAnchorMin(Vec2 value) {
    ChangeLayout([&] { anchorMin = value; });
}

void RectTransform::SetAnchorMax(Vec2 value) {
    ChangeLayout([&] { anchorMax = value; });
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    ChangeLayout([&] {
        anchorMin = min;
        anchorMax = max;
    });
}

void RectTransform::SetPivot(Vec2 value) {
    ChangeLayout([&] { pivot = value; });
}

void RectTransform::SetSizeDelta(Vec2 value) {
    ChangeLayout([&] { sizeDelta = value; });
}

void RectTransform::ChildrenFollow(const Rect& oldRect) {
    Rect newRect = GetRect();
    // The recursion ends here for a child whose size does not depend on its parent, such as one
    // with coinciding anchors.
    if (newRect == oldRect) {
        return;
    }
    Transform& t = GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        Transform& childTransform = t.GetChild(i);
        auto* child = childTransform.GetSceneObject().GetComponent<RectTransform>();
        if (!child) {
            continue;
        }
        Vec3 local = childTransform.LocalPosition();
        // The child's local position still belongs to the old rect, so the old reference point
        // recovers its anchored position.
        Vec2 anchored = Vec2(local) - child->AnchorReferenceIn(oldRect);
        Rect childOld = child->RectIn(oldRect);
        Vec2 p = child->AnchorReferenceIn(newRect) + anchored;
        childTransform.SetLocalPosition({p.x, p.y, local.z});
        // The child's own GetRect already answers for the new layout, so its former rect has to be
        // handed down.
        child->ChildrenFollow(childOld);
    }
}

void RectTransform::OnTransformParentChanged(Transform* oldParent, bool worldPositionStays) {
    const RectTransform* before =
        oldParent ? oldParent->GetSceneObject().GetComponent<RectTransform>() : nullptr;
    const Rect oldParentRect = before ? before->GetRect() : Rect{};
    if (!worldPositionStays) {
        const Vec3 local = GetTransform().LocalPosition();
        // The local position is still measured from the old parent's reference point; the setter
        // adds the new parent's one.
        SetAnchoredPosition3D({Vec2(local) - AnchorReferenceIn(oldParentRect), local.z});
    }
    ChildrenFollow(RectIn(oldParentRect));
}

std::array<Vec3, 4> RectTransform::GetWorldCorners() const {
    Rect r = GetRect();
    const Transform& t = GetTransform();
    return {t.TransformPoint({r.x, r.y, 0}), t.TransformPoint({r.x, r.y + r.height, 0}),
            t.TransformPoint({r.x + r.width, r.y + r.height, 0}), t.TransformPoint({r.x + r.width, r.y, 0})};
}

} // namespace Engine
