/*
 * Turns an authored quality level into values that can be drawn with. ChooseQualityLevel checks
 * each field by itself, so one bad value falls back to its default while the other is still used.
 */
#include "engine/render/RenderQuality.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace Engine {

QualityLevel ChooseQualityLevel(const RenderQuality* levels, const std::string& wanted,
                                const std::string& assetKey) {
    QualityLevel chosen;
    chosen.name = "(default)";
    const QualityLevel* found = levels ? levels->Find(wanted) : nullptr;
    if (!found) {
        if (levels) {
            Debug::LogWarning("quality level '" + wanted + "' is not in " + assetKey +
                              ": drawing with the defaults");
        }
        return chosen;
    }
    chosen.name = found->name;
    // The finite check is needed because infinity would pass the test above zero.
    if (std::isfinite(found->maxPixelRatio) && found->maxPixelRatio > 0.f) {
        chosen.maxPixelRatio = found->maxPixelRatio;
    } else {
        Debug::LogWarning(assetKey + ": quality level '" + wanted +
                          "' has a maxPixelRatio that is not a positive number: using the default cap");
    }
    if (found->msaaSamples >= 0) {
        chosen.msaaSamples = found->msaaSamples;
    } else {
        Debug::LogWarning(assetKey + ": quality level '" + wanted +
                          "' has a negative msaaSamples: drawing without multisampling");
    }
    return chosen;
}

int SamplesFor(const QualityLevel& level, int maxSamples) {
    // 8 samples on a GPU that offers 4 gives 4. A limit of 1 leaves 1, which is returned as 0.
    const int samples = std::min(level.msaaSamples, maxSamples);
    return samples > 1 ? samples : 0;
}

} // namespace Engine
