/*
 * Packs glyphs into a bitmap, stores and reloads the result, and turns UTF-8 text into textured
 * quads. An atlas is filled either by Bake or BakeCharacters from font bytes, or by Deserialize
 * from the baked form; these clear it first and fill it only on success, so Ready tells whether
 * there is anything to draw with. Code points are kept sorted beside their glyphs, with '?' among
 * them, because lookup is a binary search that falls back to '?'. Layout measures with the same
 * decoder and glyph lookup that it places quads with.
 */
#include "engine/render/FontAtlas.h"

#include "engine/storage/AtomicFile.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <stb_truetype.h>

namespace Engine {

// Needs i < text.size(). The lead byte tells how many continuation bytes follow, or -1 if it
// cannot start a character. Each call moves i by at least one byte, so loops over a text end.
uint32_t NextCodePoint(std::string_view text, size_t& i) {
    auto c = static_cast<unsigned char>(text[i]);
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // For a multi-byte character this catches a sequence cut off by the end of the text; the extra
    // 1 lets a plain ASCII byte through as the last one.
    if (extra < 0 || i + static_cast<size_t>(extra) >= text.size() + (extra == 0 ? 1u : 0u)) {
        ++i;
        return 0xFFFD;
    }
    // Keeps the payload bits of the lead byte. For C3 A9, C3 & 1F is 3, and the loop makes (3 <<
    // 6) | 29 hex = E9, so U+00E9.
    uint32_t cp = extra == 0 ? c : c & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto cc = static_cast<unsigned char>(text[i + static_cast<size_t>(k)]);
        if ((cc & 0xC0) != 0x80) {
            // Skips only the lead byte, so the byte that broke the sequence is decoded by itself:
            // C3 41 gives U+FFFD and then 'A'.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3Fu);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

std::vector<uint32_t> DecodeUtf8(std::string_view text) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < text.size();) {
        out.push_back(NextCodePoint(text, i));
    }
    return out;
}

namespace {

bool LooksLikeFont(const std::vector<uint8_t>& ttf) {
    // stb_truetype trusts its input, so at least make sure this starts like a font file.
    static const uint8_t signatures[][4] = {{0, 1, 0, 0}, {'t', 'r', 'u', 'e'}, {'O', 'T', 'T', 'O'}};
    for (const auto& sig : signatures) {
        if (ttf.size() >= 64 && std::equal(sig, sig + 4, ttf.begin())) {
            return true;
        }
    }
    return false;
}

// For error messages: 0xE9 becomes "U+00E9". Eight hex digits, the most a uint32_t needs, still
// fit the buffer.
std::string CharacterName(uint32_t cp) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    return buffer;
}

constexpr char BakedMagic[8] = {'B', 'D', 'F', 'O', 'N', 'T', '1', '\0'};
// Far beyond any font the game ships; a larger count or atlas is a broken file.
constexpr uint32_t MaxBakedGlyphs = 65536;
// Also keeps width * rows at 67108864 or less, which fits a 32-bit size_t.
constexpr uint32_t MaxBakedSide = 8192;

// Lowest byte first whatever the machine's byte order, as Reader::U32 expects: 0x01020304 is
// written 04 03 02 01.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}
void PutF32(std::vector<uint8_t>& out, float f) {
    uint32_t v = 0;
    std::memcpy(&v, &f, sizeof v);
    PutU32(out, v);
}

// Reads back what PutU32 and PutF32 wrote. U32 and F32 do not check the length, so call Need for
// the whole stretch first. The subtraction in Need cannot wrap as long as at stays within the
// bytes.
struct Reader {
    const std::vector<uint8_t>& bytes;
    size_t at = 0;
    bool Need(size_t n) const { return bytes.size() - at >= n; }
    uint32_t U32() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            v |= static_cast<uint32_t>(bytes[at++]) << (8 * i);
        }
        return v;
    }
    float F32() {
        uint32_t v = U32();
        float f = 0.f;
        std::memcpy(&f, &v, sizeof f);
        return f;
    }
};

} // namespace

// Empty pixels make Ready false. The metrics keep their old values, which do not matter until the
// next successful load sets them.
void FontAtlas::Clear() {
    pixels.clear();
    glyphs.clear();
    codepoints.clear();
    atlasWidth = atlasHeight = 0;
}

