// The haptics facility: plays the seven presets on the platform's backend, when it is supported.
// An engine module so that game code finds the one instance with GetOrAddModule<Haptics>().
#pragma once

#include "engine/core/Engine.h"
#include "engine/haptics/HapticsBackend.h"

#include <memory>

namespace Engine {

class Haptics : public EngineModule {
public:
    // The platform's backend (see MakePlatformHapticsBackend).
    Haptics();
    explicit Haptics(Engine& engine);
    explicit Haptics(std::unique_ptr<HapticsBackend> backend);

    // The headless runner swaps in a RecordingHapticsBackend; null means unsupported.
    void SetBackend(std::unique_ptr<HapticsBackend> value);
    HapticsBackend& Backend() { return *backend; }

    bool IsSupported() const { return backend->IsSupported(); }
    // Does nothing where haptics are unsupported.
    void Play(HapticType type);

private:
    std::unique_ptr<HapticsBackend> backend;
};

} // namespace Engine
