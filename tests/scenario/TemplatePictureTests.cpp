// Every gameplay template a player must see, drawn alone the way `bagdash-screenshot --template`
// draws it (and the sprites the game draws without a template, as `--sprite` does): the picture is
// not blank and its most common colour (background left out) is the one content/look/Visible.json
// says, with the detail colour it names. A template without a renderer, or one drawn in the wrong
// colours, fails here although every rule of the game still passes.
#include "app/screenshot/Screenshot.h"
#include "engine/content/VisibleContentCheck.h"
#include "tests/engine/render/GpuLeaks.h"
#include "tests/support/PictureChecks.h"

#include <fstream>
#include <set>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace TemplatePictureTest {

using namespace PictureChecks;

struct Expected {
    std::string templateKey; // or
    std::string sprite;
    std::string colour;
    // A colour its drawing must also show (a sprite's rim or cuff, which a flat stand-in lacks).
    std::string detail;
    long long frames = 4; // tints and poses are applied in the first frames; windows take longer to appear
    Region region;        // where the colours are looked for
    std::string Name() const { return templateKey.empty() ? sprite : templateKey; }
};
void PrintTo(const Expected& e, std::ostream* out) {
    *out << e.Name();
}

std::vector<Expected> ListedPictures() {
    std::vector<Expected> out;
    std::ifstream in(std::string(BAGDASH_CONTENT_DIR) + "/look/Visible.json");
    nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
    if (json.is_discarded()) {
        return out;
    }
    for (const auto& p : json.value("pictures", nlohmann::json::array())) {
        Expected e;
        e.templateKey = p.value("template", "");
        e.sprite = p.value("sprite", "");
        e.colour = p.value("colour", "");
        e.detail = p.value("detail", "");
        e.frames = p.value("frames", 4LL);
        if (auto r = p.value("region", std::vector<float>{}); r.size() == 4) {
            e.region = {r[0], r[1], r[2], r[3]};
        }
        out.push_back(e);
    }
    return out;
}

// The stage colour of a template picture.
const Rgb Stage{199.f, 219.f, 237.f};

class TemplatePicture : public testing::TestWithParam<Expected> {};

TEST_P(TemplatePicture, IsDrawnInItsColour) {
    Screenshot::Options o;
    o.contentDir = BAGDASH_CONTENT_DIR;
    const Expected& e = GetParam();
    o.templateKey = e.templateKey;
    o.sprite = e.sprite;
    o.frames = e.frames;
    o.width = 270;
    o.height = 480;
    IgnoreDriverLeaks ignore;
    Screenshot::Result r = Screenshot::Take(o);
    if (r.code == Screenshot::Result::NoGpu) {
        GTEST_SKIP() << "no EGL device for offscreen rendering: " << r.message;
    }
    ASSERT_EQ(r.code, Screenshot::Result::Ok) << r.message;
    // A blank picture is the stage colour alone; a flat-shaded slab (the top platform) shows a few
    // shades of its faces and their edges beside it.
    EXPECT_GT(DistinctColours(r.image), 4u) << "the picture is blank";
    int drawn = 0;
    ForEachPixel(r.image, {}, [&](const Rgb& p) { drawn += Near(p, Stage, 10.f) ? 0 : 1; });
    EXPECT_GT(drawn, r.image.width * r.image.height / 400) << "almost nothing is drawn";
    const Rgb dominant = DominantColour(r.image, e.region, Stage);
    EXPECT_TRUE(SameHue(dominant, FromHex(e.colour), 0.07f))
        << "mostly " << Describe(dominant) << ", expected the hue of " << e.colour;
    if (!e.detail.empty()) {
        EXPECT_GT(ShareOf(r.image, FromHex(e.detail), e.region, 0.04f), 0.001f)
            << "no " << e.detail << " in it";
    }
    if (e.templateKey.rfind("gameplay/", 0) == 0) {
        // Framed whole: nothing of a figure or a prop touches the picture's edge (a stair, wider
        // than the portrait picture's horizontal view, once ran off both sides).
        int edge = 0;
        const float px = 1.f / static_cast<float>(r.image.width), py = 1.f / static_cast<float>(r.image.height);
        for (const Region side : {Region{0.f, 0.f, px, 1.f}, Region{1.f - px, 0.f, 1.f, 1.f},
                                  Region{0.f, 0.f, 1.f, py}, Region{0.f, 1.f - py, 1.f, 1.f}}) {
            ForEachPixel(r.image, side, [&](const Rgb& p) { edge += Near(p, Stage, 10.f) ? 0 : 1; });
        }
        EXPECT_EQ(edge, 0) << "the subject runs off the picture";
    }
}

INSTANTIATE_TEST_SUITE_P(Gameplay, TemplatePicture, testing::ValuesIn(ListedPictures()),
                         [](const testing::TestParamInfo<Expected>& info) {
                             std::string name = info.param.Name();
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST(TemplatePictures, EveryDrawnGameplayTemplateIsListed) {
    // The pictures above are those of the list the content checker holds to every gameplay template
    // that draws: one added without its picture is refused there, and so never goes unlooked at.
    Engine::ContentErrors errors;
    EXPECT_TRUE(Engine::CheckVisibleTemplates(BAGDASH_CONTENT_DIR, errors)) << errors.ToString();
    std::set<std::string> listed;
    for (const Expected& e : ListedPictures()) {
        listed.insert(e.templateKey);
    }
    for (const char* key : {"gameplay/ShoppingBag", "gameplay/Girl", "gameplay/Trash"}) {
        EXPECT_TRUE(listed.count(key)) << key;
    }
}

} // namespace TemplatePictureTest
