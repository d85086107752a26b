/*
 * Connects the button on this object to the settings pop-up, which it gets from the pop-up system
 * and shows on each click.
 */
#include "game/ui/popups/SettingsPanel.h"

#include "engine/ui/Button.h"
#include "game/ui/popups/PopUpSystem.h"
#include "game/ui/popups/SettingsPopUp.h"

namespace BrindleGames::Settings {

void SettingsPanel::Awake() {
    if (auto* button = GetComponent<Engine::Button>()) {
        Engine::Ref<SettingsPanel> self(this);
        button->onClick.AddListener([self] {
            if (SettingsPanel* panel = self.Get()) {
                panel->_OpenSettingsPopUp();
            }
        });
    }
}

void SettingsPanel::_OpenSettingsPopUp() {
    auto* popUps = Brindle::GetSystem<Windows::PopUp::PopUpSystem>();
    if (!popUps) {
        return;
    }
    // ForceGet hands back a registered settings pop-up if there is one, so another tap does not
    // build a second copy.
    Windows::IWindowExtentions::Show(popUps->ForceGet<Windows::PopUp::SettingsPopUp>());
}

} // namespace BrindleGames::Settings