bool FontAtlas::Bake(const std::vector<uint8_t>& ttf, float pixelHeight, int size, std::string& error) {
    std::vector<uint32_t> latin1;
    for (int c = FirstChar; c < FirstChar + CharCount; ++c) {
        latin1.push_back(static_cast<uint32_t>(c));
    }
    Clear();
    if (!LooksLikeFont(ttf)) {
        error = "not a TrueType font";
        return false;
    }
    stbtt_fontinfo info;
    if (!stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = "not a TrueType font";
        return false;
    }
    // Latin-1 has holes in most fonts (controls, soft hyphen): bake what the font has.
    latin1.erase(std::remove_if(latin1.begin(), latin1.end(),
                                [&](uint32_t c) {
                                    // The space stays even if the font has no glyph for it, since
                                    // BakeCharacters lets it through too.
                                    return c != ' ' && stbtt_FindGlyphIndex(&info, static_cast<int>(c)) == 0;
                                }),
                 latin1.end());
    if (!BakeCharacters(ttf, pixelHeight, latin1, size, size, error)) {
        return false;
    }
    // Square, as asked for.
    pixels.resize(static_cast<size_t>(size) * static_cast<size_t>(size), 0);
    // BakeCharacters cut the unused rows off. Adding blank ones at the end moves no glyph, as the
    // width is the same, and texture coordinates are worked out from atlasHeight only at layout.
    atlasHeight = size;
    return true;
}

bool FontAtlas::BakeCharacters(const std::vector<uint8_t>& ttf, float pixelHeight,
                               const std::vector<uint32_t>& wanted, int width, int maxHeight,
                               std::string& error) {
    Clear();
    stbtt_fontinfo info;
    if (!LooksLikeFont(ttf) ||
        !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        error = "not a TrueType font";
        return false;
    }
    // Sorted and without repeats, because Has and GlyphFor search by halving and glyphs[i] must
    // belong to codepoints[i].
    std::vector<uint32_t> chars = wanted;
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
    if (!std::binary_search(chars.begin(), chars.end(), static_cast<uint32_t>('?'))) {
        chars.insert(std::lower_bound(chars.begin(), chars.end(), static_cast<uint32_t>('?')),
                     '?'); // the stand-in
    }
    for (uint32_t c : chars) {
        // Glyph index 0 is the font's "missing" glyph. Checking here names the character instead
        // of baking a placeholder box for it.
        if (c != ' ' && stbtt_FindGlyphIndex(&info, static_cast<int>(c)) == 0) {
            error = "the font has no glyph for " + CharacterName(c);
            return false;
        }
    }
    // The packer needs the full height to work in; the rows left over are cut off below.
    std::vector<uint8_t> bitmap(static_cast<size_t>(width) * static_cast<size_t>(maxHeight));
    // stb_truetype takes the code points as int. The range holds bare pointers into asInts and
    // packed, so both must live until packing is done.
    std::vector<int> asInts(chars.begin(), chars.end());
    std::vector<stbtt_packedchar> packed(chars.size());
    stbtt_pack_range range{};
    range.font_size = pixelHeight;
    range.array_of_unicode_codepoints = asInts.data();
    range.num_chars = static_cast<int>(asInts.size());
    range.chardata_for_range = packed.data();
    stbtt_pack_context pack;
    // Stride 0 means rows without gaps, and the 1 is a pixel of padding that keeps neighbouring
    // glyphs from bleeding into each other when the texture is filtered.
    bool ok = stbtt_PackBegin(&pack, bitmap.data(), width, maxHeight, 0, 1, nullptr) != 0;
    if (ok) {
        ok = stbtt_PackFontRanges(&pack, ttf.data(), 0, &range, 1) != 0;
        stbtt_PackEnd(&pack);
    }
    if (!ok) {
        error = "a " + std::to_string(width) + " x " + std::to_string(maxHeight) +
                " px atlas is too small for the font at " + std::to_string(static_cast<int>(pixelHeight)) +
                " px";
        return false;
    }
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    // From font units to pixels to fractions of the baked height. With asc 1920, desc -480, gap 0
    // and 48 px, scale is 0.02, so ascent is 38.4 / 48 = 0.8 and lineGap is 48 / 48 = 1.
    ascent = static_cast<float>(asc) * scale / pixelHeight;
    lineGap = static_cast<float>(asc - desc + gap) * scale / pixelHeight;
    int used = 1;
    for (const stbtt_packedchar& b : packed) {
        glyphs.push_back({static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1),
                          static_cast<float>(b.y1), b.xoff, b.yoff, b.xadvance});
        // y1 is just past the glyph's last row, so this keeps one blank row below the lowest
        // glyph.
        used = std::max(used, static_cast<int>(b.y1) + 1);
    }
    // Only the rows that hold glyphs.
    bitmap.resize(static_cast<size_t>(width) * static_cast<size_t>(used));
    pixels = std::move(bitmap);
    codepoints = std::move(chars);
    atlasWidth = width;
    atlasHeight = used;
    bakedHeight = pixelHeight;
    return true;
}

