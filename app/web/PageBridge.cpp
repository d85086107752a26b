/*
 * Publishes the game's state as plain fields of window.bagdash, through small JavaScript functions
 * built in with EM_JS. The C++ side copies each string_view into a std::string, because
 * UTF8ToString reads up to a terminating zero; the text is decoded before the call returns, so the
 * temporary lives long enough. Setters create the object when it is absent, so none of them has to
 * come first. Plain fields are overwritten, while events and log lines are appended to lists and
 * counted.
 */
#include "app/web/PageBridge.h"

#include <emscripten.h>
#include <string>

namespace WebApp::PageBridge {

namespace {

// clang-format off
// Lists are capped so that a long session cannot grow the page's memory without end; the counts
// keep the full story.
EM_JS(void, BagDashPageSet, (const char* key, const char* value), {
    var page = window.bagdash = window.bagdash || { events: [], eventCounts: {}, log: [], logCounts: {} };
    page[UTF8ToString(key)] = UTF8ToString(value);
});
// Like BagDashPageSet, but the value stays a JavaScript number, so the page can compare it without
// parsing.
EM_JS(void, BagDashPageSetNumber, (const char* key, double value), {
    var page = window.bagdash = window.bagdash || { events: [], eventCounts: {}, log: [], logCounts: {} };
    page[UTF8ToString(key)] = value;
});
// The lists are created here as well, since the object may exist without them: BagDashPageQuality
// starts it empty. The 4001st event drops the oldest 1000 and leaves 3001, while eventCounts goes
// on counting. An exception from the page's onevent is swallowed, so it cannot unwind into the
// game.
EM_JS(void, BagDashPageEvent, (const char* name, double frame), {
    var page = window.bagdash = window.bagdash || { events: [], eventCounts: {}, log: [], logCounts: {} };
    var n = UTF8ToString(name);
    page.events = page.events || [];
    page.eventCounts = page.eventCounts || {};
    page.events.push({ name: n, frame: frame, t: performance.now() });
    if (page.events.length > 4000) page.events.splice(0, 1000);
    page.eventCounts[n] = (page.eventCounts[n] || 0) + 1;
    // Milliseconds from the start of the navigation to the first of each event.
    page.firstEventMs = page.firstEventMs || {};
    if (!(n in page.firstEventMs)) page.firstEventMs[n] = performance.now();
    if (typeof page.onevent === "function") { try { page.onevent(n, frame); } catch (e) {} }
});
// Same scheme as the events with a smaller cap: the 401st line drops the oldest 100 and leaves
// 301.
EM_JS(void, BagDashPageLog, (const char* level, const char* message), {
    var page = window.bagdash = window.bagdash || { events: [], eventCounts: {}, log: [], logCounts: {} };
    var l = UTF8ToString(level);
    page.log = page.log || [];
    page.logCounts = page.logCounts || {};
    page.log.push({ level: l, message: UTF8ToString(message) });
    if (page.log.length > 400) page.log.splice(0, 100);
    page.logCounts[l] = (page.logCounts[l] || 0) + 1;
});
// clang-format on

} // namespace

void SetState(std::string_view state) {
    BagDashPageSet("state", std::string(state).c_str());
}

// The last write to the state wins: WebGame::Frame calls this after Shutdown, whose "quit" would
// otherwise replace "failed".
void Fail(std::string_view error) {
    BagDashPageSet("error", std::string(error).c_str());
    BagDashPageSet("state", "failed");
}

void SetRenderer(std::string_view renderer) {
    BagDashPageSet("renderer", std::string(renderer).c_str());
}

// clang-format off
EM_JS(void, BagDashPageQuality, (const char* name, double ratio, int samples), {
    var page = window.bagdash = window.bagdash || {};
    page.quality = { name: UTF8ToString(name), maxPixelRatio: ratio, msaaSamples: samples };
});
// clang-format on

void SetQuality(std::string_view name, float maxPixelRatio, int msaaSamples) {
    BagDashPageQuality(std::string(name).c_str(), static_cast<double>(maxPixelRatio), msaaSamples);
}

void SetLevel(int levelNumber) {
    BagDashPageSetNumber("level", static_cast<double>(levelNumber));
}

// The page gets 1 or 0, not a boolean, so a strict comparison with true does not match.
void SetPaused(bool paused) {
    BagDashPageSetNumber("paused", paused ? 1.0 : 0.0);
}

// clang-format off
EM_JS(void, BagDashPageFirstFrame, (), {
    var page = window.bagdash;
    if (page && !page.firstFrameMs) page.firstFrameMs = performance.now();
});
// clang-format on

void FrameDone(long long frame, double gameTime) {
    if (frame == 1) {
        BagDashPageFirstFrame();
    }
    // A double holds whole numbers exactly up to 2^53, far more frames than a session can run.
    BagDashPageSetNumber("frame", static_cast<double>(frame));
    BagDashPageSetNumber("time", gameTime);
}

void EventSent(std::string_view name, long long frame) {
    BagDashPageEvent(std::string(name).c_str(), static_cast<double>(frame));
}

void Logged(Engine::LogLevel level, std::string_view message) {
    BagDashPageLog(std::string(Engine::LogLevelName(level)).c_str(), std::string(message).c_str());
}

} // namespace WebApp::PageBridge
