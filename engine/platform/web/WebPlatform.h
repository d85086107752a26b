// The browser platform: the canvas's size in device pixels (up to a pixel-ratio cap), the safe area
// from the page's safe-area insets, touches and the mouse as pointers, the page being hidden or
// left as pause and being shown again as resume, the frame time from the browser's clock, and the
// settings a browser has (a screen wake lock, touches without mouse emulation). Pause reaches the
// engine from the browser's callback at once: a hidden page runs no more frames, so waiting for
// the next one would deliver the pause (and its save) only after the player came back.
#pragma once

#include "engine/platform/Platform.h"
#include "engine/platform/web/PointerTracker.h"

#include <functional>
#include <string>

namespace Engine {

struct WebConfig {
    // CSS selector of the canvas the game draws on and listens to.
    std::string canvas = "#canvas";
    // The longest frame the engine is given (a tab that slept comes back as one such frame).
    float maxFrameTime = 0.1f;
    // Phones report pixel ratios of 3 and more; past this ratio the game draws fewer pixels than
    // the screen has and the browser scales the canvas up.
    float maxPixelRatio = 3.f;
};

class WebPlatform final : public Platform {
public:
    explicit WebPlatform(WebConfig config = {});
    ~WebPlatform() override;
    WebPlatform(const WebPlatform&) = delete;
    WebPlatform& operator=(const WebPlatform&) = delete;

    std::string Name() const override { return "web"; }
    // Starts listening to the page on behalf of engine; the engine must outlive Detach().
    void Attach(Engine& engine);
    void Detach();
    bool BeginFrame(Engine& engine, float& dt) override;

    // Reads the canvas size, resizes its drawing buffer to match and fills the engine's screen;
    // BeginFrame does it each frame, and the app once before the first scene wakes.
    void UpdateScreen(Engine& engine);
    const SurfaceMetrics& Metrics() const { return metrics; }
    const WebConfig& Config() const { return config; }
    bool QuitRequested() const { return quitRequested; }

    // The quality level's cap; the drawing buffer follows on the next frame.
    void SetMaxPixelRatio(float ratio);
    bool TouchesAsMouse() const { return touchesAsMouse; }
    // Ends the game: the engine is told to quit and onQuit runs.
    void RequestQuit();

    // Called after the engine heard of a pause or resume, and after it was told to quit.
    std::function<void(bool paused)> onPauseChanged;
    std::function<void()> onQuit;

    // The browser's callbacks land here (public so that the C callbacks can reach them).
    PointerTracker& Pointers() { return pointers; }
    void HandleVisibility(bool hidden);
    // pagehide (gone) and pageshow (not gone).
    void HandlePageHidden(bool gone);

private:
    WebConfig config;
    Engine* engine = nullptr;
    PointerTracker pointers;
    SurfaceMetrics metrics;
    Rect safeArea;
    double lastFrameMs = -1.0;
    void ApplyPause();
    void ApplySettings(Engine& engine);

    bool tabHidden = false;
    bool pageGone = false;
    bool paused = false;
    bool quitRequested = false;
    bool listening = false;
    int appliedSettings = -1;
    bool touchesAsMouse = false;
    bool keepingScreenOn = false;
};

} // namespace Engine
