// Checks of what a picture shows, for tests that look at the game: presence and share of a colour
// in a region, blankness, the dominant colour, and the contrast of two colours. Regions are
// fractions of the picture with y from the top; colours are compared by hue and brightness loosely,
// because light and shading change every pixel a little. Never compare pixels for equality.
#pragma once

#include "engine/render/ImageFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>

namespace PictureChecks {

struct Rgb {
    float r = 0.f, g = 0.f, b = 0.f;
};

// "#RRGGBB" (alpha ignored).
inline Rgb FromHex(const std::string& hex) {
    auto channel = [&](int i) {
        return static_cast<float>(std::stoi(hex.substr(1 + 2 * static_cast<size_t>(i), 2), nullptr, 16));
    };
    return {channel(0), channel(1), channel(2)};
}

// A rectangle of the picture in fractions, y from the top.
struct Region {
    float x0 = 0.f, y0 = 0.f, x1 = 1.f, y1 = 1.f;
};

inline Rgb PixelAt(const Engine::Image8& image, int x, int yFromTop) {
    size_t i =
        (static_cast<size_t>(yFromTop) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
    return {static_cast<float>(image.rgba[i]), static_cast<float>(image.rgba[i + 1]),
            static_cast<float>(image.rgba[i + 2])};
}

template <class Fn> void ForEachPixel(const Engine::Image8& image, Region r, Fn fn) {
    const int x0 = std::clamp(static_cast<int>(r.x0 * static_cast<float>(image.width)), 0, image.width);
    const int x1 = std::clamp(static_cast<int>(r.x1 * static_cast<float>(image.width)), 0, image.width);
    const int y0 = std::clamp(static_cast<int>(r.y0 * static_cast<float>(image.height)), 0, image.height);
    const int y1 = std::clamp(static_cast<int>(r.y1 * static_cast<float>(image.height)), 0, image.height);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            fn(PixelAt(image, x, y));
        }
    }
}

// Same hue whatever the light: each channel's share of the sum is close. Very dark pixels have no hue.
inline bool SameHue(const Rgb& a, const Rgb& b, float tolerance = 0.04f) {
    const float sa = a.r + a.g + a.b, sb = b.r + b.g + b.b;
    if (sa < 30.f || sb < 30.f) {
        return false;
    }
    return std::fabs(a.r / sa - b.r / sb) < tolerance && std::fabs(a.g / sa - b.g / sb) < tolerance &&
           std::fabs(a.b / sa - b.b / sb) < tolerance;
}

// Close in every channel: for colours a hue test cannot tell apart (white, greys, near-blacks).
inline bool Near(const Rgb& a, const Rgb& b, float tolerance = 40.f) {
    return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance &&
           std::fabs(a.b - b.b) < tolerance;
}

// The share (0..1) of the region's pixels in the colour's hue.
inline float ShareOf(const Engine::Image8& image, const Rgb& colour, Region r = {}, float tolerance = 0.04f) {
    int matches = 0, total = 0;
    ForEachPixel(image, r, [&](const Rgb& p) {
        matches += SameHue(p, colour, tolerance) ? 1 : 0;
        ++total;
    });
    return total ? static_cast<float>(matches) / static_cast<float>(total) : 0.f;
}

// How many distinct colours (5 bits a channel) the region has: a blank or flat region has few.
inline size_t DistinctColours(const Engine::Image8& image, Region r = {}) {
    std::set<int> colours;
    ForEachPixel(image, r, [&](const Rgb& p) {
        colours.insert(static_cast<int>(p.r) >> 3 << 10 | static_cast<int>(p.g) >> 3 << 5 |
                       static_cast<int>(p.b) >> 3);
    });
    return colours.size();
}

// The most common colour of the region (4 bits a channel, as the middle of its bucket), leaving out
// pixels near `ignore` (the background).
inline Rgb DominantColour(const Engine::Image8& image, Region r, const Rgb& ignore,
                          float ignoreTolerance = 24.f) {
    std::map<int, int> counts;
    ForEachPixel(image, r, [&](const Rgb& p) {
        if (!Near(p, ignore, ignoreTolerance)) {
            ++counts[static_cast<int>(p.r) >> 4 << 8 | static_cast<int>(p.g) >> 4 << 4 |
                     static_cast<int>(p.b) >> 4];
        }
    });
    int best = -1, bestCount = 0;
    for (auto [key, count] : counts) {
        if (count > bestCount) {
            best = key;
            bestCount = count;
        }
    }
    if (best < 0) {
        return ignore;
    }
    return {static_cast<float>((best >> 8 & 15) * 16 + 8), static_cast<float>((best >> 4 & 15) * 16 + 8),
            static_cast<float>((best & 15) * 16 + 8)};
}

// WCAG relative luminance and contrast ratio (1..21).
inline float Luminance(const Rgb& c) {
    auto lin = [](float v) {
        v /= 255.f;
        return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
inline float Contrast(const Rgb& a, const Rgb& b) {
    const float la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

inline std::string Describe(const Rgb& c) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<int>(c.r), static_cast<int>(c.g),
                  static_cast<int>(c.b));
    return text;
}

} // namespace PictureChecks
