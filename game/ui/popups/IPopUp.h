// A window that opens over the current screen and closes when the player taps its backdrop.
#pragma once

#include "game/ui/windows/IWindow.h"

namespace BrindleGames::Windows::PopUp {

class IPopUp : public virtual IWindow {
public:
    virtual void OnBackgroundTap() = 0;
};

} // namespace BrindleGames::Windows::PopUp
