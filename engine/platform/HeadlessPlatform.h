// The platform of tests, bots, benchmarks and the headless runner: a fixed frame time, a surface
// of a chosen size, and input and application events from a script instead of a person.
#pragma once

#include "engine/platform/InputScript.h"
#include "engine/platform/Platform.h"

#include <vector>

namespace Engine {

struct HeadlessConfig {
    float frameTime = 1.f / 60.f;
    int width = 1080;
    int height = 1920;
    float pixelRatio = 1.f;
    // Margins of the safe area in pixels: top (a notch) and bottom.
    float safeTop = 0.f;
    float safeBottom = 0.f;
    int processorCount = 4;
};

class HeadlessPlatform final : public Platform {
public:
    explicit HeadlessPlatform(const HeadlessConfig& config = {});

    std::string Name() const override { return "headless"; }
    bool BeginFrame(Engine& engine, float& dt) override;

    const HeadlessConfig& Config() const { return config; }
    void SetScript(InputScript script);
    // Direct injection for tests; delivered at the start of the next frame.
    void Press(Vec2 position, int pointerId = 0);
    void Move(Vec2 position, int pointerId = 0);
    void Release(int pointerId = 0);
    void Pause() { pendingPause = 1; }
    void Resume() { pendingPause = 0; }
    void Quit() { pendingQuit = true; }

    // Frames this platform has started.
    long long FrameCount() const { return frame; }
    // Seconds of frame time this platform has started (frames times the frame time): the clock an
    // input script's "time" counts, which the game's time scale does not slow.
    double Clock() const { return elapsed; }
    bool ScriptFinished() const { return nextAction >= script.actions.size() && !dragging; }

private:
    void ApplyScript(Engine& engine);
    Vec2 ToPixels(Vec2 p) const;

    HeadlessConfig config;
    InputScript script;
    size_t nextAction = 0;
    long long frame = 0;
    double elapsed = 0.0;
    std::vector<PointerEvent> queued;
    int pendingPause = -1; // -1 nothing, 1 pause, 0 resume
    bool pendingQuit = false;
    bool paused = false;
    Vec2 pointer{0.f};
    bool pointerDown = false;
    bool dragging = false;
    Vec2 dragFrom{0.f}, dragTo{0.f};
    double dragStart = 0.0;
    float dragSeconds = 0.f;
};

} // namespace Engine