// Magic (8 bytes), six header values (24), 32 bytes a glyph, then the pixels: two glyphs in a 4 x
// 4 atlas make 8 + 24 + 64 + 16 = 112 bytes. Deserialize reads the same order, so change both
// together.
std::vector<uint8_t> FontAtlas::Serialize() const {
    std::vector<uint8_t> out(BakedMagic, BakedMagic + sizeof BakedMagic);
    PutF32(out, bakedHeight);
    PutF32(out, ascent);
    PutF32(out, lineGap);
    PutU32(out, static_cast<uint32_t>(atlasWidth));
    PutU32(out, static_cast<uint32_t>(atlasHeight));
    PutU32(out, static_cast<uint32_t>(glyphs.size()));
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        PutU32(out, codepoints[i]);
        for (float f : {g.x0, g.y0, g.x1, g.y1, g.xoff, g.yoff, g.advance}) {
            PutF32(out, f);
        }
    }
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

bool FontAtlas::Deserialize(const std::vector<uint8_t>& bytes, std::string& error) {
    Clear();
    Reader r{bytes};
    if (!r.Need(sizeof BakedMagic + 24) ||
        !std::equal(BakedMagic, BakedMagic + sizeof BakedMagic, bytes.begin())) {
        error = "not a baked font (bagdash-fontbake writes them)";
        return false;
    }
    r.at = sizeof BakedMagic;
    const float height = r.F32(), asc = r.F32(), gap = r.F32();
    const uint32_t width = r.U32(), rows = r.U32(), count = r.U32();
    // Written as !(height > 0) so that NaN is refused as well; bakedHeight is a divisor in layout.
    if (!(height > 0.f) || width == 0 || rows == 0 || width > MaxBakedSide || rows > MaxBakedSide ||
        count == 0 || count > MaxBakedGlyphs || !std::isfinite(asc) || !std::isfinite(gap)) {
        error = "the baked font's header is out of range";
        return false;
    }
    std::vector<uint32_t> chars;
    std::vector<Glyph> read;
    for (uint32_t i = 0; i < count; ++i) {
        // One code point and seven floats, four bytes each.
        if (!r.Need(32)) {
            error = "the baked font ends inside its glyph table";
            return false;
        }
        const uint32_t cp = r.U32();
        // The braces matter: they evaluate the reads from left to right, in the order of the file,
        // which function arguments would not promise.
        Glyph g{r.F32(), r.F32(), r.F32(), r.F32(), r.F32(), r.F32(), r.F32()};
        // A NaN corner fails these comparisons, so they need no isfinite check.
        const bool inside = g.x0 >= 0.f && g.y0 >= 0.f && g.x0 <= g.x1 && g.y0 <= g.y1 &&
                            g.x1 <= static_cast<float>(width) && g.y1 <= static_cast<float>(rows);
        // Code points must strictly ascend, or the binary searches would miss characters.
        if (!inside || !std::isfinite(g.xoff) || !std::isfinite(g.yoff) || !std::isfinite(g.advance) ||
            (!chars.empty() && cp <= chars.back())) {
            error =
                "glyph " + std::to_string(i) + " (" + CharacterName(cp) + ") of the baked font is malformed";
            return false;
        }
        chars.push_back(cp);
        read.push_back(g);
    }
    const size_t size = static_cast<size_t>(width) * rows;
    // Must match exactly: both missing pixels and bytes left over at the end are refused.
    if (bytes.size() - r.at != size) {
        error = "the baked font has " + std::to_string(bytes.size() - r.at) + " bytes of pixels, expected " +
                std::to_string(size);
        return false;
    }
    // GlyphFor falls back to '?' without checking that it is there.
    if (!std::binary_search(chars.begin(), chars.end(), static_cast<uint32_t>('?'))) {
        error = "the baked font has no '?' to stand in for missing characters";
        return false;
    }
    // Members are set only after every check, so a refused file leaves the atlas as Clear left it.
    pixels.assign(bytes.begin() + static_cast<std::ptrdiff_t>(r.at), bytes.end());
    codepoints = std::move(chars);
    glyphs = std::move(read);
    atlasWidth = static_cast<int>(width);
    atlasHeight = static_cast<int>(rows);
    bakedHeight = height;
    ascent = asc;
    lineGap = gap;
    return true;
}

