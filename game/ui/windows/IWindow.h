// What every piece of screen UI offers: its canvas parts, its visibility flags and the appear and
// disappear sequences that the rest of the game drives.
#pragma once

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

#include <optional>
#include <vector>

namespace Engine {
class CanvasGroup;
class RectTransform;
} // namespace Engine

namespace BrindleGames::Windows {

// Optional values handed unchanged from a window's sequence to its child windows.
using OptionalSeconds = std::optional<float>;

class IWindow {
public:
    virtual ~IWindow() = default;

    virtual Engine::RenderMode CameraRenderMode() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsVisible() const = 0;
    virtual bool IsAppearing() const = 0;
    virtual bool IsDisappearing() const = 0;
    virtual Engine::CanvasGroup* CanvasGroup() = 0;
    virtual Engine::Canvas* Canvas() = 0;
    virtual Engine::RectTransform* RectTransform() = 0;
    // The windows nested below this one (not itself), gathered once.
    virtual const std::vector<Engine::Ref<IWindow>>& Windows() = 0;

    virtual void SetActive(bool isActive) = 0;
    virtual void SetInteractible(bool isInteractible) = 0;
    virtual void Appear(OptionalSeconds delay = {}, OptionalSeconds duration = {}) = 0;
    virtual void Disappear(OptionalSeconds delay, OptionalSeconds duration, bool disactivate) = 0;
};

// The null-safe way the game shows and hides windows: a missing window is simply skipped.
struct IWindowExtentions {
    static void Show(IWindow* iWindow, OptionalSeconds delay = {}, OptionalSeconds duration = {}) {
        if (iWindow) {
            iWindow->Appear(delay, duration);
        }
    }
    static void Hide(IWindow* iWindow, OptionalSeconds delay = {}, OptionalSeconds duration = {}) {
        if (iWindow) {
            iWindow->Disappear(delay, duration, false);
        }
    }
};

} // namespace BrindleGames::Windows
