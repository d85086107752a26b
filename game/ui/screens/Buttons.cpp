/*
 * Turns clicks on two buttons into level loads. Each component adds a listener to the
 * Engine::Button on its own object when it wakes, and its handler then goes through a one-shot
 * flag that OnEnable sets again, so a second click in the same showing loads nothing.
 */
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/ui/FlowLink.h"
#include "game/ui/screens/PlayButton.h"
#include "game/ui/screens/RestartButton.h"

namespace {
template <class C> void BindOwnButton(C& component, void (C::*operation)()) {
    if (auto* button = component.template GetComponent<Engine::Button>()) {
        // The listener looks the component up at click time, so a click after it is gone does
        // nothing.
        Engine::Ref<C> self(&component);
        button->onClick.AddListener([self, operation] {
            if (C* c = self.Get()) {
                (c->*operation)();
            }
        });
    }
}
} // namespace

namespace BrindleGames::GamePlay::UI {

void PlayButton::Awake() { BindOwnButton(*this, &PlayButton::_StartFirstLevel); }

void PlayButton::_StartFirstLevel() {
    if (!canEnter) {
        return;
    }
    // Cleared before the load, so a click that arrives during it already meets the guard.
    canEnter = false;
    Windows::FlowLink::ConfigureAndLoadLevel();
}

} // namespace BrindleGames::GamePlay::UI

void RestartButton::Awake() { BindOwnButton(*this, &RestartButton::_RestartLevel); }

void RestartButton::_RestartLevel() {
    if (!canRestart) {
        return;
    }
    canRestart = false;
    BrindleGames::Windows::FlowLink::ConfigureAndLoadLevel();
}
