// The quality levels the settings choose from by name, as authored data
// (content/assets/render/Quality.json): how many device pixels per CSS pixel or window point a
// level draws at most, and how many samples per pixel it smooths edges with. A phone at pixel
// ratio 3 drawing every pixel with multisampling spends most of its frame filling pixels.
#pragma once

#include "engine/content/Asset.h"

#include <string>
#include <vector>

namespace Engine {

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

} // namespace Engine
