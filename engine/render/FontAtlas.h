// A font baked into a single-channel texture with stb_truetype, and the layout of text into glyph
// quads: lines broken at '\n' and, given a width, between words. The atlas holds a chosen set of
// characters: Latin-1 when baked from the font file at start-up, or just what the game's content
// can show when baked ahead of time into a small file (bagdash-fontbake, for the web build, which
// then ships that file instead of the whole font).
#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

struct GlyphQuad {
    Vec2 min{0.f}, max{0.f};     // y up, in units of the font size
    Vec2 uvMin{0.f}, uvMax{0.f}; // v down the atlas, as baked
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    // The block's extent; its top-left is at (0, 0) and lines go down to -size.y.
    Vec2 size{0.f};
    int lineCount = 0;
};

class FontAtlas {
public:
    static constexpr int FirstChar = 32;
    static constexpr int CharCount = 224; // up to U+00FF

    // Bakes U+0020..U+00FF at pixelHeight into a square atlas of atlasSize; false (with a reason)
    // on a bad font or an atlas too small for it.
    bool Bake(const std::vector<uint8_t>& ttf, float pixelHeight, int atlasSize, std::string& error);
    // Bakes the given characters into an atlas atlasWidth wide and as tall as they need (at most
    // maxHeight). A character the font has no glyph for is an error naming it.
    bool BakeCharacters(const std::vector<uint8_t>& ttf, float pixelHeight,
                        const std::vector<uint32_t>& characters, int atlasWidth, int maxHeight,
                        std::string& error);
    bool LoadFile(const std::string& path, float pixelHeight, int atlasSize, std::string& error);
    bool Ready() const { return !pixels.empty(); }

    // The baked form: metrics, glyphs and pixels in one file. Load refuses anything malformed with
    // the file's name and the reason, and leaves the atlas empty.
    std::vector<uint8_t> Serialize() const;
    bool Deserialize(const std::vector<uint8_t>& bytes, std::string& error);
    bool LoadBaked(const std::string& path, std::string& error);

    // Width of the atlas (it is square when baked with Bake).
    int AtlasSize() const { return atlasWidth; }
    int AtlasWidth() const { return atlasWidth; }
    int AtlasHeight() const { return atlasHeight; }
    const std::vector<uint8_t>& Pixels() const { return pixels; }
    // Whether the atlas has this character (others show as '?').
    bool Has(uint32_t codepoint) const;
    // The characters in the atlas, ascending.
    const std::vector<uint32_t>& Characters() const { return codepoints; }

    // Lays text out at fontSize; maxWidth <= 0 never wraps. align: 0 left, 0.5 centre, 1 right.
    // Characters outside the atlas show as '?'. spacing is extra advance in em hundredths.
    TextLayout Layout(std::string_view utf8, float fontSize, float maxWidth = 0.f, float align = 0.f,
                      float spacing = 0.f) const;
    // The same into out, reusing its storage: a label whose letter spacing is tweened is laid out
    // on every frame, and must not allocate for it.
    void LayoutInto(TextLayout& out, std::string_view utf8, float fontSize, float maxWidth = 0.f,
                    float align = 0.f, float spacing = 0.f) const;
    // Advance width of one line of text at fontSize.
    float LineWidth(std::string_view utf8, float fontSize, float spacing = 0.f) const;

private:
    struct Glyph {
        float x0, y0, x1, y1; // atlas pixels
        float xoff, yoff, advance;
    };
    const Glyph& GlyphFor(uint32_t codepoint) const;
    // f(line) for each line of the text, as views into it: hard breaks, then greedy word wrap.
    template <class F>
    void ForEachLine(std::string_view utf8, float fontSize, float maxWidth, float spacing, F&& f) const;
    void Clear();

    std::vector<uint8_t> pixels;
    // Sorted; glyphs[i] draws codepoints[i].
    std::vector<uint32_t> codepoints;
    std::vector<Glyph> glyphs;
    int atlasWidth = 0;
    int atlasHeight = 0;
    float bakedHeight = 1.f;
    float ascent = 0.8f; // in em
    float lineGap = 1.2f;
};

// Decodes UTF-8; malformed bytes come out as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);
// The character that starts at text[at], moving at past it; the same decoding without a list.
uint32_t NextCodePoint(std::string_view text, size_t& at);

} // namespace Engine
