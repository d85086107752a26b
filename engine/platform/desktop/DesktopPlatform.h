// The desktop platform: a GLFW window with an OpenGL ES 3 context, portrait by default and
// resizable. The mouse plays the finger (press, drag, release); losing focus or iconifying pauses
// the application and closing the window quits it. Frame times come from the clock, vsync paces
// them. The settings' quality level chooses how many pixels are drawn and with how many samples:
// the window opens before the settings are read, so the scene is drawn into a frame target of
// that size and those samples whenever the window's own framebuffer differs, and scaled onto it.
#pragma once

#include "engine/platform/DrawingSize.h"
#include "engine/platform/Platform.h"
#include "engine/render/FrameTarget.h"
#include "engine/render/RenderQuality.h"

#include <memory>
#include <string>
#include <vector>

struct GLFWwindow;

namespace Engine {

struct DesktopConfig {
    // Window size in screen coordinates (points); the framebuffer may be larger on HiDPI screens.
    int width = 540;
    int height = 960;
    std::string title = "BagDash";
    bool vsync = true;
};

class DesktopPlatform final : public Platform {
public:
    DesktopPlatform() = default;
    ~DesktopPlatform() override;
    DesktopPlatform(const DesktopPlatform&) = delete;
    DesktopPlatform& operator=(const DesktopPlatform&) = delete;

    // Opens the window and makes its context current; false with the reason (no display, no GLES 3).
    bool Open(const DesktopConfig& config, std::string& error);

    std::string Name() const override { return "desktop"; }
    bool BeginFrame(Engine& engine, float& dt) override;
    void EndFrame(Engine& engine) override;

    // Window framebuffer pixels per window point.
    float PixelRatio() const;

    // The quality levels the settings choose from by name (the content's render/Quality; assetKey
    // names it in warnings); levels must outlive the platform, null draws with the defaults. A
    // change of the settings' level applies at the next frame.
    void SetQualityLevels(const RenderQuality* levels, std::string assetKey);
    // The level drawn with now, and the size it draws at (the engine's screen).
    const QualityLevel& Quality() const { return quality; }
    const DrawingSize& Drawing() const { return drawing; }
    // Samples the scene is drawn with now (0: none).
    int Samples() const;
    // Copies what was drawn onto the window's back buffer; EndFrame does it before the swap.
    void PresentDrawing();

private:
    static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void OnCursor(GLFWwindow* window, double x, double y);
    static void OnFocus(GLFWwindow* window, int focused);
    static void OnIconify(GLFWwindow* window, int iconified);
    Vec2 ToPixels(double x, double y) const;
    void UpdatePause(Engine& engine);
    void ApplySettings(Engine& engine);
    // Sizes the drawing to the window and the quality, and binds where the scene is drawn.
    void UpdateDrawing();

    GLFWwindow* window = nullptr;
    std::vector<PointerEvent> queued;
    bool pointerDown = false;
    Vec2 pointer{0.f};
    bool focused = true;
    bool iconified = false;
    bool paused = false;
    double lastTime = -1.0;
    bool vsync = true;
    int appliedFrameRate = -1;

    const RenderQuality* qualityLevels = nullptr;
    std::string qualityAsset;
    QualityLevel quality;
    int appliedSettings = -1;
    std::string appliedQualityName;
    bool qualityChosen = false;
    int maxSamples = 0;
    DrawingSize drawing;
    int windowPixelWidth = 1, windowPixelHeight = 1;
    // Null while the window's own framebuffer serves (its size, no samples wanted).
    std::unique_ptr<FrameTarget> target;
    bool drawingOffscreen = false;
    // A size and sample count the GPU refused, so that it is not asked again every frame.
    int refusedWidth = 0, refusedHeight = 0, refusedSamples = -1;
};

} // namespace Engine
