/*
 * Connects the browser page to the engine. Attach registers callbacks that carry this object as
 * their user data; touches and mouse events go through the current metrics into the pointer
 * tracker, while page visibility goes straight to ApplyPause. BeginFrame then does the per-frame
 * work in order: settings, canvas size and safe area, queued input, frame time. Callbacks and
 * frames share the metrics, the pointers, the pause flags and the last frame's clock value. Detach
 * has to run before this object or the engine goes away, and the destructor calls it.
 */
#include "engine/platform/web/WebPlatform.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/platform/DrawingSize.h"
#include "engine/platform/PlatformSettings.h"

#include <algorithm>
#include <cmath>
#include <emscripten.h>
#include <emscripten/html5.h>

namespace Engine {

namespace {

using PageHideCallback = void (*)(void*, int);

// clang-format off
// The page's safe-area insets in CSS pixels. env() only resolves inside a real property, so a
// hidden probe element carries them as padding.
EM_JS(void, BagDashWebReadSafeInsets, (double* out), {
    var probe = Module.bagdashSafeAreaProbe;
    if (!probe) {
        probe = document.createElement("div");
        probe.style.cssText = "position:fixed;left:0;top:0;width:0;height:0;visibility:hidden;pointer-events:none;" +
            "padding-top:env(safe-area-inset-top,0px);padding-right:env(safe-area-inset-right,0px);" +
            "padding-bottom:env(safe-area-inset-bottom,0px);padding-left:env(safe-area-inset-left,0px)";
        document.body.appendChild(probe);
        // Cached on Module so that later calls reuse the one probe instead of adding another
        // element to the page.
        Module.bagdashSafeAreaProbe = probe;
    }
    var style = getComputedStyle(probe);
    var values = [style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft];
    for (var i = 0; i < 4; ++i) {
        var v = parseFloat(values[i]);
        // HEAPF64 is indexed in doubles, not bytes, so the address is divided by 8: an out of 64
        // writes elements 8 to 11. The order is top, right, bottom, left, as SafeAreaFromInsets
        // takes them.
        HEAPF64[(out >> 3) + i] = isFinite(v) ? v : 0;
    }
});
// Browsers that do not report a count are treated as having one processor.
EM_JS(int, BagDashWebProcessorCount, (), {
    return (typeof navigator !== "undefined" && navigator.hardwareConcurrency) ? navigator.hardwareConcurrency : 1;
});
// pagehide is the one leaving signal Safari sends reliably, and a page kept in the back-forward
// cache comes back with pageshow; html5.h has setters for neither. The callback hears 1 when the
// page goes and 0 when it is shown again.
EM_JS(void, BagDashWebListenPageHide, (PageHideCallback callback, void* userData), {
    var fn = (typeof getWasmTableEntry === "function") ? getWasmTableEntry(callback) : wasmTable.get(callback);
    Module.bagdashPageHide = function() { fn(userData, 1); };
    Module.bagdashPageShow = function() { if (!document.hidden) fn(userData, 0); };
    window.addEventListener("pagehide", Module.bagdashPageHide);
    window.addEventListener("pageshow", Module.bagdashPageShow);
});
EM_JS(void, BagDashWebStopListeningPageHide, (), {
    if (Module.bagdashPageHide) {
        window.removeEventListener("pagehide", Module.bagdashPageHide);
        window.removeEventListener("pageshow", Module.bagdashPageShow);
        // Cleared so that a second call finds nothing to remove.
        Module.bagdashPageHide = Module.bagdashPageShow = null;
    }
});
// A screen wake lock while the game wants the screen on; the browser drops it whenever the page is
// hidden, so it is asked for again each time the page is shown.
EM_JS(void, BagDashWebKeepScreenOn, (int on), {
    var s = Module.bagdashWake = Module.bagdashWake || { on: false, lock: null, listening: false };
    var page = function() { return window.bagdash || {}; };
    s.on = !!on;
    var acquire = function() {
        // Skipped when a lock is already held or the browser has no wake lock support; a request
        // from a hidden page would be rejected, so it waits for the next visibility change.
        if (!s.on || s.lock || document.hidden || !navigator.wakeLock) return;
        navigator.wakeLock.request("screen").then(function(lock) {
            s.lock = lock;
            page().wakeLock = true;
            lock.addEventListener("release", function() { s.lock = null; page().wakeLock = false; });
        }).catch(function(e) { page().wakeLockError = String(e); });
    };
    if (!s.listening) {
        // The listener is added once, however often the setting changes. It belongs to the first
        // call, but reads the shared state object and so sees the latest value of on.
        s.listening = true;
        document.addEventListener("visibilitychange", acquire);
    }
    page().keepScreenOn = s.on;
    if (s.on) acquire();
    else if (s.lock) { s.lock.release(); s.lock = null; }
});
// clang-format on

EM_BOOL OnTouch(int eventType, const EmscriptenTouchEvent* e, void* userData) {
    auto& platform = *static_cast<WebPlatform*>(userData);
    PointerTracker& pointers = platform.Pointers();
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The browser lists the fingers still held along with those that caused the event; only
        // the latter have something new to report.
        if (!t.isChanged) {
            continue;
        }
        const Vec2 p =
            CssToSurface(platform.Metrics(), static_cast<double>(t.targetX), static_cast<double>(t.targetY));
        switch (eventType) {
        case EMSCRIPTEN_EVENT_TOUCHSTART:
            pointers.TouchDown(t.identifier, p);
            break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE:
            pointers.TouchMove(t.identifier, p);
            break;
        // Touch end and touch cancel both lift the finger, so a gesture taken over by the system
        // does not leave a pointer held down.
        default:
            pointers.TouchUp(t.identifier, p);
            break;
        }
    }
    // Handled: the page neither scrolls, zooms nor, unless the settings want it, repeats the touch
    // as mouse events.
    return platform.TouchesAsMouse() ? EM_FALSE : EM_TRUE;
}

EM_BOOL OnMouse(int eventType, const EmscriptenMouseEvent* e, void* userData) {
    auto& platform = *static_cast<WebPlatform*>(userData);
    // Only the main button acts as a finger. Moves skip this test because no button changes during
    // a move, which makes the field meaningless there.
    if (e->button != 0 && eventType != EMSCRIPTEN_EVENT_MOUSEMOVE) {
        return EM_FALSE;
    }
    const Vec2 p =
        CssToSurface(platform.Metrics(), static_cast<double>(e->targetX), static_cast<double>(e->targetY));
    switch (eventType) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
        platform.Pointers().MouseDown(p);
        break;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
        platform.Pointers().MouseMove(p);
        break;
    default:
        platform.Pointers().MouseUp(p);
        break;
    }
    return EM_TRUE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* userData) {
    static_cast<WebPlatform*>(userData)->HandleVisibility(e->hidden != 0);
    return EM_FALSE;
}

