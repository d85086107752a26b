// The pop-up service: builds pop-ups from its own templates inside the main canvas's safe area and
// finds the live ones among the windows the window service knows.
#pragma once

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "game/framework/BaseSystem.h"
#include "game/framework/Brindle.h"
#include "game/ui/popups/IPopUp.h"
#include "game/ui/windows/TemplateTypes.h"
#include "game/ui/windows/WindowSystem.h"

#include <vector>

namespace Engine {
class RectTransform;
}

namespace BrindleGames::Windows::PopUp {

class PopUpSystem final : public BaseSystem<PopUpSystem> {
public:
    static constexpr const char* MissingTemplateMessage =
        "Popup prefab can not be found on popupPrefabs List. Please add prefab to list on PopupService!";

    // Editor-set.
    std::vector<const Engine::Template*> popupTemplates;

    // The main canvas's safe-area panel, or none.
    Engine::RectTransform* SafeAreaRectTransform() const;
    // Every registered window that is a pop-up, in registration order.
    std::vector<IPopUp*> PopUps() const;

    template <class T> T* Create(const Engine::Template* source = nullptr);
    template <class T> T* Get() const {
        const std::vector<IPopUp*> all = PopUps();
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            if (T* typed = dynamic_cast<T*>(*it)) {
                return typed;
            }
        }
        return nullptr;
    }
    template <class T> T* ForceGet(const Engine::Template* source = nullptr) {
        T* existing = Get<T>();
        return existing ? existing : Create<T>(source);
    }
    // Unlike the window service, showing creates the pop-up when there is none.
    template <class T> void Show(OptionalSeconds delay = {}, OptionalSeconds duration = {}) {
        if (T* popUp = ForceGet<T>()) {
            popUp->Appear(delay, duration);
        }
    }
    template <class T> void Hide(OptionalSeconds delay = {}, OptionalSeconds duration = {}) {
        if (T* popUp = Get<T>()) {
            popUp->Disappear(delay, duration, false);
        }
    }
    template <class T> bool IsVisible() const {
        const T* popUp = Get<T>();
        return popUp && popUp->IsVisible();
    }
    void HideAll(OptionalSeconds delay = {}, OptionalSeconds duration = {});

private:
    IPopUp* Instantiate(const Engine::Template& source);
};

template <class T> T* PopUpSystem::Create(const Engine::Template* source) {
    if (!source) {
        for (const Engine::Template* candidate : popupTemplates) {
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
    IPopUp* popUp = Instantiate(*source);
    T* typed = dynamic_cast<T*>(popUp);
    if (popUp && !typed) {
        Engine::Debug::LogError("Popup template '" + source->Key() + "' does not hold the pop-up asked for.");
    }
    return typed;
}

} // namespace BrindleGames::Windows::PopUp
