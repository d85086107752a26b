// Pictures through the whole pipeline: the runner boots the fixture content, the renderer draws
// it offscreen, and the pixels where the objects should be have their colours.
#include "app/screenshot/Screenshot.h"
#include "engine/camera/CameraView.h"
#include "tests/engine/render/GpuLeaks.h"

#include <gtest/gtest.h>

#include <set>

namespace Engine {
namespace {

// Used both for the picture's size and for the projection in Seen, which must agree or the samples
// land on the wrong pixels.
constexpr int Width = 270, Height = 480;

struct Rgb {
    int r, g, b;
};

// Rows are stored from the top while y counts from the bottom, hence the flip. At(image, 2, 477)
// in a 270 x 480 picture reads row 480 - 1 - 477 = 2, so i = (2 * 270 + 2) * 4 = 2168. Both
// coordinates have to lie inside the image.
Rgb At(const Image8& image, int x, int yFromBottom) {
    size_t i = (static_cast<size_t>(image.height - 1 - yFromBottom) * static_cast<size_t>(image.width) +
                static_cast<size_t>(x)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

// Where the fixture scene's camera shows a world point.
Rgb Seen(const Image8& image, Vec3 world) {
    // The lens, position and rotation repeat those of the fixture scene's camera. If the scene's
    // camera changes, these must follow, or every sampled point moves off its object.
    CameraView view;
    view.lens.fieldOfView = 50.f;
    view.position = {0, 3, -8};
    view.rotation = EulerToQuat({15, 0, 0});
    view.pixelRect = {0, 0, Width, Height};
    Vec3 s = WorldToScreenPoint(view, world);
    return At(image, static_cast<int>(s.x), static_cast<int>(s.y));
}

Screenshot::Result Take(const std::string& scene, const std::string& templateKey) {
    Screenshot::Options o;
    o.contentDir = RENDER_FIXTURES;
    o.scene = scene;
    o.templateKey = templateKey;
    o.frames = 3;
    o.width = Width;
    o.height = Height;
    // A local declared before the call, so it stays alive until the picture has been taken.
    IgnoreDriverLeaks ignore;
    return Screenshot::Take(o);
}

// Has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave the helper and the test would go on. Other codes pass through for the test to judge.
#define SKIP_WITHOUT_GPU(result)                                                                  \
    if ((result).code == Screenshot::Result::NoGpu) {                                           \
        GTEST_SKIP() << "no EGL device for offscreen rendering: " << (result).message;          \
    }

TEST(Screenshot, SceneShowsItsObjectsInTheirColours) {
    Screenshot::Result r = Take("Smoke", "");
    SKIP_WITHOUT_GPU(r);
    ASSERT_EQ(r.code, Screenshot::Result::Ok) << r.message;
    ASSERT_EQ(r.image.width, Width);
    std::set<int> colours;
    // Looks at every seventh pixel, four bytes each, and packs its colour into one int so that the
    // set counts distinct colours.
    for (size_t i = 0; i < r.image.rgba.size(); i += 4 * 7) {
        colours.insert(r.image.rgba[i] << 16 | r.image.rgba[i + 1] << 8 | r.image.rgba[i + 2]);
    }
    EXPECT_GT(colours.size(), 20u) << "the picture is blank";

    Rgb sky = At(r.image, 2, Height - 3);
    EXPECT_NEAR(sky.r, 0x30, 3);
    EXPECT_NEAR(sky.g, 0x50, 3);
    EXPECT_NEAR(sky.b, 0xA0, 3);
    Rgb box = Seen(r.image, {-1.5f, 0.5f, -0.5f});
    // Ratios between channels are compared instead of exact values, because shading changes the
    // brightness of a surface. A red of 120 passes only while green is below 60.
    EXPECT_GT(box.r, 2 * box.g) << "red box";
    EXPECT_GT(box.r, 2 * box.b);
    Rgb pillar = Seen(r.image, {1.5f, 1.2f, -0.5f});
    EXPECT_GT(pillar.r, 2 * pillar.b) << "yellow pillar";
    EXPECT_GT(pillar.g, 2 * pillar.b);
    Rgb ground = Seen(r.image, {0.f, 0.f, -3.f});
    EXPECT_GT(ground.g, ground.r + 20) << "green ground";
    EXPECT_GT(ground.g, ground.b + 20);
    EXPECT_LT(r.stats.drawCalls, 10);
}

TEST(Screenshot, TemplateIsFramedAlone) {
    Screenshot::Result r = Take("", "smoke/Pillar");
    SKIP_WITHOUT_GPU(r);
    ASSERT_EQ(r.code, Screenshot::Result::Ok) << r.message;
    Rgb centre = At(r.image, Width / 2, Height / 2);
    EXPECT_GT(centre.r, 2 * centre.b) << "the pillar fills the middle";
    // One pixel in from the bottom left corner, where the framed pillar should not reach.
    Rgb corner = At(r.image, 1, 1);
    EXPECT_GT(corner.b, corner.r) << "stage background around it";
}

TEST(Screenshot, AnUnknownTemplateFailsWithItsName) {
    Screenshot::Result r = Take("", "smoke/Nothing");
    // A missing GPU has its own code, so it skips the test here instead of being mistaken for the
    // failure that the unknown key must cause.
    SKIP_WITHOUT_GPU(r);
    EXPECT_EQ(r.code, Screenshot::Result::Failed);
    EXPECT_NE(r.message.find("smoke/Nothing"), std::string::npos) << r.message;
}

} // namespace
} // namespace Engine
