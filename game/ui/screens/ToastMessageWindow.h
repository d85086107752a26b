// A short message strip that slides up and fades in and out ("Ad is not ready!").
#pragma once

#include "game/ui/windows/BaseWindow.h"

#include <string>

namespace Engine {
class Text;
}

namespace BrindleGames::Windows::MainUISystem {

class ToastMessageWindow final : public BaseWindow {
public:
    // Editor-set.
    Engine::Ref<Engine::CanvasGroup> textCanvasGroup;
    Engine::Ref<Engine::RectTransform> textPanelRectTransform;
    Engine::Ref<Engine::Text> toastText;

    // Shows the message for 1.4 s; a new one cuts the previous one short.
    void ShowPanel(const std::string& message);

    void OnDisable() override;
};

} // namespace BrindleGames::Windows::MainUISystem
