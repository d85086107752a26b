// Where haptic patterns go: the device's vibration motor, nowhere, or a record for tests.
#pragma once

#include "engine/haptics/HapticPattern.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    virtual bool IsSupported() const = 0;
    // Called only when IsSupported().
    virtual void Vibrate(HapticType type, std::span<const int> patternMs) = 0;
};

// The desktop has no vibration motor: nothing is supported and nothing plays.
class UnsupportedHapticsBackend final : public HapticsBackend {
public:
    bool IsSupported() const override { return false; }
    void Vibrate(HapticType, std::span<const int>) override {}
};

// Headless runs: every preset is "played" into a list with the moment it was asked for.
class RecordingHapticsBackend final : public HapticsBackend {
public:
    struct Entry {
        HapticType type;
        double time;    // game time (scaled seconds) when it played
        int64_t frame;  // engine frame count when it played
    };
    // The clock reads the running engine's time unless one is given.
    RecordingHapticsBackend() = default;
    explicit RecordingHapticsBackend(std::function<void(double& time, int64_t& frame)> clock) : clock(std::move(clock)) {}

    bool IsSupported() const override { return true; }
    void Vibrate(HapticType type, std::span<const int> patternMs) override;

    const std::vector<Entry>& Played() const { return played; }
    void Clear() { played.clear(); }

private:
    std::function<void(double&, int64_t&)> clock;
    std::vector<Entry> played;
};

#ifdef __EMSCRIPTEN__
// Browsers: navigator.vibrate(pattern), supported when the page's navigator has it (Android
// Chrome does, iOS Safari does not).
class WebHapticsBackend final : public HapticsBackend {
public:
    WebHapticsBackend();
    bool IsSupported() const override { return supported; }
    void Vibrate(HapticType type, std::span<const int> patternMs) override;

private:
    bool supported = false;
};
#endif

// The backend for the machine this build runs on: the browser's on the web, none on the desktop.
std::unique_ptr<HapticsBackend> MakePlatformHapticsBackend();

} // namespace Engine
