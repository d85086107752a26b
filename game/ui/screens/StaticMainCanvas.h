// The always-present main canvas whose safe-area panel parents pop-ups and hand tutorials.
#pragma once

#include "game/ui/windows/BaseWindow.h"

namespace BrindleGames::Windows::MainUISystem {

class StaticMainCanvas final : public BaseWindow {
public:
    // The rect of the child that fits itself to the screen's safe area, or none.
    Engine::RectTransform* SafeAreaRectTransform();

protected:
    void Initialize() override;

private:
    Engine::Ref<Engine::RectTransform> safeAreaTransform;
};

} // namespace BrindleGames::Windows::MainUISystem
