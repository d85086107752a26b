/*
 * Bakes a font into a glyph atlas and checks what is made from it: text layouts, coverage of the
 * content's characters and the serialized form. An atlas comes from the font file through LoadFile
 * or, for a chosen set of characters, through BakeCharacters, and must lay text out the same after
 * Serialize and Deserialize. DecodeUtf8 turns text into the code points that the atlas is asked
 * about. The cache tests put TextLayoutCache in front of an atlas and compare its layouts with
 * fresh ones, with EndFrame marking where one frame's use stops and the next begins.
 */
#include "engine/render/FontAtlas.h"
#include "engine/render/FontCoverage.h"
#include "engine/render/TextLayoutCache.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace Engine {
namespace {

const std::string FontPath = std::string(BAGDASH_CONTENT_DIR) + "/fonts/DejaVuSans.ttf";

class FontAtlasTest : public testing::Test {
protected:
    // In SetUp and not in a constructor because a failed ASSERT here keeps the test body from
    // running on an atlas without glyphs.
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(atlas.LoadFile(FontPath, 32.f, 512, error)) << error;
    }
    FontAtlas atlas;
};

TEST_F(FontAtlasTest, BakesGlyphsIntoTheAtlas) {
    EXPECT_EQ(atlas.AtlasSize(), 512);
    // Counts pixels with some coverage. 5000 of the 512 * 512 = 262144 are about 2 percent, enough
    // to tell a real bake from an almost empty atlas.
    size_t inked = 0;
    for (uint8_t p : atlas.Pixels()) {
        inked += p > 0;
    }
    EXPECT_GT(inked, 5000u);
    TextLayout one = atlas.Layout("A", 10.f);
    ASSERT_EQ(one.quads.size(), 1u);
    EXPECT_LT(one.quads[0].uvMin.x, one.quads[0].uvMax.x);
    // Y grows upward from 0 at the top of the text, so the first line lies at negative y. The
    // limit of 5 is half the font size of 10.
    EXPECT_GT(one.quads[0].max.y - one.quads[0].min.y, 5.f) << "a capital is most of the font size tall";
    EXPECT_LT(one.quads[0].max.y, 0.f) << "the first line hangs below the top";
}

TEST_F(FontAtlasTest, SpacesAdvanceWithoutQuads) {
    TextLayout l = atlas.Layout("a b", 20.f);
    EXPECT_EQ(l.quads.size(), 2u);
    EXPECT_GT(atlas.LineWidth("a b", 20.f), atlas.LineWidth("ab", 20.f));
    // Widths scale with the requested size from a single bake, so twice the size is twice the
    // width.
    EXPECT_NEAR(atlas.LineWidth("ab", 40.f), 2.f * atlas.LineWidth("ab", 20.f), 1e-3f);
}

TEST_F(FontAtlasTest, BreaksLinesAtNewlinesAndBetweenWords) {
    EXPECT_EQ(atlas.Layout("one\ntwo", 20.f).lineCount, 2);
    float hello = atlas.LineWidth("hello", 20.f);
    // One unit wider than "hello": the first word fits with room for rounding, both words do not,
    // and the break has to fall at the space.
    TextLayout wrapped = atlas.Layout("hello world", 20.f, hello + 1.f);
    EXPECT_EQ(wrapped.lineCount, 2);
    // A width of 0 means no limit, not a line too narrow for a word.
    EXPECT_EQ(atlas.Layout("hello world", 20.f, 0.f).lineCount, 1);
    // A single word longer than the width stays on its line.
    EXPECT_EQ(atlas.Layout("hello", 20.f, 1.f).lineCount, 1);
}

TEST_F(FontAtlasTest, AlignsLinesInTheWidth) {
    // The last argument is the share of the free width put to the left of the line: 0 is left, 1
    // is right. A narrow "i" pushed to the right of 200 therefore starts beyond 150.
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
    // After a failed load the atlas stays unready, and laying out text with it gives no quads.
    EXPECT_FALSE(atlas.Ready());
    EXPECT_TRUE(atlas.Layout("text", 10.f).quads.empty());
    EXPECT_FALSE(atlas.LoadFile("/nonexistent.ttf", 32.f, 256, error));
}

