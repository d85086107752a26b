// The synchronous typed event bus: one handler list per event class, reached through a static holder
// of that class (no lookup), dispatched last-registered first inside the sender's call.
//
//   EventManager::RegisterHandler<&LevelSystem::OnGameWon>(this);     // in Initialize / OnEnable
//   EventManager::Send(GameWonEvent::Create(state));
//   EventManager::UnregisterHandler<&LevelSystem::OnGameWon>(this);   // in DeInitialize / OnDisable
//
// Dispatch rules (what handlers may rely on):
//   - handlers run in reverse order of registration;
//   - a handler registered during a dispatch is not called by it, and is by the next one;
//   - a handler unregistered during a dispatch (itself or any other) is not called from then on,
//     and every other handler that was registered when the dispatch began is called exactly once:
//     unregistering only blanks the entry while a dispatch runs, and the list closes up once the
//     outermost dispatch of that class has returned;
//   - a handler may send events, the same class included; they are dispatched completely first;
//   - the bus does not guard handlers: an exception thrown by one ends the dispatch (handlers below
//     it are not called for this event) and reaches the caller of Send, whose engine callback then
//     ends in the engine's guard; the list is left consistent for the next Send.
// Dispatch allocates nothing. Every Send, with or without handlers, is reported to the trace sink.
#pragma once

#include "engine/core/Engine.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace BrindleGames::EventSystem {

// Base of every event. An event class names itself for the trace with
//   static constexpr std::string_view EventName = "GameWonEvent";
// and may describe its payload in a few words for the trace.
class CustomEvent {
public:
    virtual ~CustomEvent() = default;
    virtual std::string PayloadSummary() const { return {}; }

protected:
    CustomEvent() = default;
    CustomEvent(const CustomEvent&) = default;
    CustomEvent& operator=(const CustomEvent&) = default;
};

template <class E>
concept EventClass = std::is_base_of_v<CustomEvent, E> && requires {
    { E::EventName } -> std::convertible_to<std::string_view>;
};

// One Send as the trace sees it: read PayloadSummary() of the event for the payload.
struct EventTraceRecord {
    int64_t frame = 0;
    double gameTime = 0.0;
    std::string_view eventName;
    const CustomEvent& event;
};

// The headless runner's view of the bus; attached with EventManager::SetTraceSink.
class EventTraceSink {
public:
    virtual ~EventTraceSink() = default;
    virtual void OnSend(const EventTraceRecord& record) = 0;
};

// A handler of events of class E: a receiver and one of its operations. Two handlers are equal when
// both are the same, so a fresh Bind of the same pair finds an earlier registration.
template <class E> class EventHandler {
public:
    template <auto Method, class R> static EventHandler Bind(R* receiver) {
        EventHandler h;
        h.receiver = receiver;
        h.call = &Thunk<Method, R>;
        h.identity = &Identity<Method>::tag;
        return h;
    }

    void operator()(const E& event) const { call(receiver, event); }
    bool IsEmpty() const { return receiver == nullptr; }
    friend bool operator==(const EventHandler& a, const EventHandler& b) {
        return a.receiver == b.receiver && a.identity == b.identity;
    }

private:
    // The address of a variable tells operations apart even when the linker folds identical thunks.
    template <auto Method> struct Identity {
        static inline const char tag = 0;
    };
    template <auto Method, class R> static void Thunk(void* receiver, const E& event) {
        (static_cast<R*>(receiver)->*Method)(event);
    }

    void* receiver = nullptr;
    void (*call)(void*, const E&) = nullptr;
    const void* identity = nullptr;
};

namespace detail {
template <class M> struct HandlerTraits;
template <class R, class E> struct HandlerTraits<void (R::*)(const E&)> {
    using Receiver = R;
    using Event = E;
};
template <class R, class E> struct HandlerTraits<void (R::*)(const E&) noexcept> {
    using Receiver = R;
    using Event = E;
};
// The attached trace sink, or none; read inline so that an untraced Send costs one load.
inline EventTraceSink* traceSink = nullptr;
// Each handler list adds its Clear here when it is first used, so that all can be emptied at once.
void AddHandlerList(void (*clear)());
void Trace(std::string_view eventName, const CustomEvent& event);
} // namespace detail

