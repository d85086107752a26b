// An ordered list of subscribers (an object and one of its operations): subscribing appends,
// unsubscribing removes that same pair, invoking calls each in order inside the engine's guard.
#pragma once

#include "engine/core/Guard.h"

#include <algorithm>
#include <vector>

namespace BrindleGames::GamePlay::Characters::Inputs {

template <class... Args> class MulticastCallback {
public:
    template <auto Method, class R> void Subscribe(R* receiver) {
        entries.push_back({receiver, &Thunk<Method, R>, &Identity<Method>::tag});
    }
    template <auto Method, class R> void Unsubscribe(R* receiver) {
        Entry wanted{receiver, &Thunk<Method, R>, &Identity<Method>::tag};
        auto it = std::find(entries.begin(), entries.end(), wanted);
        if (it != entries.end()) {
            entries.erase(it);
        }
    }
    int Count() const { return static_cast<int>(entries.size()); }

    // Subscribers may subscribe or unsubscribe while it runs: it calls those present at the start.
    void Invoke(Args... args) const {
        if (entries.empty()) {
            return;
        }
        // Drags invoke this every frame: a snapshot on the stack unless there are many subscribers.
        constexpr size_t Inline = 8;
        if (entries.size() <= Inline) {
            Entry snapshot[Inline];
            const size_t n = entries.size();
            std::copy(entries.begin(), entries.end(), snapshot);
            for (size_t i = 0; i < n; ++i) {
                const Entry& e = snapshot[i];
                Engine::Guard("input callback", [&] { e.call(e.receiver, args...); });
            }
            return;
        }
        std::vector<Entry> snapshot = entries;
        for (const Entry& e : snapshot) {
            Engine::Guard("input callback", [&] { e.call(e.receiver, args...); });
        }
    }

private:
    template <auto Method> struct Identity {
        static inline const char tag = 0;
    };
    template <auto Method, class R> static void Thunk(void* receiver, Args... args) {
        (static_cast<R*>(receiver)->*Method)(args...);
    }
    struct Entry {
        void* receiver = nullptr;
        void (*call)(void*, Args...) = nullptr;
        const void* identity = nullptr;
        bool operator==(const Entry& o) const { return receiver == o.receiver && identity == o.identity; }
    };
    std::vector<Entry> entries;
};

} // namespace BrindleGames::GamePlay::Characters::Inputs
