/*
 * Turns the screen's safe area into anchors, and repeats the work only when the area or screen
 * size differs from the last one applied.
 */
#include "engine/ui/SafeAreaPanel.h"

#include "engine/core/Engine.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

void SafeAreaPanel::Refresh() {
    const Screen& screen = GetEngine().GetScreen();
    Vec2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
    if (size.x <= 0.f || size.y <= 0.f) {
        return;
    }
    auto* rect = GetComponent<RectTransform>();
    // A newly added rect has default anchors, so it skips the comparison below.
    if (!rect) {
        rect = &GetSceneObject().AddComponent<RectTransform>();
    } else if (screen.safeArea == appliedArea && size == appliedScreen) {
        return;
    }
    const Rect& area = screen.safeArea;
    // Anchors are fractions: an area from 100 to 1900 on a 2000 pixel height gives 0.05 and 0.95.
    rect->SetAnchors(Vec2(area.x, area.y) / size, Vec2(area.x + area.width, area.y + area.height) / size);
    rect->SetSizeDelta(Vec2(0.f));
    rect->SetAnchoredPosition(Vec2(0.f));
    appliedArea = area;
    appliedScreen = size;
}

} // namespace Engine
