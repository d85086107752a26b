// A font baked into a single-channel texture with stb_truetype (Latin-1), and the layout of text
// into glyph quads: lines broken at '\n' and, given a width, between words.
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

    // Bakes at pixelHeight into a square atlas of atlasSize; false (with a reason) on a bad font
    // or an atlas too small for it.
    bool Bake(const std::vector<uint8_t>& ttf, float pixelHeight, int atlasSize, std::string& error);
    bool LoadFile(const std::string& path, float pixelHeight, int atlasSize, std::string& error);
    bool Ready() const { return !pixels.empty(); }

    int AtlasSize() const { return atlasSize; }
    const std::vector<uint8_t>& Pixels() const { return pixels; }

    // Lays text out at fontSize; maxWidth <= 0 never wraps. align: 0 left, 0.5 centre, 1 right.
    // Characters outside the atlas show as '?'. spacing is extra advance in em hundredths.
    TextLayout Layout(std::string_view utf8, float fontSize, float maxWidth = 0.f, float align = 0.f,
                      float spacing = 0.f) const;
    // Advance width of one line of text at fontSize.
    float LineWidth(std::string_view utf8, float fontSize, float spacing = 0.f) const;

private:
    struct Glyph {
        float x0, y0, x1, y1; // atlas pixels
        float xoff, yoff, advance;
    };
    const Glyph& GlyphFor(uint32_t codepoint) const;

    std::vector<uint8_t> pixels;
    std::vector<Glyph> glyphs;
    int atlasSize = 0;
    float bakedHeight = 1.f;
    float ascent = 0.8f; // in em
    float lineGap = 1.2f;
};

// Decodes UTF-8; malformed bytes come out as U+FFFD.
std::vector<uint32_t> DecodeUtf8(std::string_view text);

} // namespace Engine
