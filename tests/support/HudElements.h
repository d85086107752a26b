// Where an authored HUD element lands on the screen and what is drawn behind it, for tests that
// check that texts and icons stand out: an element is found in its template by its path from the
// root and placed by its rects on the canvas's reference size; pictures of the canvas's shape scale
// canvas units evenly.
#pragma once

#include "tests/support/PictureChecks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace HudElements {

using Json = nlohmann::json;
using PictureChecks::Rgb;

constexpr float CanvasWidth = 1080.f, CanvasHeight = 1920.f;

// A rectangle in canvas units, y up from the bottom-left.
struct Box {
    float x0, y0, x1, y1;
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
};

// Where a child's rect lands in its parent's (the pivot is the centre, as everywhere in the HUD).
inline Box Place(const Box& parent, const Json& rect) {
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

inline const Json* Component(const Json& object, const std::string& type) {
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

// An element of a template by its path from the root, with its rect on the screen, its colour and
// the types of its components.
struct Element {
    std::string path;
    Box box{};
    Rgb colour;
    Json object;
    bool found = false;
    bool Has(const std::string& type) const { return Component(object, type) != nullptr; }
};

inline Json ReadTemplate(const std::string& templateKey) {
    std::ifstream in(std::string(BAGDASH_CONTENT_DIR) + "/templates/" + templateKey + ".json");
    return Json::parse(in);
}

// `canvas` is the root's parent: the canvas's size in canvas units on the screen at hand.
inline Element Find(const std::string& templateKey, const std::string& path,
                    Box canvas = {0.f, 0.f, CanvasWidth, CanvasHeight}) {
    Json object = ReadTemplate(templateKey);
    Element e;
    e.path = templateKey + ":" + path;
    Box box = canvas;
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
    e.box = box;
    e.object = object;
    const Json* graphic = Component(object, "Text");
    graphic = graphic ? graphic : Component(object, "Image");
    if (graphic) {
        e.colour = PictureChecks::FromHex(graphic->at("fields").value("color", std::string("#FFFFFFFF")));
    }
    e.found = true;
    return e;
}

// The paths (from the root, as Find takes them) of every object of a template with a component of
// one of the given types.
inline void PathsWith(const Json& object, const std::vector<std::string>& types, const std::string& path,
                      std::vector<std::string>& out) {
    for (const std::string& type : types) {
        if (Component(object, type)) {
            out.push_back(path);
            break;
        }
    }
    if (object.contains("children")) {
        for (const Json& child : object.at("children")) {
            const std::string name = child.value("name", "");
            PathsWith(child, types, path.empty() ? name : path + "/" + name, out);
        }
    }
}

// The colour behind something drawn in `colour` within a rectangle of the picture (pixels, y from
// the top): the middle brightness of the pixels that are not near its own colour (glyph and icon
// pixels, and their soft edges, are left out). The closest fifth to its own brightness: the worst
// of the backing, not its average.
inline Rgb Behind(const Engine::Image8& image, int x0, int top, int x1, int bottom, const Rgb& colour,
                  int& counted) {
    x0 = std::max(0, x0);
    x1 = std::min(image.width, x1);
    top = std::max(0, top);
    bottom = std::min(image.height, bottom);
    std::vector<std::pair<float, Rgb>> pixels;
    const float own = PictureChecks::Luminance(colour);
    for (int y = top; y < bottom; ++y) {
        for (int x = x0; x < x1; ++x) {
            const Rgb p = PictureChecks::PixelAt(image, x, y);
            if (PictureChecks::Contrast(p, colour) > 1.6f) {
                pixels.push_back({std::abs(PictureChecks::Luminance(p) - own), p});
            }
        }
    }
    counted = static_cast<int>(pixels.size());
    if (pixels.empty()) {
        return colour;
    }
    std::sort(pixels.begin(), pixels.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return pixels[pixels.size() / 5].second;
}

// The colour behind an element, over its own rect.
inline Rgb Behind(const Engine::Image8& image, const Element& e, int& counted) {
    const float sx = static_cast<float>(image.width) / CanvasWidth,
                sy = static_cast<float>(image.height) / CanvasHeight;
    return Behind(image, static_cast<int>(e.box.x0 * sx), static_cast<int>((CanvasHeight - e.box.y1) * sy),
                  static_cast<int>(e.box.x1 * sx), static_cast<int>((CanvasHeight - e.box.y0) * sy), e.colour,
                  counted);
}

// How tall a text drawn in `ink` over `background` stands within a rectangle of the picture
// (pixels, y from the top). A pixel nearer the ink than the background is ink; each connected patch
// of ink wholly inside the rectangle is a glyph (a patch that reaches the rectangle's edge belongs
// to something passing through, such as a switch's knob, and a solid round or square patch is a
// knob or an icon, not a glyph: strokes fill far less of their box); glyphs whose rows overlap make a line,
// and a line is as tall as its tallest glyph (a capital, a digit, an ascender or a descending
// letter: never an ascender and a descender together, so lower-case words are not taken for
// taller than they read). The shortest line's height; 0 without a glyph; specks under 3 px are
// left out.
inline int InkHeight(const Engine::Image8& image, int x0, int top, int x1, int bottom, const Rgb& ink,
                     const Rgb& background) {
    x0 = std::max(0, x0);
    x1 = std::min(image.width, x1);
    top = std::max(0, top);
    bottom = std::min(image.height, bottom);
    const int w = x1 - x0, h = bottom - top;
    if (w <= 0 || h <= 0) {
        return 0;
    }
    std::vector<char> state(static_cast<size_t>(w) * static_cast<size_t>(h), 0); // 0 no ink, 1 ink, 2 seen
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Rgb p = PictureChecks::PixelAt(image, x0 + x, top + y);
            state[static_cast<size_t>(y * w + x)] =
                PictureChecks::Contrast(p, background) > PictureChecks::Contrast(p, ink) ? 1 : 0;
        }
    }
    std::vector<std::pair<int, int>> glyphs; // rows, first and last
    std::vector<std::pair<int, int>> open;
    for (int start = 0; start < w * h; ++start) {
        if (state[static_cast<size_t>(start)] != 1) {
            continue;
        }
        int first = h, last = -1, left = w, right = -1, pixels = 0;
        bool atEdge = false;
        open.assign(1, {start % w, start / w});
        state[static_cast<size_t>(start)] = 2;
        while (!open.empty()) {
            const auto [x, y] = open.back();
            open.pop_back();
            first = std::min(first, y);
            last = std::max(last, y);
            left = std::min(left, x);
            right = std::max(right, x);
            ++pixels;
            atEdge = atEdge || x == 0 || y == 0 || x == w - 1 || y == h - 1;
            for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                if (nx >= 0 && ny >= 0 && nx < w && ny < h && state[static_cast<size_t>(ny * w + nx)] == 1) {
                    state[static_cast<size_t>(ny * w + nx)] = 2;
                    open.push_back({nx, ny});
                }
            }
        }
        const int tall = last - first + 1, wide = right - left + 1;
        const bool solid = wide * 2 > tall && pixels * 10 > tall * wide * 7;
        if (!atEdge && !solid && tall >= 3) {
            glyphs.push_back({first, last});
        }
    }
    std::sort(glyphs.begin(), glyphs.end());
    int shortest = 0;
    for (size_t i = 0; i < glyphs.size();) {
        int lineEnd = glyphs[i].second, tallest = 0;
        for (; i < glyphs.size() && glyphs[i].first <= lineEnd; ++i) {
            lineEnd = std::max(lineEnd, glyphs[i].second);
            tallest = std::max(tallest, glyphs[i].second - glyphs[i].first + 1);
        }
        shortest = shortest == 0 ? tallest : std::min(shortest, tallest);
    }
    return shortest;
}