// The handler list of one event class, created on first use and kept for the rest of the process.
template <class E> class EventHandlers {
public:
    // A plain static, not a function-local one: Send is on every hot path and pays no guard check.
    static EventHandlers& Instance() { return instance; }

    void Register(const EventHandler<E>& handler) {
        if (!listed) {
            // Listed on first registration, so that ClearAllHandlers reaches every list with handlers.
            listed = true;
            detail::AddHandlerList([] { instance.Clear(); });
        }
        for (const auto& h : handlers) {
            if (h == handler) {
                return;
            }
        }
        handlers.push_back(handler);
    }

    void Unregister(const EventHandler<E>& handler) {
        for (size_t i = 0; i < handlers.size(); ++i) {
            if (handlers[i] == handler) {
                if (dispatchDepth > 0) {
                    handlers[i] = EventHandler<E>();
                    blanks = true;
                } else {
                    handlers.erase(handlers.begin() + static_cast<std::ptrdiff_t>(i));
                }
                return;
            }
        }
    }

    void Handle(const E& event) {
        if (detail::traceSink) {
            detail::Trace(E::EventName, event);
        }
        const size_t count = handlers.size();
        if (count == 0) {
            return;
        }
        // Closes the list up after the outermost dispatch, also when a handler throws.
        struct DispatchScope {
            EventHandlers& owner;
            explicit DispatchScope(EventHandlers& o) : owner(o) { ++owner.dispatchDepth; }
            ~DispatchScope() {
                if (--owner.dispatchDepth == 0 && owner.blanks) {
                    std::erase_if(owner.handlers, [](const EventHandler<E>& h) { return h.IsEmpty(); });
                    owner.blanks = false;
                }
            }
        } scope(*this);
        if (count == 1) {
            // The common case of one listener: no loop. A copy, as below, since it may grow the list.
            EventHandler<E> handler = handlers[0];
            if (!handler.IsEmpty()) {
                handler(event);
            }
            return;
        }
        // Entries are never moved while a dispatch runs, so the index always names the same handler;
        // anything appended lies above the starting index.
        for (size_t i = handlers.size(); i-- > 0;) {
            if (!handlers[i].IsEmpty()) {
                // A copy for the call: the handler may grow the list and move the entries.
                EventHandler<E> handler = handlers[i];
                handler(event);
            }
        }
    }

    // Live registrations (blanked ones excluded).
    int Count() const {
        int n = 0;
        for (const auto& h : handlers) {
            n += h.IsEmpty() ? 0 : 1;
        }
        return n;
    }
    // Drops every registration; for a new engine in the same process.
    void Clear() {
        if (dispatchDepth > 0) {
            for (auto& h : handlers) {
                h = EventHandler<E>();
            }
            blanks = true;
        } else {
            handlers.clear();
        }
    }

private:
    EventHandlers() = default;
    static EventHandlers instance;
    std::vector<EventHandler<E>> handlers;
    int dispatchDepth = 0;
    bool blanks = false;
    bool listed = false;
};

template <class E> EventHandlers<E> EventHandlers<E>::instance;

class EventManager {
public:
    template <class E> static void RegisterHandler(const EventHandler<E>& handler) {
        EventHandlers<E>::Instance().Register(handler);
    }
    template <class E> static void UnregisterHandler(const EventHandler<E>& handler) {
        EventHandlers<E>::Instance().Unregister(handler);
    }
    // The event class is the one named at the call (the static type), never a base or a derived one.
    template <class E> static void Send(const E& eventData) {
        static_assert(EventClass<E>, "events derive from CustomEvent and declare EventName");
        EventHandlers<E>::Instance().Handle(eventData);
    }

    // Shorthands that bind receiver and operation: RegisterHandler<&Receiver::OnEvent>(this).
    template <auto Method>
    static void RegisterHandler(typename detail::HandlerTraits<decltype(Method)>::Receiver* receiver) {
        using E = typename detail::HandlerTraits<decltype(Method)>::Event;
        RegisterHandler<E>(EventHandler<E>::template Bind<Method>(receiver));
    }
    template <auto Method>
    static void UnregisterHandler(typename detail::HandlerTraits<decltype(Method)>::Receiver* receiver) {
        using E = typename detail::HandlerTraits<decltype(Method)>::Event;
        UnregisterHandler<E>(EventHandler<E>::template Bind<Method>(receiver));
    }

    // Drops every registration of every event class: a new engine in the same process (a test, a
    // second headless session) must not reach the handlers of the systems of the last one.
    static void ClearAllHandlers();

    // One observer of every Send, or none. The caller keeps the sink alive while it is attached.
    static void SetTraceSink(EventTraceSink* sink);
    static EventTraceSink* TraceSink();
};

} // namespace BrindleGames::EventSystem
