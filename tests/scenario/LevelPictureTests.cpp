// The picture a player sees on the first level: the real content booted headless and drawn
// offscreen. The camera rig should put the track across the lower middle of the portrait screen
// with the shopper standing on it near the centre-bottom and the guy ahead of her.
#include "app/screenshot/Screenshot.h"
#include "tests/engine/render/GpuLeaks.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

namespace LevelPictureTest {

constexpr int Width = 270, Height = 480;

struct Rgb {
    float r, g, b;
};

// The authored colour of a look material, so the test follows the content's palette.
Rgb MaterialColour(const std::string& name) {
    std::ifstream in(std::string(BAGDASH_CONTENT_DIR) + "/assets/look/" + name + ".json");
    nlohmann::json json = nlohmann::json::parse(in);
    std::string hex = json.at("fields").at("color").get<std::string>();
    auto channel = [&](int i) { return static_cast<float>(std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16)); };
    return {channel(0), channel(1), channel(2)};
}

// Light changes brightness, not hue: compare the share of each channel in the sum.
bool SameHue(const Rgb& a, const Rgb& b) {
    float sa = a.r + a.g + a.b, sb = b.r + b.g + b.b;
    if (sa < 30.f || sb < 30.f) {
        return false;
    }
    return std::fabs(a.r / sa - b.r / sb) < 0.035f && std::fabs(a.g / sa - b.g / sb) < 0.035f &&
           std::fabs(a.b / sa - b.b / sb) < 0.035f;
}

Rgb Pixel(const Engine::Image8& image, int x, int yFromTop) {
    size_t i = (static_cast<size_t>(yFromTop) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    return {static_cast<float>(image.rgba[i]), static_cast<float>(image.rgba[i + 1]),
            static_cast<float>(image.rgba[i + 2])};
}

// Share of the pixels of a region (fractions of the picture, y from the top) in a colour's hue.
float ShareOf(const Engine::Image8& image, const Rgb& colour, float x0, float y0, float x1, float y1) {
    int matches = 0, total = 0;
    for (int y = static_cast<int>(y0 * static_cast<float>(image.height)); y < static_cast<int>(y1 * static_cast<float>(image.height)); ++y) {
        for (int x = static_cast<int>(x0 * static_cast<float>(image.width)); x < static_cast<int>(x1 * static_cast<float>(image.width)); ++x) {
            matches += SameHue(Pixel(image, x, y), colour) ? 1 : 0;
            ++total;
        }
    }
    return total ? static_cast<float>(matches) / static_cast<float>(total) : 0.f;
}

struct Moment {
    const char* name;
    long long frames;
    const char* script; // empty: no input
};
void PrintTo(const Moment& moment, std::ostream* out) { *out << moment.name; }

class LevelPicture : public testing::TestWithParam<Moment> {
protected:
    // Named by process as well: other build trees run this test at the same time.
    std::filesystem::path scriptFile =
        std::filesystem::temp_directory_path() /
        ("bagdash-level-picture-" + std::to_string(::getpid()) + "-" + std::string(GetParam().name) + ".json");
    void TearDown() override { std::filesystem::remove(scriptFile); }

    Screenshot::Result Take() {
        Screenshot::Options o;
        o.contentDir = BAGDASH_CONTENT_DIR;
        o.scene = "Boot";
        o.frames = GetParam().frames;
        o.width = Width;
        o.height = Height;
        if (*GetParam().script) {
            std::ofstream(scriptFile) << GetParam().script;
            o.inputScript = scriptFile.string();
        }
        IgnoreDriverLeaks ignore;
        return Screenshot::Take(o);
    }
};

TEST_P(LevelPicture, ShowsTheTrackAndTheFiguresWhereTheCameraPutsThem) {
    Screenshot::Result r = Take();
    if (r.code == Screenshot::Result::NoGpu) {
        GTEST_SKIP() << "no EGL device for offscreen rendering: " << r.message;
    }
    ASSERT_EQ(r.code, Screenshot::Result::Ok) << r.message;
    ASSERT_EQ(r.image.width, Width);
    ASSERT_EQ(r.image.height, Height);

    std::set<int> colours;
    for (size_t i = 0; i < r.image.rgba.size(); i += 4) {
        colours.insert((r.image.rgba[i] >> 3) << 10 | (r.image.rgba[i + 1] >> 3) << 5 | (r.image.rgba[i + 2] >> 3));
    }
    EXPECT_GT(colours.size(), 50u) << "the picture is nearly blank";

    // The walkway fills the lower middle of the screen...
    EXPECT_GT(ShareOf(r.image, MaterialColour("Track"), 0.3f, 0.75f, 0.7f, 0.95f), 0.6f);
    // ...the shopper stands on it near the centre-bottom, the guy ahead of her higher up...
    EXPECT_GT(ShareOf(r.image, MaterialColour("Shopper"), 0.2f, 0.45f, 0.8f, 0.7f), 0.005f);
    EXPECT_GT(ShareOf(r.image, MaterialColour("Guy"), 0.3f, 0.3f, 0.7f, 0.55f), 0.005f);
    // ...and neither figure sits in the sky or at the very bottom.
    EXPECT_LT(ShareOf(r.image, MaterialColour("Shopper"), 0.f, 0.f, 1.f, 0.3f), 0.002f);
    EXPECT_LT(ShareOf(r.image, MaterialColour("Shopper"), 0.f, 0.9f, 1.f, 1.f), 0.002f);
    // Shop fronts line both sides of the street.
    EXPECT_GT(ShareOf(r.image, MaterialColour("ShopGlass"), 0.f, 0.f, 0.3f, 0.5f), 0.003f);
    EXPECT_GT(ShareOf(r.image, MaterialColour("ShopGlass"), 0.7f, 0.f, 1.f, 0.5f), 0.003f);
    EXPECT_LT(r.stats.drawCalls, 150);
}

INSTANTIATE_TEST_SUITE_P(
    FirstLevel, LevelPicture,
    testing::Values(Moment{"Ready", 240, ""},
                    Moment{"Walking", 330,
                           R"({"units": "fraction", "events": [{"time": 4.0, "press": [0.5, 0.6]},
                               {"time": 4.6, "move": [0.55, 0.6]}, {"time": 6.5, "release": [0.55, 0.6]}]})"}),
    [](const testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

} // namespace LevelPictureTest
