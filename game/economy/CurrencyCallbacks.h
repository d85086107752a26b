// A list of change listeners that can be added to and removed from by token; every listener is
// called inside the engine's guard, so one that throws does not keep the others from hearing.
#pragma once

#include "engine/core/Guard.h"

#include <functional>
#include <utility>
#include <vector>

namespace BrindleGames::Currency {

template <class... Args> class MulticastCallback {
public:
    using Listener = std::function<void(Args...)>;

    // The token to hand to Remove.
    int Add(Listener listener) {
        listeners.push_back({nextToken, std::move(listener)});
        return nextToken++;
    }
    void Remove(int token) {
        std::erase_if(listeners, [token](const Entry& e) { return e.token == token; });
    }
    bool HasSubscribers() const { return !listeners.empty(); }
    int Count() const { return static_cast<int>(listeners.size()); }

    // A listener may add or remove listeners while it runs; the call reaches those present when it began.
    void operator()(Args... args) const {
        const std::vector<Entry> snapshot = listeners;
        for (const Entry& e : snapshot) {
            Engine::Guard("currency listener", [&] { e.listener(args...); });
        }
    }

private:
    struct Entry {
        int token;
        Listener listener;
    };
    std::vector<Entry> listeners;
    int nextToken = 1;
};

} // namespace BrindleGames::Currency
