// The full-screen loading cover: it fades in over a level or scene change and out again.
#pragma once

#include "game/ui/windows/BaseWindow.h"

namespace BrindleGames::Windows {

class LoadingWindow final : public BaseWindow {
protected:
    void Initialize() override;
    void OnPreAppear() override;
    Engine::Task AppearProgress() override;
    void OnPreDisappear() override;
    Engine::Task DisappearProgress() override;
};

} // namespace BrindleGames::Windows
