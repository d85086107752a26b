/*
 * Runs a window's life: it registers with WindowSystem in Start and plays showing and hiding as
 * coroutine tasks. Each sequence raises its flag, hands the same call to the child windows, runs
 * the subclass's progress task, waits for the children's flags to drop and only then changes
 * isVisible. Starting one sequence stops the other and lowers its flag. Parents poll these flags
 * too, so a flag left raised would hold up a parent's sequence as well as this window's next one.
 */
#include "game/ui/windows/BaseWindow.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/framework/Brindle.h"
#include "game/ui/windows/WindowSystem.h"

namespace BrindleGames::Windows {

Engine::CanvasGroup* BaseWindow::CanvasGroup() {
    if (!canvasGroup) {
        canvasGroup = GetComponent<Engine::CanvasGroup>();
    }
    return canvasGroup.Get();
}

Engine::Canvas* BaseWindow::Canvas() {
    if (!canvas) {
        canvas = GetComponent<Engine::Canvas>();
    }
    return canvas.Get();
}

Engine::RectTransform* BaseWindow::RectTransform() {
    // The flag remembers a failed search too, so a window without a RectTransform looks only once;
    // CanvasGroup and Canvas search again until they find one.
    if (!rectTransformLooked) {
        rectTransform = GetComponent<Engine::RectTransform>();
        rectTransformLooked = true;
    }
    return rectTransform.Get();
}

const std::vector<Engine::Ref<IWindow>>& BaseWindow::Windows() {
    // A separate flag is needed because an empty list is a valid result. Windows added below this
    // one after the first call do not join the list.
    if (!windowsGathered) {
        windowsGathered = true;
        // Windows on this same object (this one included) share its rect and are no children.
        for (IWindow* window : GetSceneObject().GetComponentsInChildren<IWindow>(true)) {
            auto* component = dynamic_cast<Engine::Component*>(window);
            if (component && &component->GetSceneObject() != &GetSceneObject()) {
                windows.emplace_back(window);
            }
        }
    }
    return windows;
}

void BaseWindow::SetActive(bool isActive) {
    GetSceneObject().SetActive(isActive);
}

void BaseWindow::SetInteractible(bool isInteractible) {
    if (Engine::CanvasGroup* group = CanvasGroup()) {
        group->interactable = isInteractible;
    }
}

void BaseWindow::SetBlocksRaycasts(bool blocksRaycasts) {
    if (Engine::CanvasGroup* group = CanvasGroup()) {
        group->blocksRaycasts = blocksRaycasts;
    }
}

void BaseWindow::SetActiveBlocker(bool activate) {
    if (Engine::SceneObject* blocker = blockerObject.Get()) {
        blocker->SetActive(activate);
    }
}

void BaseWindow::Awake() {
    if (!isInitialized) {
        Initialize();
        isInitialized = true;
    }
}

void BaseWindow::Start() {
    Brindle::GetSystem<WindowSystem>()->Add(*this);
}

void BaseWindow::OnDestroy() {
    // Once the Brindle instance is gone, as can happen at shutdown, there is no window list left
    // to leave.
    if (!Utilities::SingletonComponent<Brindle>::HasInstance()) {
        return;
    }
    if (auto* windowSystem = dynamic_cast<WindowSystem*>(Brindle::Find(typeid(WindowSystem)))) {
        windowSystem->Remove(*this);
    }
}

// The later of a show and a hide wins: each cuts short the other's sequence, which would
// otherwise finish after it (a hide deactivating the window that was just shown again).
void BaseWindow::Appear(OptionalSeconds delay, OptionalSeconds duration) {
    if (isAppearing) {
        return;
    }
    if (isDisappearing) {
        StopTask(disappearTask);
        isDisappearing = false;
    }
    // Must come before StartTask, because an inactive window cannot run the sequence.
    SetActive(true);
    appearTask = StartTask(AppearSequence(delay, duration));
}

void BaseWindow::Disappear(OptionalSeconds delay, OptionalSeconds duration, bool disactivate) {
    // An inactive window cannot run the sequence; its flags stay as they are.
    if (isDisappearing || !GetSceneObject().ActiveInHierarchy()) {
        return;
    }
    if (isAppearing) {
        StopTask(appearTask);
        isAppearing = false;
    }
    disappearTask = StartTask(DisappearSequence(delay, duration, disactivate));
}

void BaseWindow::OnDisable() {
    // Deactivation stops both sequences; a flag left raised would refuse the next show or hide.
    isAppearing = false;
    isDisappearing = false;
}

bool BaseWindow::AnyChild(bool (IWindow::*flag)() const) {
    for (const Engine::Ref<IWindow>& child : Windows()) {
        // A destroyed child reads as null and counts as not raised, so it cannot keep the parent
        // waiting.
        if (IWindow* window = child.Get(); window && (window->*flag)()) {
            return true;
        }
    }
    return false;
}

Engine::Task BaseWindow::AppearSequence(OptionalSeconds delay, OptionalSeconds duration) {
    isAppearing = true;
    OnPreAppear();
    SetBlocksRaycasts(true);
    // Walks a copy, so the loop does not depend on the member list while the children's hooks run.
    for (const Engine::Ref<IWindow>& child : std::vector<Engine::Ref<IWindow>>(Windows())) {
        if (IWindow* window = child.Get()) {
            window->Appear(delay, duration);
        }
    }
    // However short the progress task is, at least one frame passes before the children's flags
    // are read.
    co_await Engine::NextFrame();
    co_await Engine::RunTask(AppearProgress());
    if (AnyChild(&IWindow::IsAppearing)) {
        co_await Engine::Until([this] { return !AnyChild(&IWindow::IsAppearing); });
    }
    // Whatever the progress task did to the group, a fully shown window ends up catching touches.
    SetBlocksRaycasts(true);
    isVisible = true;
    // Lowered before the hook runs: if the hook calls Disappear while this is still raised,
    // Disappear would stop the very task the hook is running in.
    isAppearing = false;
    OnAppearingComplete();
}

Engine::Task BaseWindow::DisappearSequence(OptionalSeconds delay, OptionalSeconds duration,
                                           bool disactivate) {
    isDisappearing = true;
    OnPreDisappear();
    for (const Engine::Ref<IWindow>& child : std::vector<Engine::Ref<IWindow>>(Windows())) {
        if (IWindow* window = child.Get()) {
            // Children get false whatever this window was given: if it deactivates its own object
            // at the end, they go inactive along with it.
            window->Disappear(delay, duration, false);
        }
    }
    SetBlocksRaycasts(false);
    co_await Engine::NextFrame();
    co_await Engine::RunTask(DisappearProgress());
    if (AnyChild(&IWindow::IsDisappearing)) {
        co_await Engine::Until([this] { return !AnyChild(&IWindow::IsDisappearing); });
    }
    isDisappearing = false;
    // Changes only here, so the window still reports visible all through its hide, and a hide cut
    // short by Appear leaves the value as it was.
    isVisible = false;
    OnDisappearingComplete();
    SetBlocksRaycasts(false);
    if (disactivate) {
        // Has to be the last step: deactivation runs OnDisable and stops the sequences, so the
        // flags and the completion hook must be dealt with before it.
        SetActive(false);
    }
}

// The default for windows without an animation of their own: it ends after one frame.
Engine::Task BaseWindow::AppearProgress() {
    co_await Engine::NextFrame();
}

void BaseWindow::OnAppearingComplete() {
    // The blocker is lifted only when the show is complete; an override that does not call this
    // leaves it as it was.
    SetActiveBlocker(false);
}

Engine::Task BaseWindow::DisappearProgress() {
    co_await Engine::NextFrame();
}

} // namespace BrindleGames::Windows