// Leaving the page pauses the game, which saves; a page that comes back (the back-forward cache)
// resumes. A closed tab runs nothing after pagehide, so there is no quit to wait for.
void OnPageHide(void* userData, int gone) {
    static_cast<WebPlatform*>(userData)->HandlePageHidden(gone != 0);
}

} // namespace

WebPlatform::WebPlatform(WebConfig c) : config(std::move(c)) {}

WebPlatform::~WebPlatform() {
    Detach();
}

void WebPlatform::Attach(Engine& e) {
    // Removes earlier listeners first. The page-hide pair is added with addEventListener and
    // remembered in one slot, so a second registration would leave the first pair attached and
    // impossible to remove.
    Detach();
    engine = &e;
    const char* canvas = config.canvas.c_str();
    emscripten_set_touchstart_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(canvas, this, EM_TRUE, OnTouch);
    emscripten_set_mousedown_callback(canvas, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(canvas, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(canvas, this, EM_TRUE, OnMouse);
    emscripten_set_visibilitychange_callback(this, EM_FALSE, OnVisibility);
    BagDashWebListenPageHide(OnPageHide, this);
    listening = true;
}

void WebPlatform::Detach() {
    // Nothing was registered, so there is nothing to take off the page. This makes repeated calls
    // and destruction without Attach harmless.
    if (!listening) {
        engine = nullptr;
        return;
    }
    const char* canvas = config.canvas.c_str();
    emscripten_set_touchstart_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(canvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
    BagDashWebStopListeningPageHide();
    listening = false;
    engine = nullptr;
}

void WebPlatform::HandlePageHidden(bool gone) {
    pageGone = gone;
    ApplyPause();
}

void WebPlatform::HandleVisibility(bool hidden) {
    tabHidden = hidden;
    ApplyPause();
}

// Merges two signals into one pause state and acts only when the result changes. Switching tabs
// sets tabHidden and pauses; a pagehide that follows leaves hidden true, so the engine is not
// paused twice. The game resumes only once both flags are clear, and after a quit request nothing
// more is delivered.
void WebPlatform::ApplyPause() {
    const bool hidden = tabHidden || pageGone;
    if (hidden == paused || quitRequested) {
        return;
    }
    // Set before the engine and the listener run, so a repeated signal arriving from inside them
    // returns early.
    paused = hidden;
    if (hidden) {
        // The resulting Up events stay queued until the next BeginFrame flushes them, so the
        // engine sees them after the resume.
        pointers.ReleaseAll();
    } else {
        // The time spent hidden is not game time.
        lastFrameMs = emscripten_get_now();
    }
    if (engine) {
        Engine* e = engine;
        Guard("application pause", [e, hidden] { e->SetApplicationPaused(hidden); });
    }
    if (onPauseChanged) {
        Guard("pause listener", [this, hidden] { onPauseChanged(hidden); });
    }
}

void WebPlatform::RequestQuit() {
    if (quitRequested) {
        return;
    }
    // Set first so that a listener calling RequestQuit again does not run the quit twice. From
    // here on BeginFrame returns false.
    quitRequested = true;
    if (engine) {
        Engine* e = engine;
        Guard("application quit", [e] { e->Quit(); });
    }
    if (onQuit) {
        Guard("quit listener", [this] { onQuit(); });
    }
}

void WebPlatform::UpdateScreen(Engine& e) {
    double cssWidth = 0.0, cssHeight = 0.0;
    emscripten_get_element_css_size(config.canvas.c_str(), &cssWidth, &cssHeight);
    const DrawingSize drawing =
        DrawingSizeFor(cssWidth, cssHeight, emscripten_get_device_pixel_ratio(), config.maxPixelRatio);
    SurfaceMetrics next;
    next.cssWidth = cssWidth;
    next.cssHeight = cssHeight;
    next.pixelWidth = drawing.width;
    next.pixelHeight = drawing.height;
    // The CSS size is compared as well as the pixel size: a capped or rounded drawing size can
    // stay the same while the layout changes, and the pointer scale and safe area depend on both.
    const bool changed = next.pixelWidth != metrics.pixelWidth || next.pixelHeight != metrics.pixelHeight ||
                         next.cssWidth != metrics.cssWidth || next.cssHeight != metrics.cssHeight;
    if (changed) {
        metrics = next;
        // Done only on a change, because setting a canvas's size clears its drawing buffer even
        // when the numbers are equal.
        emscripten_set_canvas_element_size(config.canvas.c_str(), metrics.pixelWidth, metrics.pixelHeight);
        // Insets change only with the layout (rotation, a browser bar appearing).
        double insets[4] = {0, 0, 0, 0};
        BagDashWebReadSafeInsets(insets);
        safeArea = SafeAreaFromInsets(metrics, insets[0], insets[1], insets[2], insets[3]);
    }
    Screen& s = e.GetScreen();
    s.width = metrics.pixelWidth;
    s.height = metrics.pixelHeight;
    s.pixelRatio = drawing.pixelRatio;
    s.safeArea = safeArea;
    s.processorCount = BagDashWebProcessorCount();
}

void WebPlatform::ApplySettings(Engine& e) {
    const PlatformSettings* settings = e.GetModule<PlatformSettings>();
    // The revision number stands for the whole settings object, so unchanged settings cost one
    // comparison per frame. Without a settings module the defaults stay in force.
    if (!settings || settings->revision == appliedSettings) {
        return;
    }
    appliedSettings = settings->revision;
    touchesAsMouse = settings->touchesAsMouse;
    // Compared with the state last requested, so a revision that changed something else does not
    // touch the wake lock.
    if (settings->screenNeverSleeps != keepingScreenOn) {
        keepingScreenOn = settings->screenNeverSleeps;
        BagDashWebKeepScreenOn(keepingScreenOn ? 1 : 0);
    }
}

void WebPlatform::SetMaxPixelRatio(float ratio) {
    // Zero, negative and NaN ratios fail the first test and leave the current cap in place.
    if (ratio > 0.f && ratio != config.maxPixelRatio) {
        config.maxPixelRatio = ratio;
        // The next UpdateScreen resizes the drawing buffer.
        metrics = {};
    }
}

// Returns false once a quit was requested, leaving dt and the input untouched.
bool WebPlatform::BeginFrame(Engine& e, float& dt) {
    if (quitRequested) {
        return false;
    }
    ApplySettings(e);
    UpdateScreen(e);
    pointers.Flush(e.Input());
    const double now = emscripten_get_now();
    // The first frame has no predecessor, marked by a negative lastFrameMs, and is given 1/60 s.
    // Later ones convert milliseconds to seconds: 1000 to 1016 gives 0.016, while a gap of 5000 ms
    // is cut to maxFrameTime, 0.1 by default.
    dt = lastFrameMs < 0.0 ? 1.f / 60.f : ClampFrameTime((now - lastFrameMs) / 1000.0, config.maxFrameTime);
    lastFrameMs = now;
    return true;
}

} // namespace Engine
