// The game's screens on every shape of screen it runs on: phones taller than the portrait layout, the
// desktop window at its start size and resized wide, a tablet. Each screen canvas must hold the whole
// 1080 x 1920 layout, or its panels and texts run off the edges.
#include "app/runner/GameInstall.h"
#include "app/runner/Session.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

namespace {

struct ScreenShape {
    const char* name;
    int width;
    int height;
};

class ScreenShapes : public testing::TestWithParam<ScreenShape> {};

TEST_P(ScreenShapes, EveryScreenCanvasHoldsTheWholeLayout) {
    Runner::Options o;
    o.contentDir = BAGDASH_CONTENT_DIR;
    o.width = GetParam().width;
    o.height = GetParam().height;
    Runner::Session session(o);
    session.SetInstaller(Runner::InstallGame);
    std::string error;
    ASSERT_TRUE(session.Boot(error)) << error;
    for (int i = 0; i < 600 && session.Trace().Find("TutorialAppearingCompletedEvent") < 0; ++i) {
        ASSERT_TRUE(session.Step());
    }
    ASSERT_GE(session.Trace().Find("TutorialAppearingCompletedEvent"), 0)
        << "the level never invited a touch";

    const float width = static_cast<float>(GetParam().width);
    const float height = static_cast<float>(GetParam().height);
    int checked = 0;
    // Windows not shown yet count too: the won and failed screens come up on this same screen later.
    for (Engine::Canvas* canvas : session.GetEngine().FindAllOfType<Engine::Canvas>(true)) {
        if (!canvas->IsRootCanvas() || canvas->RenderMode() == Engine::RenderMode::WorldSpace) {
            continue;
        }
        ++checked;
        const Engine::Vec2 reference = canvas->scaler.referenceResolution;
        const float scale = canvas->ScaleFactor();
        ASSERT_GT(scale, 0.f);
        EXPECT_GE(width / scale, reference.x - 0.5f) << canvas->GetSceneObject().Name() << ": "
                                                     << width / scale << " units wide on " << GetParam().name;
        EXPECT_GE(height / scale, reference.y - 0.5f)
            << canvas->GetSceneObject().Name() << ": " << height / scale << " units tall on "
            << GetParam().name;
    }
    EXPECT_GE(checked, 3);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenShapes,
                         testing::Values(ScreenShape{"Phone", 1080, 2340}, ScreenShape{"Window", 540, 960},
                                         ScreenShape{"WideWindow", 1920, 1080},
                                         ScreenShape{"SquareWindow", 1280, 1024},
                                         ScreenShape{"Tablet", 1536, 2048}),
                         [](const testing::TestParamInfo<ScreenShape>& info) { return info.param.name; });

} // namespace
