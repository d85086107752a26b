#include "engine/platform/desktop/DesktopPlatform.h"

#include "engine/platform/FramePacer.h"

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#include <algorithm>
#include <csignal>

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
void OnCloseSignal(int) { closeRequested = 1; }
} // namespace

DesktopPlatform::~DesktopPlatform() {
    if (window) {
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
    glfwWindowHint(GLFW_SAMPLES, 4);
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
    // GLFW gives points from the top-left; the engine wants pixels from the bottom-left.
    int fw = 1, fh = 1;
    glfwGetFramebufferSize(window, &fw, &fh);
    const float ratio = PixelRatio();
    return {static_cast<float>(x) * ratio, static_cast<float>(fh) - static_cast<float>(y) * ratio};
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

    int fw = 1, fh = 1;
    glfwGetFramebufferSize(window, &fw, &fh);
    Screen& s = engine.GetScreen();
    s.width = std::max(1, fw);
    s.height = std::max(1, fh);
    s.pixelRatio = PixelRatio();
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
    const int target = engine.GetTime().targetFrameRate;
    if (vsync && target != appliedFrameRate) {
        appliedFrameRate = target;
        const GLFWvidmode* mode = glfwGetVideoMode(glfwGetPrimaryMonitor());
        glfwSwapInterval(SwapIntervalFor(mode ? mode->refreshRate : 60, target));
    }
    glfwSwapBuffers(window);
}

} // namespace Engine
