// Every text and icon of the HUD stands out from what is drawn behind it: level pictures at phone
// size, and for each authored label or icon, the colour it is drawn in against the pixels of its
// own rectangle that are not that colour (its backing, or the street where it has none).
#include "app/screenshot/Screenshot.h"
#include "tests/engine/render/GpuLeaks.h"
#include "tests/support/PictureChecks.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <vector>

namespace HudContrastTest {

using Json = nlohmann::json;

// The canvas's reference size; these pictures have its shape, so canvas units scale evenly.
constexpr float CanvasWidth = 1080.f, CanvasHeight = 1920.f;
constexpr int Width = 360, Height = 640;

using PictureChecks::Contrast;
using PictureChecks::Luminance;
using PictureChecks::Rgb;

// A rectangle in canvas units, y up from the bottom-left.
struct Box {
    float x0, y0, x1, y1;
};

// Where a child's rect lands in its parent's (the pivot is the centre, as everywhere in the HUD).
Box Place(const Box& parent, const Json& rect) {
    auto v = [&](const char* key, float fallback) {
        return rect.contains(key) ? std::array<float, 2>{rect[key][0].get<float>(), rect[key][1].get<float>()}
                                  : std::array<float, 2>{fallback, fallback};
    };
    auto amin = v("anchorMin", 0.5f), amax = v("anchorMax", 0.5f), pos = v("anchoredPosition", 0.f),
         size = v("sizeDelta", 100.f);
    const float w = parent.x1 - parent.x0, h = parent.y1 - parent.y0;
    const float ax0 = parent.x0 + w * amin[0], ax1 = parent.x0 + w * amax[0];
    const float ay0 = parent.y0 + h * amin[1], ay1 = parent.y0 + h * amax[1];
    const float cx = (ax0 + ax1) / 2.f + pos[0], cy = (ay0 + ay1) / 2.f + pos[1];
    const float bw = ax1 - ax0 + size[0], bh = ay1 - ay0 + size[1];
    return {cx - bw / 2.f, cy - bh / 2.f, cx + bw / 2.f, cy + bh / 2.f};
}

const Json* Component(const Json& object, const std::string& type) {
    if (!object.contains("components")) {
        return nullptr;
    }
    for (const Json& c : object.at("components")) {
        if (c.value("type", "") == type) {
            return &c;
        }
    }
    return nullptr;
}

// An element of a template by its path from the root, with its rect on the screen and its colour.
struct Element {
    std::string path;
    Box box{};
    Rgb colour;
    bool found = false;
};

Element Find(const std::string& templateKey, const std::string& path) {
    std::ifstream in(std::string(BAGDASH_CONTENT_DIR) + "/templates/" + templateKey + ".json");
    Json object = Json::parse(in);
    Element e;
    e.path = templateKey + ":" + path;
    Box box{0, 0, CanvasWidth, CanvasHeight};
    if (const Json* rect = Component(object, "RectTransform")) {
        box = Place(box, rect->at("fields"));
    }
    size_t from = 0;
    while (from <= path.size()) {
        const size_t slash = std::min(path.find('/', from), path.size());
        const std::string name = path.substr(from, slash - from);
        const Json* next = nullptr;
        if (object.contains("children")) {
            for (const Json& child : object.at("children")) {
                if (child.value("name", "") == name) {
                    next = &child;
                }
            }
        }
        if (!next) {
            return e;
        }
        Json copy = *next;
        object = std::move(copy);
        if (const Json* rect = Component(object, "RectTransform")) {
            box = Place(box, rect->at("fields"));
        }
        from = slash + 1;
    }
    const Json* graphic = Component(object, "Text");
    graphic = graphic ? graphic : Component(object, "Image");
    if (!graphic) {
        return e;
    }
    e.colour = PictureChecks::FromHex(graphic->at("fields").value("color", std::string("#FFFFFFFF")));
    e.box = box;
    e.found = true;
    return e;
}

// The colour behind an element: the middle brightness of the pixels of its rect that are not
// near its own colour (glyph and icon pixels, and their soft edges, are left out).
Rgb Behind(const Engine::Image8& image, const Element& e, int& counted) {
    const float sx = static_cast<float>(image.width) / CanvasWidth,
                sy = static_cast<float>(image.height) / CanvasHeight;
    std::vector<std::pair<float, Rgb>> pixels;
    const int x0 = std::max(0, static_cast<int>(e.box.x0 * sx)),
              x1 = std::min(image.width, static_cast<int>(e.box.x1 * sx));
    const int top = std::max(0, static_cast<int>((CanvasHeight - e.box.y1) * sy));
    const int bottom = std::min(image.height, static_cast<int>((CanvasHeight - e.box.y0) * sy));
    const float own = Luminance(e.colour);
    for (int y = top; y < bottom; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Rgb p = PictureChecks::PixelAt(image, x, y);
            if (Contrast(p, e.colour) > 1.6f) {
                pixels.push_back({std::abs(Luminance(p) - own), p});
            }
        }
    }
    counted = static_cast<int>(pixels.size());
    if (pixels.empty()) {
        return e.colour;
    }
    std::sort(pixels.begin(), pixels.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // The closest fifth to the element's own brightness: the worst of the backing, not its average.
    return pixels[pixels.size() / 5].second;
}

struct Moment {
    const char* name;
    long long frames;
    const char* script;
    std::vector<std::pair<const char*, const char*>> elements; // template, path
};
void PrintTo(const Moment& moment, std::ostream* out) {
    *out << moment.name;
}

const char* HoldFromTwoSeconds = R"({"units": "fraction", "events": [{"time": 2.0, "press": [0.5, 0.3]}]})";

class HudContrast : public testing::TestWithParam<Moment> {};

TEST_P(HudContrast, EveryTextAndIconReachesFourAndAHalfToOneAgainstWhatIsBehindIt) {
    const Moment& m = GetParam();
    const auto script =
        std::filesystem::temp_directory_path() / ("bagdash-hud-contrast-" + std::string(m.name) + ".json");
    Screenshot::Options o;
    o.contentDir = BAGDASH_CONTENT_DIR;
    o.scene = "Boot";
    o.frames = m.frames;
    o.width = Width;
    o.height = Height;
    if (*m.script) {
        std::ofstream(script) << m.script;
        o.inputScript = script.string();
    }
    Screenshot::Result r;
    {
        IgnoreDriverLeaks ignore;
        r = Screenshot::Take(o);
    }
    std::filesystem::remove(script);
    if (r.code == Screenshot::Result::NoGpu) {
        GTEST_SKIP() << "no EGL device for offscreen rendering: " << r.message;
    }
    ASSERT_EQ(r.code, Screenshot::Result::Ok) << r.message;
    for (const auto& [key, path] : m.elements) {
        const Element e = Find(key, path);
        ASSERT_TRUE(e.found) << e.path << " is not in its template";
        int counted = 0;
        // With nothing apart from its own colour in its rectangle, it has no contrast at all.
        const Rgb behind = Behind(r.image, e, counted);
        EXPECT_GE(Contrast(e.colour, behind), 4.5f)
            << e.path << " against " << PictureChecks::Describe(behind);
    }
}

INSTANTIATE_TEST_SUITE_P(
    FirstLevel, HudContrast,
    testing::Values(Moment{"Ready",
                           120,
                           "",
                           {{"tutorials/SwipeHandTutorial", "Panel/Text"},
                            {"tutorials/SwipeHandTutorial", "Hud/LevelPanel/Label"},
                            {"tutorials/SwipeHandTutorial", "Hud/CurrencyPanel/Amount"}}},
                    Moment{"Playing",
                           200,
                           HoldFromTwoSeconds,
                           {{"windows/GamePlayWindow", "LevelPanel/Label"},
                            {"windows/GamePlayWindow", "CurrencyPanel/Amount"},
                            {"windows/GamePlayWindow", "SettingsButton/Icon"},
                            {"windows/GamePlayWindow", "RestartButton/Icon"}}},
                    Moment{"Caught",
                           1200,
                           HoldFromTwoSeconds,
                           {{"windows/GameFailedWindow", "Content/Title"},
                            {"windows/GameFailedWindow", "Content/Detail"},
                            {"windows/GameFailedWindow", "Content/RetryButton/Label"},
                            {"windows/GameFailedWindow", "Content/CurrencyPanel/Amount"}}}),
    [](const testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

} // namespace HudContrastTest