// The same over an element's own rect.
inline int InkHeight(const Engine::Image8& image, const Element& e, const Rgb& background) {
    const float sx = static_cast<float>(image.width) / CanvasWidth,
                sy = static_cast<float>(image.height) / CanvasHeight;
    return InkHeight(image, static_cast<int>(e.box.x0 * sx), static_cast<int>((CanvasHeight - e.box.y1) * sy),
                     static_cast<int>(e.box.x1 * sx), static_cast<int>((CanvasHeight - e.box.y0) * sy),
                     e.colour, background);
}

// Where a switch moves its state word when off: the element is moved by the difference between
// the switch's `offTextPosition` and the word's authored position. False when no ToggleSwitch of
// the template has this element as its `stateText`.
inline bool MoveToSwitchOffText(const std::string& templateKey, Element& e) {
    const std::string path = e.path.substr(e.path.find(':') + 1);
    const Json* off = nullptr;
    std::vector<const Json*> open{};
    const Json root = ReadTemplate(templateKey);
    open.push_back(&root);
    while (!open.empty() && !off) {
        const Json* object = open.back();
        open.pop_back();
        const Json* toggle = Component(*object, "ToggleSwitch");
        if (toggle && toggle->at("fields").value("stateText", "") == path) {
            off = &toggle->at("fields").at("offTextPosition");
        }
        if (object->contains("children")) {
            for (const Json& child : object->at("children")) {
                open.push_back(&child);
            }
        }
    }
    if (!off) {
        return false;
    }
    const Json* rect = Component(e.object, "RectTransform");
    const Json& fields = rect->at("fields");
    const float ax = fields.contains("anchoredPosition") ? fields["anchoredPosition"][0].get<float>() : 0.f;
    const float ay = fields.contains("anchoredPosition") ? fields["anchoredPosition"][1].get<float>() : 0.f;
    const float dx = (*off)[0].get<float>() - ax, dy = (*off)[1].get<float>() - ay;
    e.box = {e.box.x0 + dx, e.box.y0 + dy, e.box.x1 + dx, e.box.y1 + dy};
    return true;
}

