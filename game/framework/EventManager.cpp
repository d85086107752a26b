/*
 * Holds what the typed handler lists have in common: the clear functions, one added by each list
 * on its first registration, and the trace step, which hands a sent event to the attached sink,
 * stamped with the current engine's frame and time.
 */
#include "game/framework/EventManager.h"

namespace BrindleGames::EventSystem {

namespace {
std::vector<void (*)()>& HandlerLists() {
    static std::vector<void (*)()> lists;
    return lists;
}
} // namespace

void detail::AddHandlerList(void (*clear)()) { HandlerLists().push_back(clear); }

void EventManager::ClearAllHandlers() {
    for (auto clear : HandlerLists()) {
        clear();
    }
}

void EventManager::SetTraceSink(EventTraceSink* sink) { detail::traceSink = sink; }

EventTraceSink* EventManager::TraceSink() { return detail::traceSink; }

namespace detail {
void Trace(std::string_view eventName, const CustomEvent& event) {
    EventTraceSink* sink = traceSink;
    if (!sink) {
        return;
    }
    // With no current engine the record goes out with frame 0 and time 0.0.
    EventTraceRecord record{0, 0.0, eventName, event};
    if (Engine::Engine* engine = Engine::Engine::CurrentOrNull()) {
        record.frame = engine->GetTime().frameCount;
        record.gameTime = engine->GetTime().time;
    }
    // A failing sink must not change what the game does.
    Engine::Guard("event trace", [&] { sink->OnSend(record); });
}
} // namespace detail

} // namespace BrindleGames::EventSystem
