#include "engine/render/FontAtlas.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

const std::string FontPath = std::string(BAGDASH_CONTENT_DIR) + "/fonts/DejaVuSans.ttf";

class FontAtlasTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(atlas.LoadFile(FontPath, 32.f, 512, error)) << error;
    }
    FontAtlas atlas;
};

TEST_F(FontAtlasTest, BakesGlyphsIntoTheAtlas) {
    EXPECT_EQ(atlas.AtlasSize(), 512);
    size_t inked = 0;
    for (uint8_t p : atlas.Pixels()) {
        inked += p > 0;
    }
    EXPECT_GT(inked, 5000u);
    TextLayout one = atlas.Layout("A", 10.f);
    ASSERT_EQ(one.quads.size(), 1u);
    EXPECT_LT(one.quads[0].uvMin.x, one.quads[0].uvMax.x);
    EXPECT_GT(one.quads[0].max.y - one.quads[0].min.y, 5.f) << "a capital is most of the font size tall";
    EXPECT_LT(one.quads[0].max.y, 0.f) << "the first line hangs below the top";
}

TEST_F(FontAtlasTest, SpacesAdvanceWithoutQuads) {
    TextLayout l = atlas.Layout("a b", 20.f);
    EXPECT_EQ(l.quads.size(), 2u);
    EXPECT_GT(atlas.LineWidth("a b", 20.f), atlas.LineWidth("ab", 20.f));
    EXPECT_NEAR(atlas.LineWidth("ab", 40.f), 2.f * atlas.LineWidth("ab", 20.f), 1e-3f);
}

TEST_F(FontAtlasTest, BreaksLinesAtNewlinesAndBetweenWords) {
    EXPECT_EQ(atlas.Layout("one\ntwo", 20.f).lineCount, 2);
    float hello = atlas.LineWidth("hello", 20.f);
    TextLayout wrapped = atlas.Layout("hello world", 20.f, hello + 1.f);
    EXPECT_EQ(wrapped.lineCount, 2);
    EXPECT_EQ(atlas.Layout("hello world", 20.f, 0.f).lineCount, 1);
    // A single word longer than the width stays on its line.
    EXPECT_EQ(atlas.Layout("hello", 20.f, 1.f).lineCount, 1);
}

TEST_F(FontAtlasTest, AlignsLinesInTheWidth) {
    TextLayout right = atlas.Layout("i", 20.f, 200.f, 1.f);
    TextLayout left = atlas.Layout("i", 20.f, 200.f, 0.f);
    ASSERT_EQ(right.quads.size(), 1u);
    EXPECT_GT(right.quads[0].min.x, 150.f);
    EXPECT_LT(left.quads[0].min.x, 20.f);
}

TEST(FontAtlas, RefusesBadFontsAndSmallAtlases) {
    FontAtlas atlas;
    std::string error;
    EXPECT_FALSE(atlas.Bake({1, 2, 3, 4}, 32.f, 256, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(atlas.LoadFile(FontPath, 64.f, 64, error));
    EXPECT_NE(error.find("too small"), std::string::npos) << error;
    EXPECT_FALSE(atlas.Ready());
    EXPECT_TRUE(atlas.Layout("text", 10.f).quads.empty());
    EXPECT_FALSE(atlas.LoadFile("/nonexistent.ttf", 32.f, 256, error));
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    EXPECT_EQ(DecodeUtf8("x\xC3\x97" "3"), (std::vector<uint32_t>{'x', 0xD7, '3'}));
    EXPECT_EQ(DecodeUtf8("\xE2\x82\xAC"), (std::vector<uint32_t>{0x20AC}));
    EXPECT_EQ(DecodeUtf8("\xC3"), (std::vector<uint32_t>{0xFFFD}));
    EXPECT_EQ(DecodeUtf8("\xFF" "a"), (std::vector<uint32_t>{0xFFFD, 'a'}));
}

} // namespace
} // namespace Engine
