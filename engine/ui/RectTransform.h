// The layout of a UI element inside its parent's rectangle: anchors, pivot, anchored position and
// size, the way designers author screens.
//
// The element's position lives in its object's Transform (whose local scale and rotation also
// apply): local position = the anchor reference point in the parent's rect + anchored position,
// where the reference point is the point of the anchor box at the pivot's fraction. Changing the
// anchors, pivot or size of an element keeps its own and its children's anchored positions, as
// designers expect when a screen is resized; moving an element under another parent lays it out in
// the new parent's rect the same way. Rects are in the element's local space, relative to
// its pivot; canvas units are pixels divided by the canvas scale factor.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"

#include <array>

namespace Engine {

class RectTransform : public Component {
public:
    Vec2 AnchorMin() const { return anchorMin; }
    void SetAnchorMin(Vec2 value);
    Vec2 AnchorMax() const { return anchorMax; }
    void SetAnchorMax(Vec2 value);
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 Pivot() const { return pivot; }
    void SetPivot(Vec2 value);
    // Size beyond the anchor box (equal to the size when both anchors coincide).
    Vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vec2 value);

    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 value);
    // With the local z, which the anchors do not touch.
    Vec3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(const Vec3& value);
    // Corners of the rect relative to the anchor corners.
    Vec2 OffsetMin() const;
    void SetOffsetMin(Vec2 value);
    Vec2 OffsetMax() const;
    void SetOffsetMax(Vec2 value);

    // The rect in local space, relative to the pivot.
    Rect GetRect() const;
    Vec2 Size() const;
    // The parent's rect (none under a plain Transform or at the root: a zero rect).
    Rect ParentRect() const;
    RectTransform* ParentRectTransform() const;
    // Bottom-left, top-left, top-right, bottom-right, in world space (for a screen-space overlay
    // canvas the world is the screen in pixels).
    std::array<Vec3, 4> GetWorldCorners() const;

    // Changes whenever the anchors, pivot or size change, so that layouts derived from them can be
    // kept while it stays the same.
    uint64_t LayoutVersion() const { return layoutVersion; }

    // Pure layout maths, for a parent rect.
    Rect RectIn(const Rect& parentRect) const;
    Vec2 AnchorReferenceIn(const Rect& parentRect) const;

    // Moved under another parent: laid out again in the new parent's rect, keeping the anchored
    // position (or, when the world pose was kept, the position), and everything below follows the
    // element's new rect.
    void OnTransformParentChanged(Transform* oldParent, bool worldPositionStays) override;

private:
    // Keeps the anchored positions below this element when its rect changes from oldRect.
    void ChildrenFollow(const Rect& oldRect);
    template <class F> void ChangeLayout(F&& change);

    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 sizeDelta{100.f};
    uint64_t layoutVersion = 0;
};

} // namespace Engine
