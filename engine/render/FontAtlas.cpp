#include "engine/render/FontAtlas.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace Engine {

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1u : 0u)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        uint32_t cp = extra == 0 ? c : c & (0x3Fu >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
            if ((cc & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3Fu);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

bool FontAtlas::Bake(const std::vector<uint8_t>& ttf, float pixelHeight, int size, std::string& error) {
    pixels.clear();
    glyphs.clear();
    // stb_truetype trusts its input, so at least make sure this starts like a font file.
    static const uint8_t signatures[][4] = {{0, 1, 0, 0}, {'t', 'r', 'u', 'e'}, {'O', 'T', 'T', 'O'}};
    bool signed_ = false;
    for (const auto& sig : signatures) {
        signed_ = signed_ || (ttf.size() >= 64 && std::equal(sig, sig + 4, ttf.begin()));
    }
    stbtt_fontinfo info;
    if (!signed_ || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = "not a TrueType font";
        return false;
    }
    std::vector<uint8_t> bitmap(static_cast<size_t>(size) * static_cast<size_t>(size));
    std::vector<stbtt_bakedchar> baked(CharCount);
    int rows = stbtt_BakeFontBitmap(ttf.data(), 0, pixelHeight, bitmap.data(), size, size, FirstChar, CharCount,
                                    baked.data());
    if (rows <= 0) {
        error = "a " + std::to_string(size) + " px atlas is too small for the font at " +
                std::to_string(static_cast<int>(pixelHeight)) + " px";
        return false;
    }
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    ascent = static_cast<float>(asc) * scale / pixelHeight;
    lineGap = static_cast<float>(asc - desc + gap) * scale / pixelHeight;
    for (const stbtt_bakedchar& b : baked) {
        glyphs.push_back({static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1),
                          static_cast<float>(b.y1), b.xoff, b.yoff, b.xadvance});
    }
    pixels = std::move(bitmap);
    atlasSize = size;
    bakedHeight = pixelHeight;
    return true;
}

bool FontAtlas::LoadFile(const std::string& path, float pixelHeight, int size, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!Bake(bytes, pixelHeight, size, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

const FontAtlas::Glyph& FontAtlas::GlyphFor(uint32_t cp) const {
    if (cp < FirstChar || cp >= static_cast<uint32_t>(FirstChar + CharCount)) {
        cp = '?';
    }
    return glyphs[cp - FirstChar];
}

float FontAtlas::LineWidth(std::string_view utf8, float fontSize, float spacing) const {
    if (!Ready()) {
        return 0.f;
    }
    float w = 0.f;
    for (uint32_t cp : DecodeUtf8(utf8)) {
        w += GlyphFor(cp).advance / bakedHeight * fontSize + spacing * 0.01f * fontSize;
    }
    return w;
}

TextLayout FontAtlas::Layout(std::string_view utf8, float fontSize, float maxWidth, float align, float spacing) const {
    TextLayout layout;
    if (!Ready()) {
        return layout;
    }
    // Lines first (hard breaks, then greedy word wrap), then glyphs per line for the alignment.
    std::vector<std::string> lines;
    std::string_view rest = utf8;
    while (true) {
        size_t nl = rest.find('\n');
        std::string_view para = rest.substr(0, nl);
        if (maxWidth <= 0.f) {
            lines.emplace_back(para);
        } else {
            std::string line;
            size_t pos = 0;
            while (pos <= para.size()) {
                size_t sp = para.find(' ', pos);
                std::string_view word = para.substr(pos, sp == std::string_view::npos ? std::string_view::npos : sp - pos);
                std::string candidate = line.empty() ? std::string(word) : line + " " + std::string(word);
                if (!line.empty() && LineWidth(candidate, fontSize, spacing) > maxWidth) {
                    lines.push_back(line);
                    line = std::string(word);
                } else {
                    line = candidate;
                }
                if (sp == std::string_view::npos) {
                    break;
                }
                pos = sp + 1;
            }
            lines.push_back(line);
        }
        if (nl == std::string_view::npos) {
            break;
        }
        rest = rest.substr(nl + 1);
    }
    const float k = fontSize / bakedHeight;
    const float inv = 1.f / static_cast<float>(atlasSize);
    float widest = 0.f;
    for (const std::string& l : lines) {
        widest = std::max(widest, LineWidth(l, fontSize, spacing));
    }
    const float blockWidth = maxWidth > 0.f ? maxWidth : widest;
    for (size_t li = 0; li < lines.size(); ++li) {
        float x = (blockWidth - LineWidth(lines[li], fontSize, spacing)) * align;
        float baseline = -(static_cast<float>(li) * lineGap + ascent) * fontSize;
        for (uint32_t cp : DecodeUtf8(lines[li])) {
            const Glyph& g = GlyphFor(cp);
            if (g.x1 > g.x0) {
                GlyphQuad q;
                q.min = {x + g.xoff * k, baseline - (g.yoff + (g.y1 - g.y0)) * k};
                q.max = {x + (g.xoff + (g.x1 - g.x0)) * k, baseline - g.yoff * k};
                q.uvMin = {g.x0 * inv, g.y0 * inv};
                q.uvMax = {g.x1 * inv, g.y1 * inv};
                layout.quads.push_back(q);
            }
            x += g.advance * k + spacing * 0.01f * fontSize;
        }
    }
    layout.lineCount = static_cast<int>(lines.size());
    layout.size = {widest, static_cast<float>(lines.size()) * lineGap * fontSize};
    return layout;
}

} // namespace Engine
