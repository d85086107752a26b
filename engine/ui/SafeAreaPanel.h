// Fits its RectTransform to the screen's safe area (the part free of notches and rounded
// corners), so that windows parented to it stay tappable on every phone. It should sit directly
// under a full-screen canvas; it refits whenever the screen or its safe area changes.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Input.h"

namespace Engine {

class SafeAreaPanel : public Component {
public:
    void Refresh();

    void OnEnable() override { Refresh(); }
    void Update() override { Refresh(); }

private:
    Rect appliedArea{};
    Vec2 appliedScreen{0.f};
};

} // namespace Engine
