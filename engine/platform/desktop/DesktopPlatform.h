// The desktop platform: a GLFW window with an OpenGL ES 3 context, portrait by default and
// resizable. The mouse plays the finger (press, drag, release); losing focus or iconifying pauses
// the application and closing the window quits it. Frame times come from the clock, vsync paces
// them.
#pragma once

#include "engine/platform/Platform.h"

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

    // Framebuffer pixels per window point.
    float PixelRatio() const;

private:
    static void OnMouseButton(GLFWwindow* window, int button, int action, int mods);
    static void OnCursor(GLFWwindow* window, double x, double y);
    static void OnFocus(GLFWwindow* window, int focused);
    static void OnIconify(GLFWwindow* window, int iconified);
    Vec2 ToPixels(double x, double y) const;
    void UpdatePause(Engine& engine);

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
};

} // namespace Engine
