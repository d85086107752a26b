/*
 * Passes presets with their patterns to one backend, which SetBackend keeps from being null, so
 * that Play and the accessors can use it without a check.
 */
#include "engine/haptics/Haptics.h"

namespace Engine {

Haptics::Haptics() : Haptics(MakePlatformHapticsBackend()) {}

Haptics::Haptics(Engine& engine) : Haptics() { (void)engine; }

Haptics::Haptics(std::unique_ptr<HapticsBackend> value) { SetBackend(std::move(value)); }

void Haptics::SetBackend(std::unique_ptr<HapticsBackend> value) {
    backend = value ? std::move(value) : std::make_unique<UnsupportedHapticsBackend>();
}

void Haptics::Play(HapticType type) {
    if (backend->IsSupported()) {
        backend->Vibrate(type, HapticPatternFor(type));
    }
}

} // namespace Engine
