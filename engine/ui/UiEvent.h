// A list of UI listeners (a button's click, a toggle's value change), called in the order added.
// Each listener runs inside the engine's guard, so one that throws does not stop the others; the
// list is copied before a call, so listeners may add or remove listeners while it runs.
#pragma once

#include "engine/core/Guard.h"

#include <functional>
#include <utility>
#include <vector>

namespace Engine {

template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns an id for RemoveListener.
    int AddListener(Listener listener) {
        listeners.push_back({nextId, std::move(listener)});
        return nextId++;
    }
    void RemoveListener(int id) {
        std::erase_if(listeners, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(listeners.size()); }

    void Invoke(Args... args) const {
        if (listeners.empty()) {
            return;
        }
        std::vector<Entry> snapshot = listeners;
        for (const Entry& e : snapshot) {
            Guard("UI listener", [&] { e.call(args...); });
        }
    }

private:
    struct Entry {
        int id;
        Listener call;
    };
    std::vector<Entry> listeners;
    int nextId = 1;
};

} // namespace Engine
