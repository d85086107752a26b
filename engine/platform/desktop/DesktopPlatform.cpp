#include "engine/platform/desktop/DesktopPlatform.h"

#include "engine/core/Log.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/PlatformSettings.h"
#include "engine/platform/web/PointerTracker.h"
#include "engine/render/FrameTarget.h"

#define GLFW_INCLUDE_NONE
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>
#include <algorithm>
#include <csignal>
#include <cstdio>

namespace Engine {

namespace {
DesktopPlatform& Of(GLFWwindow* w) {
    return *static_cast<DesktopPlatform*>(glfwGetWindowUserPointer(w));
}
// GLFW reports errors through a plain callback with no user data, so the last one waits here.
std::string lastGlfwError;
void OnGlfwError(int code, const char* text) {
    lastGlfwError = std::to_string(code) + ": " + (text ? text : "");
}
// A terminal's Ctrl-C, a logout or a `kill` asks the game to close as the window's close button
// does, so it goes through the same quit and saves; the handler itself may only set a flag.
volatile std::sig_atomic_t closeRequested = 0;
void OnCloseSignal(int) {
    closeRequested = 1;
}
} // namespace

DesktopPlatform::~DesktopPlatform() {
    if (window) {
        // Its buffers belong to the window's context.
        target.reset();
        glfwDestroyWindow(window);
        glfwTerminate();
    }
}

bool DesktopPlatform::Open(const DesktopConfig& config, std::string& error) {
    glfwSetErrorCallback(OnGlfwError);
    if (!glfwInit()) {
        error = "GLFW could not start (" + lastGlfwError + ")";
        return false;
    }
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
    // No samples of its own: the quality level's come from the frame target.
    glfwWindowHint(GLFW_SAMPLES, 0);
    window = glfwCreateWindow(config.width, config.height, config.title.c_str(), nullptr, nullptr);
    if (!window) {
        // Some drivers give GLES only through EGL.
        glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
        window = glfwCreateWindow(config.width, config.height, config.title.c_str(), nullptr, nullptr);
    }
    if (!window) {
        error = "no OpenGL ES 3 window (" + lastGlfwError + ")";
        glfwTerminate();
        return false;
    }
    glfwMakeContextCurrent(window);
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    UpdateDrawing();
    vsync = config.vsync;
    glfwSwapInterval(vsync ? 1 : 0);
    glfwSetWindowUserPointer(window, this);
    glfwSetMouseButtonCallback(window, OnMouseButton);
    glfwSetCursorPosCallback(window, OnCursor);
    glfwSetWindowFocusCallback(window, OnFocus);
    glfwSetWindowIconifyCallback(window, OnIconify);
    closeRequested = 0;
    std::signal(SIGINT, OnCloseSignal);
    std::signal(SIGTERM, OnCloseSignal);
    std::signal(SIGHUP, OnCloseSignal);
    return true;
}

float DesktopPlatform::PixelRatio() const {
    int ww = 1, wh = 1, fw = 1, fh = 1;
    glfwGetWindowSize(window, &ww, &wh);
    glfwGetFramebufferSize(window, &fw, &fh);
    return ww > 0 ? static_cast<float>(fw) / static_cast<float>(ww) : 1.f;
}

Vec2 DesktopPlatform::ToPixels(double x, double y) const {
    // Points from the top-left as drawn pixels from the bottom-left, as a browser's CSS pixels are.
    int ww = 1, wh = 1;
    glfwGetWindowSize(window, &ww, &wh);
    return CssToSurface(
        SurfaceMetrics{static_cast<double>(ww), static_cast<double>(wh), drawing.width, drawing.height}, x,
        y);
}

void DesktopPlatform::SetQualityLevels(const RenderQuality* levels, std::string assetKey) {
    qualityLevels = levels;
    qualityAsset = std::move(assetKey);
    // Chosen again from the new levels at the next frame.
    qualityChosen = false;
    appliedSettings = -1;
}

int DesktopPlatform::Samples() const {
    return drawingOffscreen && target ? target->Samples() : 0;
}

void DesktopPlatform::ApplySettings(Engine& engine) {
    const PlatformSettings* settings = engine.GetModule<PlatformSettings>();
    if (!settings || settings->revision == appliedSettings) {
        return;
    }
    appliedSettings = settings->revision;
    // The other switches bump the revision too; the level is chosen (and warned about) once a name.
    if (qualityChosen && settings->qualityName == appliedQualityName) {
        return;
    }
    qualityChosen = true;
    appliedQualityName = settings->qualityName;
    quality = ChooseQualityLevel(qualityLevels, appliedQualityName, qualityAsset);
    char line[160];
    std::snprintf(line, sizeof line, "quality %s: at most %g pixels a point, %d samples",
                  quality.name.c_str(), static_cast<double>(quality.maxPixelRatio),
                  SamplesFor(quality, maxSamples));
    Debug::Log(line);
}

void DesktopPlatform::UpdateDrawing() {
    int ww = 1, wh = 1;
    glfwGetWindowSize(window, &ww, &wh);
    glfwGetFramebufferSize(window, &windowPixelWidth, &windowPixelHeight);
    if (ww <= 0 || wh <= 0 || windowPixelWidth <= 0 || windowPixelHeight <= 0) {
        // Iconified on some systems: nothing is shown, the last drawing size stays.
        return;
    }
    const double deviceRatio = static_cast<double>(windowPixelWidth) / ww;
    drawing = DrawingSizeFor(ww, wh, deviceRatio, quality.maxPixelRatio);
    const int samples = SamplesFor(quality, maxSamples);
    drawingOffscreen =
        samples > 0 || drawing.width != windowPixelWidth || drawing.height != windowPixelHeight;
    if (drawingOffscreen) {
        const bool refused =
            drawing.width == refusedWidth && drawing.height == refusedHeight && samples == refusedSamples;
        std::string error;
        if (!target) {
            target = std::make_unique<FrameTarget>();
        }
        if (refused || !target->Resize(drawing.width, drawing.height, samples, error)) {
            if (!refused) {
                Debug::LogError("quality " + quality.name + ": " + error +
                                "; drawing straight to the window");
                refusedWidth = drawing.width;
                refusedHeight = drawing.height;
                refusedSamples = samples;
            }
            drawingOffscreen = false;
        }
    }
    if (drawingOffscreen) {
        target->Bind();
        return;
    }
    target.reset();
    drawing = {windowPixelWidth, windowPixelHeight,
               static_cast<float>(windowPixelWidth) / static_cast<float>(ww)};
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void DesktopPlatform::PresentDrawing() {
    if (drawingOffscreen && target) {
        target->Present(0, windowPixelWidth, windowPixelHeight);
    }
}

void DesktopPlatform::OnMouseButton(GLFWwindow* w, int button, int action, int mods) {
    (void)mods;
    if (button != GLFW_MOUSE_BUTTON_LEFT) {
        return;
    }
    DesktopPlatform& self = Of(w);
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    Vec2 p = self.ToPixels(x, y);
    if (action == GLFW_PRESS && !self.pointerDown) {
        self.pointerDown = true;
        self.queued.push_back({PointerPhase::Down, 0, p});
    } else if (action == GLFW_RELEASE && self.pointerDown) {
        self.pointerDown = false;
        self.queued.push_back({PointerPhase::Up, 0, p});
    }
    self.pointer = p;
}

void DesktopPlatform::OnCursor(GLFWwindow* w, double x, double y) {
    DesktopPlatform& self = Of(w);
    self.pointer = self.ToPixels(x, y);
    if (self.pointerDown) {
        self.queued.push_back({PointerPhase::Move, 0, self.pointer});
    }
}

void DesktopPlatform::OnFocus(GLFWwindow* w, int focused) {
    Of(w).focused = focused == GLFW_TRUE;
}
void DesktopPlatform::OnIconify(GLFWwindow* w, int iconified) {
    Of(w).iconified = iconified == GLFW_TRUE;
}

void DesktopPlatform::UpdatePause(Engine& engine) {
    const bool shouldPause = !focused || iconified;
    if (shouldPause != paused) {
        paused = shouldPause;
        engine.SetApplicationPaused(paused);
    }
}

bool DesktopPlatform::BeginFrame(Engine& engine, float& dt) {
    glfwPollEvents();
    if (glfwWindowShouldClose(window) || closeRequested) {
        engine.Quit();
        return false;
    }
    UpdatePause(engine);
    // A finger lifted outside the window still ends its press.
    if (paused && pointerDown) {
        pointerDown = false;
        queued.push_back({PointerPhase::Up, 0, pointer});
    }

    ApplySettings(engine);
    UpdateDrawing();
    Screen& s = engine.GetScreen();
    s.width = drawing.width;
    s.height = drawing.height;
    s.pixelRatio = drawing.pixelRatio;
    s.safeArea = {0.f, 0.f, static_cast<float>(s.width), static_cast<float>(s.height)};

    InputState& input = engine.Input();
    input.events.insert(input.events.end(), queued.begin(), queued.end());
    queued.clear();
    input.primaryDown = pointerDown;
    input.primaryPosition = pointer;

    const double now = glfwGetTime();
    dt = lastTime < 0.0 ? 1.f / 60.f : static_cast<float>(std::clamp(now - lastTime, 0.0, 0.25));
    lastTime = now;
    // While iconified nothing is drawn, so vsync no longer paces the loop.
    if (iconified) {
        glfwWaitEventsTimeout(0.1);
    }
    return true;
}

void DesktopPlatform::EndFrame(Engine& engine) {
    // The settings' frame rate as a swap interval: 30 on a 60 Hz screen shows each frame twice.
    const int rate = engine.GetTime().targetFrameRate;
    if (vsync && rate != appliedFrameRate) {
        appliedFrameRate = rate;
        const GLFWvidmode* mode = glfwGetVideoMode(glfwGetPrimaryMonitor());
        glfwSwapInterval(SwapIntervalFor(mode ? mode->refreshRate : 60, rate));
    }
    PresentDrawing();
    glfwSwapBuffers(window);
}

} // namespace Engine
