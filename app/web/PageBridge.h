// What the page sees of the running game: `window.bagdash` holds the boot state, the frame count,
// the events sent on the bus and the warnings and errors logged, so that the page's own script and
// the browser tests can follow the game without reading the console.
//
//   window.bagdash = { state: 'loading' | 'in-use' (the page waits for another tab of the game to
//                      close) | 'storage' | 'booting' | 'running' | 'failed' | 'quit',
//                      error, frame, time, paused, events: [{ name, frame, t }], eventCounts: { name: n },
//                      firstEventMs: { name: ms }, firstFrameMs (ms from the navigation's start),
//                      log: [{ level, message }], logCounts: { level: n }, renderer: 'gl' | 'clear' | 'lost',
//                      quality: { name, maxPixelRatio, msaaSamples } }
#pragma once

#include "engine/core/Log.h"

#include <string_view>

namespace WebApp::PageBridge {

void SetState(std::string_view state);
void Fail(std::string_view error);
// Which drawing path the build has: the real renderer, or only clearing the canvas.
void SetRenderer(std::string_view renderer);
void SetPaused(bool paused);
// The number of the level on screen: window.bagdash.level.
void SetLevel(int levelNumber);
// The quality level drawn with: window.bagdash.quality = { name, maxPixelRatio, msaaSamples }.
void SetQuality(std::string_view name, float maxPixelRatio, int msaaSamples);
void FrameDone(long long frame, double gameTime);
void EventSent(std::string_view name, long long frame);
void Logged(Engine::LogLevel level, std::string_view message);

} // namespace WebApp::PageBridge
