/*
 * Plays a script and injected input into the engine on a fixed clock. SetScript sorts the actions
 * by due frame; each BeginFrame then advances the frame count and time, fills the screen, lets
 * ApplyScript queue what is due, and hands the queue to the engine's input. Pause and quit wait in
 * pending fields until that input is delivered. The pointer position kept here follows delivered
 * events and is where scripted drags start.
 */
#include "engine/platform/HeadlessPlatform.h"

#include <algorithm>
#include <cmath>

namespace Engine {

HeadlessPlatform::HeadlessPlatform(const HeadlessConfig& c) : config(c) {}

void HeadlessPlatform::SetScript(InputScript s) {
    // Actions are taken in list order, each once it is due, so one written late in the list would
    // hold back every action after it. Sorting by the frame each falls in (a time falls in the first
    // frame that reaches it) keeps the written order among actions of the same frame.
    const double dt = config.frameTime > 0.f ? config.frameTime : 1.0 / 60.0;
    auto dueFrame = [dt](const ScriptedAction& a) {
        // A time of 1.5 s at 60 frames a second gives ceil(89.99994) = 90, the frame that ends at
        // 1.5. The 1e-6 is the same slack ApplyScript allows.
        return a.frame >= 0 ? static_cast<double>(a.frame) : std::max(0.0, std::ceil((a.time - 1e-6) / dt));
    };
    // Stable by the written position as the tie-break (std::stable_sort would borrow a buffer
    // outside the vector's allocator).
    std::vector<std::pair<double, size_t>> order;
    order.reserve(s.actions.size());
    for (size_t i = 0; i < s.actions.size(); ++i) {
        order.emplace_back(dueFrame(s.actions[i]), i);
    }
    std::sort(order.begin(), order.end());
    std::vector<ScriptedAction> sorted;
    sorted.reserve(order.size());
    for (const auto& [due, index] : order) {
        sorted.push_back(s.actions[index]);
    }
    s.actions = std::move(sorted);
    script = std::move(s);
    // Only the place in the script restarts; frame and elapsed run on, so actions already in the
    // past all fall due in the next frame.
    nextAction = 0;
}

void HeadlessPlatform::Press(Vec2 position, int pointerId) {
    queued.push_back({PointerPhase::Down, pointerId, position});
}

void HeadlessPlatform::Move(Vec2 position, int pointerId) {
    queued.push_back({PointerPhase::Move, pointerId, position});
}

void HeadlessPlatform::Release(int pointerId) {
    queued.push_back({PointerPhase::Up, pointerId, pointer});
}

Vec2 HeadlessPlatform::ToPixels(Vec2 p) const {
    if (script.fractionUnits) {
        return {p.x * static_cast<float>(config.width), p.y * static_cast<float>(config.height)};
    }
    return p;
}

void HeadlessPlatform::ApplyScript(Engine& engine) {
    // The frame about to run and the time it will end at.
    long long thisFrame = frame;
    double frameEnd = elapsed;
    while (nextAction < script.actions.size()) {
        const ScriptedAction& a = script.actions[nextAction];
        bool due = a.frame >= 0 ? a.frame <= thisFrame
                                : a.time <= frameEnd + 1e-6; // frame times add up in float steps
        if (!due) {
            break;
        }
        ++nextAction;
        Vec2 p = a.hasPosition ? ToPixels(a.position) : pointer;
        switch (a.kind) {
        case ScriptedAction::Kind::Press:
            queued.push_back({PointerPhase::Down, 0, p});
            break;
        case ScriptedAction::Kind::Move:
            queued.push_back({PointerPhase::Move, 0, p});
            break;
        case ScriptedAction::Kind::Release:
            // Ends the drag before the interpolation below, so no drag Move is queued after this
            // Up.
            dragging = false;
            queued.push_back({PointerPhase::Up, 0, p});
            break;
        case ScriptedAction::Kind::Drag:
            dragging = true;
            dragFrom = pointer;
            dragTo = p;
            // One frame back, since elapsed already includes this frame: a drag of 0.5 s at 60
            // frames a second covers 1/30 of the way in its first frame.
            dragStart = elapsed - config.frameTime;
            dragSeconds = a.seconds;
            break;
        case ScriptedAction::Kind::Pause:
            pendingPause = 1;
            break;
        case ScriptedAction::Kind::Resume:
            pendingPause = 0;
            break;
        case ScriptedAction::Kind::Quit:
            pendingQuit = true;
            break;
        }
    }
    if (dragging) {
        // A length of zero means arrival at once, and must not reach the division.
        double t = dragSeconds <= 0.f ? 1.0 : (elapsed - dragStart) / dragSeconds;
        t = std::clamp(t, 0.0, 1.0);
        Vec2 p = dragFrom + (dragTo - dragFrom) * static_cast<float>(t);
        queued.push_back({PointerPhase::Move, 0, p});
        if (t >= 1.0) {
            dragging = false;
        }
    }
    (void)engine;
}

bool HeadlessPlatform::BeginFrame(Engine& engine, float& dt) {
    ++frame;
    elapsed += config.frameTime;
    Screen& s = engine.GetScreen();
    s.width = config.width;
    s.height = config.height;
    s.pixelRatio = config.pixelRatio;
    // y runs up, so the area starts above the bottom margin: with height 1920, top 100 and bottom
    // 50 it starts at 50 and is 1770 high.
    s.safeArea = {0.f, config.safeBottom, static_cast<float>(config.width),
                  static_cast<float>(config.height) - config.safeTop - config.safeBottom};
    s.processorCount = config.processorCount;

    ApplyScript(engine);
    InputState& input = engine.Input();
    for (const PointerEvent& e : queued) {
        input.events.push_back(e);
        // Other pointers reach the engine as events but leave the primary state alone.
        if (e.pointerId == 0) {
            pointer = e.position;
            if (e.phase == PointerPhase::Down) {
                pointerDown = true;
            } else if (e.phase == PointerPhase::Up) {
                pointerDown = false;
            }
        }
    }
    queued.clear();
    input.primaryDown = pointerDown;
    input.primaryPosition = pointer;

    if (pendingPause >= 0) {
        // Pause and resume share one field, so of several requests before this point the last one
        // wins, and a request for the current state is dropped.
        bool pause = pendingPause == 1;
        pendingPause = -1;
        if (pause != paused) {
            paused = pause;
            engine.SetApplicationPaused(pause);
        }
    }
    if (pendingQuit) {
        pendingQuit = false;
        engine.Quit();
        // dt is left as it was; RunFrame stops on false without using it.
        return false;
    }
    dt = config.frameTime;
    return true;
}

} // namespace Engine
