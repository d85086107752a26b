/*
 * Records presets with their time for headless runs, plays them through the browser on the web,
 * and picks the platform's backend at compile time.
 */
#include "engine/haptics/HapticsBackend.h"

#include "engine/core/Engine.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Engine {

void RecordingHapticsBackend::Vibrate(HapticType type, std::span<const int> patternMs) {
    (void)patternMs;
    Entry entry{type, 0.0, 0};
    // A given clock wins over the current engine. With neither, the entry keeps time 0 and frame
    // 0.
    if (clock) {
        clock(entry.time, entry.frame);
    } else if (Engine* engine = Engine::CurrentOrNull()) {
        entry.time = engine->GetTime().time;
        entry.frame = engine->GetTime().frameCount;
    }
    played.push_back(entry);
}

#ifdef __EMSCRIPTEN__

// clang-format off
EM_JS(int, BagDashCanVibrate, (), {
    return (typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function') ? 1 : 0;
});
// The pattern arrives as a byte address, and HEAP32 is indexed by 4-byte ints, hence the shift:
// address 1024 is element 256. The values are copied into a plain array for navigator.vibrate.
EM_JS(void, BagDashVibrate, (const int* pattern, int count), {
    var steps = [];
    for (var i = 0; i < count; ++i) {
        steps.push(HEAP32[(pattern >> 2) + i]);
    }
    try { navigator.vibrate(steps); } catch (e) {}
});
// clang-format on

WebHapticsBackend::WebHapticsBackend() : supported(BagDashCanVibrate() != 0) {}

void WebHapticsBackend::Vibrate(HapticType type, std::span<const int> patternMs) {
    (void)type;
    BagDashVibrate(patternMs.data(), static_cast<int>(patternMs.size()));
}

std::unique_ptr<HapticsBackend> MakePlatformHapticsBackend() { return std::make_unique<WebHapticsBackend>(); }

#else

std::unique_ptr<HapticsBackend> MakePlatformHapticsBackend() { return std::make_unique<UnsupportedHapticsBackend>(); }

#endif

} // namespace Engine
