// Every button and switch of the HUD, the end screens and the settings pop-up is big enough for a
// thumb: at least 48 dp on its shorter side on phone screens.
//
// A dp is a point of the operating system (a CSS pixel on the web): the surface has width × ratio
// pixels for a screen `width` dp wide. The canvas draws one canvas unit as ScaleFactorFor(scaler,
// surface) surface pixels, so a rect of `u` canvas units is u × factor / ratio dp. The canvas's size
// in canvas units is the surface divided by the factor, and the element is laid out in it, so rects
// stretched by their anchors are measured at the size they really get.
#include "engine/ui/Canvas.h"
#include "tests/support/HudElements.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace TouchTargetTest {

using HudElements::Box;

constexpr float SmallestTarget = 48.f; // dp

struct Phone {
    const char* name;
    float widthDp, heightDp, pixelRatio;
};
// Phones held upright: the small 16:9 baseline (the canvas's own shape, where it fits both ways),
// a narrow 20:9 one, and a common larger one with an odd pixel ratio.
const Phone Phones[] = {{"small 16:9", 360.f, 640.f, 2.f},
                        {"narrow 20:9", 360.f, 800.f, 3.f},
                        {"large 20:9", 412.f, 915.f, 2.625f}};

const char* const Templates[] = {"windows/GamePlayWindow", "windows/GameWonWindow",
                                 "windows/GameFailedWindow", "popups/SettingsPopUp"};

Engine::CanvasScaler ScalerOf(const HudElements::Json& root) {
    Engine::CanvasScaler scaler;
    if (const auto* canvas = HudElements::Component(root, "Canvas")) {
        const auto& fields = canvas->at("fields");
        if (fields.contains("scaler") && fields["scaler"].value("mode", "") == "Expand") {
            scaler.mode = Engine::CanvasScaleMode::Expand;
        }
    }
    // A pop-up or window without its own canvas sits on the boot interface canvas, which expands.
    else {
        scaler.mode = Engine::CanvasScaleMode::Expand;
    }
    return scaler;
}

TEST(TouchTargets, EveryButtonAndSwitchIsAtLeast48DpOnPhones) {
    int measured = 0;
    for (const char* key : Templates) {
        const HudElements::Json root = HudElements::ReadTemplate(key);
        std::vector<std::string> paths;
        HudElements::PathsWith(root, {"Button", "Toggle"}, "", paths);
        EXPECT_FALSE(paths.empty()) << key << " has no button";
        const Engine::CanvasScaler scaler = ScalerOf(root);
        for (const Phone& phone : Phones) {
            const Engine::Vec2 surface{phone.widthDp * phone.pixelRatio, phone.heightDp * phone.pixelRatio};
            const float factor = Engine::ScaleFactorFor(scaler, surface);
            const Box canvas{0.f, 0.f, surface.x / factor, surface.y / factor};
            for (const std::string& path : paths) {
                // The root's own button (a pop-up's backdrop) covers the screen; its path is empty.
                const HudElements::Element e = path.empty()
                                                   ? HudElements::Element{key, canvas, {}, root, true}
                                                   : HudElements::Find(key, path, canvas);
                ASSERT_TRUE(e.found) << e.path;
                const float shorter = std::min(e.box.Width(), e.box.Height()) * factor / phone.pixelRatio;
                EXPECT_GE(shorter, SmallestTarget) << e.path << " on a " << phone.name << " phone";
                ++measured;
            }
        }
    }
    EXPECT_GT(measured, 0);
}

} // namespace TouchTargetTest
