// The window service: creates windows from the authored templates and finds the live ones by
// class. Windows register themselves on their first frame and leave when destroyed.
#pragma once

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/framework/BaseSystem.h"
#include "game/framework/UiPlane.h"
#include "game/ui/windows/IWindow.h"
#include "game/ui/windows/TemplateTypes.h"

#include <vector>

namespace BrindleGames::Windows {

class WindowSystem final : public BaseSystem<WindowSystem> {
public:
    static constexpr int PLANE_DISTANCE = UiPlaneDistance;
    static constexpr const char* MissingTemplateMessage =
        "Window prefab can not be found on windowPrefabs List. Please add prefab to list on WindowService!";

    // Editor-set.
    std::vector<const Engine::Template*> windowTemplates;

    const std::vector<const Engine::Template*>& WindowTemplates() const { return windowTemplates; }
    const std::vector<Engine::Ref<IWindow>>& Windows() const { return windows; }

    void Add(IWindow& panel);
    void Remove(IWindow& panel);

    // A new window from the template (or the first authored one of class T); none, with an error,
    // when there is no such template. It registers itself on its first frame.
    template <class T> T* Create(const Engine::Template* source = nullptr);
    // The most recently registered live window of class T, or none.
    template <class T> T* Get() const;
    template <class T> T* ForceGet(const Engine::Template* source = nullptr) {
        T* existing = Get<T>();
        return existing ? existing : Create<T>(source);
    }
    template <class T> void Show(OptionalSeconds delay = {}, OptionalSeconds duration = {}) {
        IWindowExtentions::Show(Get<T>(), delay, duration);
    }
    template <class T> void Hide(OptionalSeconds delay = {}, OptionalSeconds duration = {}) {
        IWindowExtentions::Hide(Get<T>(), delay, duration);
    }
    template <class T> bool IsVisible() const {
        const T* window = Get<T>();
        return window && window->IsVisible();
    }

private:
    // Instantiates the template as a new root drawn above the others; the window on it, or none.
    IWindow* Instantiate(const Engine::Template& source);
    void Prune();

    std::vector<Engine::Ref<IWindow>> windows;
};

template <class T> T* WindowSystem::Create(const Engine::Template* source) {
    if (!source) {
        for (const Engine::Template* candidate : windowTemplates) {
            if (candidate && TemplateHolds<T>(*candidate)) {
                source = candidate;
                break;
            }
        }
        if (!source) {
            Engine::Debug::LogError(MissingTemplateMessage);
            return nullptr;
        }
    }
    IWindow* window = Instantiate(*source);
    T* typed = dynamic_cast<T*>(window);
    if (window && !typed) {
        Engine::Debug::LogError("Window template '" + source->Key() + "' does not hold the window asked for.");
    }
    return typed;
}

template <class T> T* WindowSystem::Get() const {
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (T* typed = dynamic_cast<T*>(it->Get())) {
            return typed;
        }
    }
    return nullptr;
}

} // namespace BrindleGames::Windows