// The whole font file as bytes. If it cannot be opened the result is empty, and the failure shows
// in the bake that is given it.
std::vector<uint8_t> ReadFont() {
    std::ifstream in(FontPath, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The web build ships the font baked for the content's characters (bagdash-fontbake); a text the
// player can meet that the bake leaves out would show as '?'.
TEST(FontCoverage, EveryTextInTheContentIsInTheBakedFont) {
    std::vector<std::string> problems;
    std::vector<uint32_t> characters = PrintableAscii();
    const std::vector<uint32_t> fromContent = ContentCharacters(BAGDASH_CONTENT_DIR, problems);
    ASSERT_TRUE(problems.empty()) << problems.front();
    // The two lists are simply joined; a character present in both is handed to the bake twice.
    characters.insert(characters.end(), fromContent.begin(), fromContent.end());
    FontAtlas baked;
    std::string error;
    ASSERT_TRUE(baked.BakeCharacters(ReadFont(), 48.f, characters, 512, 4096, error)) << error;
    FontAtlas shipped;
    // The checks below ask the atlas that went through the serialized form, so a character lost on
    // the way would be found as well.
    ASSERT_TRUE(shipped.Deserialize(baked.Serialize(), error)) << error;

    const std::vector<ContentText> texts = ContentTexts(BAGDASH_CONTENT_DIR, problems);
    // Without this an empty list would skip the loop below and the test would pass without
    // checking a text.
    ASSERT_GT(texts.size(), 100u) << "the content's texts were not found";
    bool sawLevelName = false;
    for (const ContentText& t : texts) {
        sawLevelName = sawLevelName || t.text.rfind("Level", 0) == 0;
        for (uint32_t c : DecodeUtf8(t.text)) {
            // Codes below 0x20 are control characters such as the newline, which need no glyph.
            EXPECT_TRUE(c < 0x20 || shipped.Has(c)) << t.file << " " << t.path << ": U+" << std::hex << c
                                                    << " in \"" << t.text << "\" is not in the baked font";
        }
    }
    // Numbers put together while the game runs are not in the content files, so the characters
    // they use are checked separately.
    for (char c : std::string("0123456789%x+-.,:KMB ")) {
        EXPECT_TRUE(shipped.Has(static_cast<unsigned char>(c)))
            << "numbers made at run time need '" << c << "'";
    }
    // One byte per pixel, so at a width of 512 this allows fewer than 1024 rows, well under the
    // 4096 the bake was permitted.
    EXPECT_LT(shipped.Pixels().size(), 512u * 1024u) << "the baked font is meant to be small";
}

TEST(FontCoverage, BakingACharacterTheFontLacksNamesIt) {
    FontAtlas atlas;
    std::string error;
    // 'A' is in the font and 0x4E00 is not, so one missing character fails the whole bake and the
    // error has to name that one.
    EXPECT_FALSE(atlas.BakeCharacters(ReadFont(), 32.f, {'A', 0x4E00}, 256, 256, error));
    EXPECT_NE(error.find("U+4E00"), std::string::npos) << error;
}

TEST(BakedFont, LaysOutAsTheFontItWasBakedFrom) {
    FontAtlas baked;
    std::string error;
    ASSERT_TRUE(baked.BakeCharacters(ReadFont(), 32.f, PrintableAscii(), 256, 1024, error)) << error;
    EXPECT_LT(baked.AtlasHeight(), 1024) << "only the rows with glyphs are kept";
    FontAtlas loaded;
    ASSERT_TRUE(loaded.Deserialize(baked.Serialize(), error)) << error;
    EXPECT_EQ(loaded.AtlasWidth(), baked.AtlasWidth());
    EXPECT_EQ(loaded.AtlasHeight(), baked.AtlasHeight());
    EXPECT_EQ(loaded.Pixels(), baked.Pixels());
    // A width and centring are given so that the comparison takes in line breaking and alignment
    // as well as the glyphs.
    const TextLayout a = baked.Layout("Level 12: 3.5K", 20.f, 100.f, 0.5f);
    const TextLayout b = loaded.Layout("Level 12: 3.5K", 20.f, 100.f, 0.5f);
    ASSERT_EQ(a.quads.size(), b.quads.size());
    for (size_t i = 0; i < a.quads.size(); ++i) {
        EXPECT_EQ(a.quads[i].min, b.quads[i].min);
        EXPECT_EQ(a.quads[i].uvMax, b.quads[i].uvMax);
    }
    // A character the bake left out stands in as '?'.
    EXPECT_FALSE(loaded.Has(0xE9));
    // The two bytes decode to the single character 0xE9, so the width is that of one '?' and not
    // of two.
    EXPECT_EQ(loaded.LineWidth("\xC3\xA9", 20.f), loaded.LineWidth("?", 20.f));
}

TEST(BakedFont, RefusesMalformedFiles) {
    FontAtlas source;
    std::string error;
    ASSERT_TRUE(source.BakeCharacters(ReadFont(), 16.f, {'?', 'a'}, 64, 64, error)) << error;
    const std::vector<uint8_t> good = source.Serialize();
    // With 32 bytes of header and 32 per glyph, the two records start at bytes 32 and 64. The cut
    // case keeps 32 + 32 + 5 = 69 bytes and so ends 5 bytes into the second record.
    const size_t header = 8 + 24, glyph = 32;
    // Changes a copy of the good file, so each case differs from it in one respect only.
    auto with = [&](auto change) {
        std::vector<uint8_t> b = good;
        change(b);
        return b;
    };
    // memcpy writes the float's bytes at an offset without needing the buffer to be aligned for a
    // float.
    auto putFloat = [](std::vector<uint8_t>& b, size_t at, float f) { std::memcpy(b.data() + at, &f, 4); };
    // The "out of order" case copies the first 4 bytes of the first record over those of the
    // second. The two then carry equal values, so a repeat is refused as well as a step down.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"not a baked font", with([](auto& b) { b[0] = 'X'; })},
        {"cut inside the glyph table", std::vector<uint8_t>(good.begin(), good.begin() + header + glyph + 5)},
        {"pixels missing", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"pixels left over", with([](auto& b) { b.push_back(0); })},
        {"a glyph outside the atlas", with([&](auto& b) { putFloat(b, header + 4 + 8, 9999.f); })},
        {"glyphs out of order",
         with([&](auto& b) { std::memcpy(b.data() + header + glyph, b.data() + header, 4); })},
        {"no glyphs", with([&](auto& b) { std::memset(b.data() + header - 4, 0, 4); })},
        {"a huge atlas", with([&](auto& b) { std::memset(b.data() + header - 12, 0xFF, 4); })},
    };
    for (const auto& c : cases) {
        FontAtlas atlas;
        // Emptied for each case, so a text found afterwards was written by this Deserialize and
        // not by an earlier one.
        error.clear();
        EXPECT_FALSE(atlas.Deserialize(c.bytes, error)) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
        EXPECT_FALSE(atlas.Ready()) << c.name;
    }
    FontAtlas atlas;
    EXPECT_FALSE(atlas.LoadBaked("/nonexistent.bdfont", error));
    EXPECT_NE(error.find("/nonexistent.bdfont"), std::string::npos);
}

TEST(Utf8, DecodesAndReplacesMalformedBytes) {
    // The literal is split because a hex escape takes in every hex digit that follows: "\x973"
    // would be read as one escape. The same goes for "\xFF" before "a" below.
    EXPECT_EQ(DecodeUtf8("x\xC3\x97"
                         "3"),
              (std::vector<uint32_t>{'x', 0xD7, '3'}));
    EXPECT_EQ(DecodeUtf8("\xE2\x82\xAC"), (std::vector<uint32_t>{0x20AC}));
    EXPECT_EQ(DecodeUtf8("\xC3"), (std::vector<uint32_t>{0xFFFD}));
    EXPECT_EQ(DecodeUtf8("\xFF"
                         "a"),
              (std::vector<uint32_t>{0xFFFD, 'a'}));
}


// Kept layouts: the same text of the same object is not laid out again, any change of text or
// settings is, and a text nobody drew in a frame is forgotten.
TEST_F(FontAtlasTest, TextLayoutCacheFollowsTheTextAndForgetsWhatIsNotDrawn) {
    TextLayoutCache cache;
    const TextLayout* first = &cache.Get(atlas, 7, "x3", 20.f);
    EXPECT_EQ(first->quads.size(), 2u);
    cache.EndFrame();
    // The same address shows that the kept layout was returned and that it outlived the end of a
    // frame in which it was used.
    EXPECT_EQ(&cache.Get(atlas, 7, "x3", 20.f), first);
    struct Change {
        const char* text;
        float size, maxWidth, align, spacing;
    };
    // Each row differs from the one before in text, size, width and text, alignment or spacing,
    // all for object 7. A cache that overlooked one of these settings would return the previous
    // row's layout and fail the comparison.
    const Change changes[] = {{"x10", 20.f, 0.f, 0.f, 0.f}, {"x10", 24.f, 0.f, 0.f, 0.f},
                              {"x10 x10", 24.f, 30.f, 0.f, 0.f}, {"x10 x10", 24.f, 30.f, 0.5f, 0.f},
                              {"x10 x10", 24.f, 30.f, 0.5f, 12.f}};
    for (const Change& c : changes) {
        const TextLayout& cached = cache.Get(atlas, 7, c.text, c.size, c.maxWidth, c.align, c.spacing);
        const TextLayout fresh = atlas.Layout(c.text, c.size, c.maxWidth, c.align, c.spacing);
        ASSERT_EQ(cached.quads.size(), fresh.quads.size()) << c.text;
        EXPECT_EQ(cached.size, fresh.size) << c.text;
        EXPECT_EQ(cached.lineCount, fresh.lineCount) << c.text;
        for (size_t i = 0; i < fresh.quads.size(); ++i) {
            EXPECT_EQ(cached.quads[i].min, fresh.quads[i].min) << c.text;
        }
    }
    cache.Get(atlas, 8, "other", 20.f);
    // One entry per object: the changes to 7 replaced its layout in place, and 8 added the second.
    EXPECT_EQ(cache.Size(), 2u);
    cache.EndFrame();
    cache.Get(atlas, 8, "other", 20.f);
    cache.EndFrame(); // 7 was not drawn in this frame
    EXPECT_EQ(cache.Size(), 1u);
}

// A pop-out's letter spacing is tweened: its label is laid out again on every frame of the
// tween, into the storage it already has.
TEST_F(FontAtlasTest, TextLaidOutAgainKeepsItsStorage) {
    TextLayoutCache cache;
    // The address of the quads stands for the storage; it changes if a new layout brings its own
    // buffer.
    const GlyphQuad* storage = cache.Get(atlas, 7, "Great!", 20.f, 0.f, 0.5f, 0.f).quads.data();
    float lastRight = cache.Get(atlas, 7, "Great!", 20.f, 0.f, 0.5f, 0.f).quads.back().max.x;
    for (float spacing = 2.f; spacing <= 20.f; spacing += 2.f) {
        const TextLayout& l = cache.Get(atlas, 7, "Great!", 20.f, 0.f, 0.5f, spacing);
        EXPECT_EQ(l.quads.data(), storage) << spacing;
        // The right edge must move at every step, which proves that the text was laid out again
        // and not just returned as it was.
        EXPECT_GT(l.quads.back().max.x, lastRight) << spacing;
        lastRight = l.quads.back().max.x;
    }
    // Wrapped text too, whose lines are found anew each time.
    storage = cache.Get(atlas, 8, "one two three", 20.f, 60.f, 0.f, 0.f).quads.data();
    const TextLayout& wrapped = cache.Get(atlas, 8, "one two three", 20.f, 60.f, 0.f, 1.f);
    EXPECT_EQ(wrapped.quads.data(), storage);
    EXPECT_EQ(wrapped.lineCount, atlas.Layout("one two three", 20.f, 60.f, 0.f, 1.f).lineCount);
    // A text that goes leaves its storage to the next one that comes.
    cache.EndFrame();
    storage = cache.Get(atlas, 7, "Great!", 20.f).quads.data();
    // 8 was last asked for before the previous EndFrame, so it goes here, and 7 goes at the next
    // one.
    cache.EndFrame();
    cache.EndFrame(); // 7 and 8 were not drawn
    EXPECT_EQ(cache.Size(), 0u);
    const TextLayout& next = cache.Get(atlas, 9, "Nice", 20.f);
    // 9 receives the buffer that 7 gave up last. "Nice" has fewer glyphs than "Great!", so it fits
    // without growing, and the count below shows that no old quads remain.
    EXPECT_EQ(next.quads.data(), storage);
    EXPECT_EQ(next.quads.size(), atlas.Layout("Nice", 20.f).quads.size());
}

} // namespace
} // namespace Engine