namespace {
bool ReadAll(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    std::string text;
    if (!ReadFile(path, text, error)) {
        return false;
    }
    bytes.assign(text.begin(), text.end());
    return true;
}
} // namespace

bool FontAtlas::LoadFile(const std::string& path, float pixelHeight, int size, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadAll(path, bytes, error)) {
        return false;
    }
    if (!Bake(bytes, pixelHeight, size, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool FontAtlas::LoadBaked(const std::string& path, std::string& error) {
    std::vector<uint8_t> bytes;
    if (!ReadAll(path, bytes, error)) {
        return false;
    }
    if (!Deserialize(bytes, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

bool FontAtlas::Has(uint32_t cp) const {
    return std::binary_search(codepoints.begin(), codepoints.end(), cp);
}

// Needs a filled atlas: in an empty one even the '?' search ends past the last glyph. LineWidth
// and LayoutInto test Ready first.
const FontAtlas::Glyph& FontAtlas::GlyphFor(uint32_t cp) const {
    auto it = std::lower_bound(codepoints.begin(), codepoints.end(), cp);
    if (it == codepoints.end() || *it != cp) {
        it = std::lower_bound(codepoints.begin(), codepoints.end(), static_cast<uint32_t>('?'));
    }
    return glyphs[static_cast<size_t>(it - codepoints.begin())];
}

float FontAtlas::LineWidth(std::string_view utf8, float fontSize, float spacing) const {
    if (!Ready()) {
        return 0.f;
    }
    float w = 0.f;
    for (size_t i = 0; i < utf8.size();) {
        // An advance of 24 px baked at 48 is 0.5 em, so 10 at fontSize 20; spacing 5 adds 1 more.
        // Spacing follows the last character too.
        w += GlyphFor(NextCodePoint(utf8, i)).advance / bakedHeight * fontSize + spacing * 0.01f * fontSize;
    }
    return w;
}

// A wrapped line is always one stretch of its paragraph (words and the single spaces between them),
// so lines are views and breaking them allocates nothing.
template <class F>
void FontAtlas::ForEachLine(std::string_view utf8, float fontSize, float maxWidth, float spacing,
                            F&& f) const {
    // Each round takes one paragraph up to '\n'. Empty text still gives one empty line, and a '\n'
    // at the end gives an empty line after it.
    std::string_view rest = utf8;
    while (true) {
        const size_t nl = rest.find('\n');
        const std::string_view para = rest.substr(0, nl);
        if (maxWidth <= 0.f) {
            f(para);
        } else {
            // lineStart and lineEnd bound the words accepted so far, and pos is where the next
            // word starts. With room for five equal letters, "aa bb cc" grows to "aa bb", finds
            // "aa bb cc" too wide, emits "aa bb" and restarts at "cc".
            size_t lineStart = 0, lineEnd = 0, pos = 0;
            bool lineEmpty = true;
            while (pos <= para.size()) {
                const size_t sp = para.find(' ', pos);
                const size_t wordEnd = sp == std::string_view::npos ? para.size() : sp;
                const std::string_view candidate =
                    para.substr(lineEmpty ? pos : lineStart, wordEnd - (lineEmpty ? pos : lineStart));
                // Only a line that already has a word can break, so a single word wider than
                // maxWidth gets a line of its own and sticks out.
                if (!lineEmpty && LineWidth(candidate, fontSize, spacing) > maxWidth) {
                    f(para.substr(lineStart, lineEnd - lineStart));
                    lineStart = pos;
                    lineEnd = wordEnd;
                    lineEmpty = wordEnd == pos;
                } else {
                    // Spaces before the first word are dropped here, as the start moves on until a
                    // word is found.
                    if (lineEmpty) {
                        lineStart = pos;
                    }
                    lineEnd = wordEnd;
                    lineEmpty = candidate.empty();
                }
                if (sp == std::string_view::npos) {
                    break;
                }
                pos = sp + 1;
            }
            // The last line is still pending when the words run out; an empty paragraph emits an
            // empty view and so keeps its height.
            f(lineEmpty ? std::string_view() : para.substr(lineStart, lineEnd - lineStart));
        }
        if (nl == std::string_view::npos) {
            break;
        }
        rest = rest.substr(nl + 1);
    }
}

TextLayout FontAtlas::Layout(std::string_view utf8, float fontSize, float maxWidth, float align,
                             float spacing) const {
    TextLayout layout;
    LayoutInto(layout, utf8, fontSize, maxWidth, align, spacing);
    return layout;
}

void FontAtlas::LayoutInto(TextLayout& layout, std::string_view utf8, float fontSize, float maxWidth,
                           float align, float spacing) const {
    // clear keeps the vector's capacity, which is what lets a repeated layout avoid allocating.
    layout.quads.clear();
    layout.size = Vec2(0.f);
    layout.lineCount = 0;
    if (!Ready()) {
        return;
    }
    // Lines twice: once for the widest, then glyphs per line for the alignment.
    float widest = 0.f;
    int lineCount = 0;
    ForEachLine(utf8, fontSize, maxWidth, spacing, [&](std::string_view line) {
        widest = std::max(widest, LineWidth(line, fontSize, spacing));
        ++lineCount;
    });
    const float k = fontSize / bakedHeight;
    const Vec2 inv{1.f / static_cast<float>(atlasWidth), 1.f / static_cast<float>(atlasHeight)};
    // Given a maxWidth, lines align within that width, although layout.size.x still reports the
    // widest line.
    const float blockWidth = maxWidth > 0.f ? maxWidth : widest;
    int li = 0;
    ForEachLine(utf8, fontSize, maxWidth, spacing, [&](std::string_view line) {
        float x = (blockWidth - LineWidth(line, fontSize, spacing)) * align;
        // y points up from the block's top. With ascent 0.8, lineGap 1.2 and fontSize 10 the
        // baselines are at -8, -20, -32.
        float baseline = -(static_cast<float>(li) * lineGap + ascent) * fontSize;
        for (size_t i = 0; i < line.size();) {
            const Glyph& g = GlyphFor(NextCodePoint(line, i));
            // A glyph without width, such as a space, gets no quad but still advances x.
            if (g.x1 > g.x0) {
                GlyphQuad q;
                // yoff runs down from the baseline to the glyph's top, hence the minus signs.
                // min.y is the quad's bottom while uvMin.y is the glyph's top row, so the two run
                // in opposite directions.
                q.min = {x + g.xoff * k, baseline - (g.yoff + (g.y1 - g.y0)) * k};
                q.max = {x + (g.xoff + (g.x1 - g.x0)) * k, baseline - g.yoff * k};
                q.uvMin = {g.x0 * inv.x, g.y0 * inv.y};
                q.uvMax = {g.x1 * inv.x, g.y1 * inv.y};
                layout.quads.push_back(q);
            }
            // Must stay the same step as in LineWidth, or aligned lines drift from their measured
            // place.
            x += g.advance * k + spacing * 0.01f * fontSize;
        }
        ++li;
    });
    layout.lineCount = lineCount;
    layout.size = {widest, static_cast<float>(lineCount) * lineGap * fontSize};
}

} // namespace Engine