// The outer ring of a round sprite (content/sprites/<key>.png) as drawn in `tint`: the first solid
// pixel down from the top of its middle column, a little further in.
inline Rgb SpriteRim(const std::string& sprite, const Rgb& tint, std::string& error) {
    Engine::Image8 image;
    if (!Engine::LoadPng(std::string(BAGDASH_CONTENT_DIR) + "/sprites/" + sprite + ".png", image, error)) {
        return tint;
    }
    const int x = image.width / 2;
    for (int y = 0; y < image.height; ++y) {
        const size_t i =
            (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
        if (image.rgba[i + 3] >= 250) {
            const Rgb p = PictureChecks::PixelAt(image, x, std::min(image.height - 1, y + 2));
            return {p.r * tint.r / 255.f, p.g * tint.g / 255.f, p.b * tint.b / 255.f};
        }
    }
    error = sprite + ": no solid pixel down its middle";
    return tint;
}

// What lies just outside a round element (the circle its rect holds): of the pixels between 1.08
// and 1.25 times its radius, the fifth closest in brightness to `rim`.
inline Rgb AroundCircle(const Engine::Image8& image, const Element& e, const Rgb& rim) {
    const float sx = static_cast<float>(image.width) / CanvasWidth,
                sy = static_cast<float>(image.height) / CanvasHeight;
    const float cx = (e.box.x0 + e.box.x1) / 2.f * sx, cy = (CanvasHeight - (e.box.y0 + e.box.y1) / 2.f) * sy;
    const float radius = std::min(e.box.Width() * sx, e.box.Height() * sy) / 2.f;
    std::vector<std::pair<float, Rgb>> pixels;
    const float own = PictureChecks::Luminance(rim);
    for (int y = static_cast<int>(cy - radius * 1.3f); y <= static_cast<int>(cy + radius * 1.3f); ++y) {
        for (int x = static_cast<int>(cx - radius * 1.3f); x <= static_cast<int>(cx + radius * 1.3f); ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            if (x >= 0 && y >= 0 && x < image.width && y < image.height && d >= radius * 1.08f &&
                d <= radius * 1.25f) {
                const Rgb p = PictureChecks::PixelAt(image, x, y);
                pixels.push_back({std::abs(PictureChecks::Luminance(p) - own), p});
            }
        }
    }
    if (pixels.empty()) {
        return rim;
    }
    std::sort(pixels.begin(), pixels.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return pixels[pixels.size() / 5].second;
}

} // namespace HudElements
