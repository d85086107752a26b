// The quality levels the settings choose from by name, as authored data
// (content/assets/render/Quality.json): how many device pixels per CSS pixel or window point a
// level draws at most, and how many samples per pixel it smooths edges with. A phone at pixel
// ratio 3 drawing every pixel with multisampling spends most of its frame filling pixels.
#pragma once

#include "engine/content/Asset.h"

#include <string>
#include <vector>

namespace Engine {

// Where the game's levels are authored, as an asset key.
inline constexpr const char* RenderQualityAsset = "render/Quality";

struct QualityLevel {
    std::string name;
    // The pixel ratio drawn at most; the browser or window scales the picture up past it.
    float maxPixelRatio = 2.f;
    // 0 or 1: no multisampling.
    int msaaSamples = 0;
};

class RenderQuality : public Asset {
public:
    std::vector<QualityLevel> levels;

    // The level with that name; none when the name is empty or unknown.
    const QualityLevel* Find(const std::string& name) const {
        for (const QualityLevel& level : levels) {
            if (level.name == name) {
                return &level;
            }
        }
        return nullptr;
    }
};

// What the settings' quality name draws with, the same in the browser and the window: the level of
// that name in levels, or the defaults above with a warning naming the name and assetKey when
// there is none (levels null: the asset could not be read, which its reader reported). A cap that
// is not a positive number, or a negative sample count, is the default too, with a warning.
QualityLevel ChooseQualityLevel(const RenderQuality* levels, const std::string& wanted,
                                const std::string& assetKey);

// Samples per pixel a level smooths edges with on a GPU that offers at most maxSamples: 0 for
// none (a level's 1 is none as well).
int SamplesFor(const QualityLevel& level, int maxSamples);

} // namespace Engine
