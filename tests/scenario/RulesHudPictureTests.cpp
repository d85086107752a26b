// The rules drawn by the shopper stand out at phone size (540x960): the bag counter under her feet
// and the "No bags!" warning under it when she carries none. Each is found in the picture by its
// backing (it follows her, so its authored rect says nothing of where it is), and its words are
// measured against that backing as the other HUD words are: 4.5:1 and 12 px tall.
#include "app/screenshot/Screenshot.h"
#include "tests/engine/render/GpuLeaks.h"
#include "tests/support/BootPicture.h"
#include "tests/support/HudElements.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace RulesHudPictureTest {

constexpr int Width = 540, Height = 960;

using PictureChecks::Rgb;

struct Moment {
    const char* name;
    long long frames;
    const char* panel; // the template drawn by her, with a backing Image and a Label child
};
void PrintTo(const Moment& moment, std::ostream* out) {
    *out << moment.name;
}

// The largest patch of the backing's colour below the top half of the picture (the panels at the
// top share the colour), in canvas units; found is false when there is none.
HudElements::Box LocateBacking(const Engine::Image8& image, const Rgb& backing, bool& found) {
    const int w = image.width, h = image.height;
    std::vector<char> state(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    for (int y = h / 2; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            state[static_cast<size_t>(y * w + x)] =
                PictureChecks::Near(PictureChecks::PixelAt(image, x, y), backing, 12.f) ? 1 : 0;
        }
    }
    int best = 0, x0 = 0, x1 = 0, top = 0, bottom = 0;
    std::vector<std::pair<int, int>> open;
    for (int start = 0; start < w * h; ++start) {
        if (state[static_cast<size_t>(start)] != 1) {
            continue;
        }
        int l = w, r = -1, t = h, b = -1, pixels = 0;
        open.assign(1, {start % w, start / w});
        state[static_cast<size_t>(start)] = 2;
        while (!open.empty()) {
            const auto [x, y] = open.back();
            open.pop_back();
            ++pixels;
            l = std::min(l, x), r = std::max(r, x + 1), t = std::min(t, y), b = std::max(b, y + 1);
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < w && ny < h && state[static_cast<size_t>(ny * w + nx)] == 1) {
                    state[static_cast<size_t>(ny * w + nx)] = 2;
                    open.push_back({nx, ny});
                }
            }
        }
        if (pixels > best) {
            best = pixels, x0 = l, x1 = r, top = t, bottom = b;
        }
    }
    found = best > 0;
    const float sx = HudElements::CanvasWidth / static_cast<float>(w),
                sy = HudElements::CanvasHeight / static_cast<float>(h);
    return {x0 * sx, HudElements::CanvasHeight - bottom * sy, x1 * sx, HudElements::CanvasHeight - top * sy};
}

class RulesHudPicture : public testing::TestWithParam<Moment> {};

TEST_P(RulesHudPicture, ItsWordsReachFourAndAHalfToOneAndTwelvePixelsAtPhoneSize) {
    const Moment& m = GetParam();
    const Screenshot::Result r =
        BootPicture::Take(std::string("Rules") + m.name, m.frames, BootPicture::HoldFromTwoSeconds, Width, Height);
    if (r.code == Screenshot::Result::NoGpu) {
        GTEST_SKIP() << "no EGL device for offscreen rendering: " << r.message;
    }
    ASSERT_EQ(r.code, Screenshot::Result::Ok) << r.message;
    // The panel's own size: its root's rect on the canvas.
    HudElements::Element panel = HudElements::Find(m.panel, "Label");
    HudElements::Element label = HudElements::Find(m.panel, "Label");
    ASSERT_TRUE(label.found) << label.path << " is not in its template";
    const HudElements::Json root = HudElements::ReadTemplate(m.panel);
    const HudElements::Json* image = HudElements::Component(root, "Image");
    ASSERT_NE(image, nullptr) << m.panel << " has no backing";
    const Rgb backing = PictureChecks::FromHex(image->at("fields").value("color", std::string("#000000")));
    bool found = false;
    label.box = LocateBacking(r.image, backing, found);
    ASSERT_TRUE(found) << m.panel << " is not drawn in the lower half at the " << m.name << " moment";
    // As large as it is authored: no other thing of its colour was taken for part of it.
    EXPECT_NEAR(label.box.Width(), panel.box.Width(), 24.f) << m.panel;
    EXPECT_NEAR(label.box.Height(), panel.box.Height(), 24.f) << m.panel;
    int counted = 0;
    const Rgb behind = HudElements::Behind(r.image, label, counted);
    EXPECT_GE(PictureChecks::Contrast(label.colour, behind), 4.5f)
        << label.path << " against " << PictureChecks::Describe(behind);
    EXPECT_GE(HudElements::InkHeight(r.image, label, behind), 12) << label.path << " at the " << m.name << " moment";
}

INSTANTIATE_TEST_SUITE_P(
    FirstLevel, RulesHudPicture,
    // Just after play starts she carries nothing yet; a second later she has picked up her first bag.
    testing::Values(Moment{"BagCounterEmpty", 135, "hud/BagCounter"}, Moment{"NoBags", 135, "hud/NoBagsWarning"},
                    Moment{"BagCounter", 300, "hud/BagCounter"}),
    [](const testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

} // namespace RulesHudPictureTest
