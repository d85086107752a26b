/*
 * Tests the life of a window: appearing and disappearing over several frames, waiting for child
 * windows, creation from templates, and the binding of canvases to the UI camera. Most tests call
 * a window directly and count frames, since an ordinary probe window needs two to appear or to go.
 * The others go through the window system, which finds a window only after its first frame.
 * Templates are local to each test and stay alive until its end, because the system's list only
 * points at them.
 */
#include "UiFixture.h"
#include "engine/core/Log.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/ui/windows/LoadingWindow.h"
#include "game/ui/windows/NonMainSceneCanvas.h"

namespace UiTests {

namespace {

// A window whose own progress takes four frames.
class SlowWindow final : public BaseWindow {
protected:
    Engine::Task AppearProgress() override {
        // Each pass waits for one frame, so this window is still appearing when an ordinary one
        // has finished after two.
        for (int i = 0; i < 4; ++i) {
            co_await Engine::NextFrame();
        }
    }
};

class WindowTests : public UiFixture {
protected:
    // A parent window with two child windows on child objects (one authored inactive).
    ProbeWindow& ParentWithChildren() {
        // Call this once per test: the children are appended to the member list, and the tests
        // rely on index 0 being ChildA and index 1 the inactive ChildB.
        Engine::SceneObject& root = engine->CreateObject("Parent");
        root.AddComponent<Engine::RectTransform>();
        root.AddComponent<Engine::CanvasGroup>();
        auto& parent = root.AddComponent<ProbeWindow>();
        for (const char* name : {"ChildA", "ChildB"}) {
            Engine::SceneObject& child = engine->CreateObject(name, &root.GetTransform());
            child.AddComponent<Engine::RectTransform>();
            child.AddComponent<Engine::CanvasGroup>();
            children.push_back(&child.AddComponent<ProbeWindow>());
        }
        // Switched off only after its window was added. Children must be gathered and appeared
        // even when they are inactive.
        children[1]->GetSceneObject().SetActive(false);
        return parent;
    }
    std::vector<ProbeWindow*> children;
};

TEST_F(WindowTests, ChildWindowsAreGatheredBelowTheWindowOnly) {
    ProbeWindow& parent = ParentWithChildren();
    // A second window on the parent's own object is not a child.
    auto& sibling = parent.GetSceneObject().AddComponent<OtherWindow>();
    ASSERT_EQ(parent.Windows().size(), 2u);
    EXPECT_EQ(parent.Windows()[0].Get(), children[0]);
    EXPECT_EQ(parent.Windows()[1].Get(), children[1]);
    // Both windows on the object see the same two children, and neither counts the other as one.
    EXPECT_TRUE(sibling.Windows().size() == 2u);
    EXPECT_EQ(parent.initializeCalls, 1);
}

TEST_F(WindowTests, AppearRunsFrameByFrameAndWaitsForChildren) {
    ProbeWindow& parent = ParentWithChildren();
    // The parent starts inactive too, so Appear has to activate it before its progress can run.
    parent.GetSceneObject().SetActive(false);
    parent.Appear();
    // Children are appeared at once, the inactive one activated.
    EXPECT_TRUE(parent.GetSceneObject().ActiveSelf());
    EXPECT_TRUE(children[1]->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(parent.IsAppearing());
    EXPECT_TRUE(parent.CanvasGroup()->blocksRaycasts);
    parent.Appear(); // ignored while appearing
    Frame();
    // The first frame is not enough; the window turns visible on the second. The count of one
    // completion below also shows that the repeated Appear did not start a second run.
    EXPECT_FALSE(parent.IsVisible());
    Frame();
    EXPECT_TRUE(parent.IsVisible());
    EXPECT_FALSE(parent.IsAppearing());
    EXPECT_EQ(parent.appearingCompleteCalls, 1);
    for (ProbeWindow* child : children) {
        EXPECT_TRUE(child->IsVisible());
    }
}

TEST_F(WindowTests, ParentStaysAppearingUntilItsLastChildHasAppeared) {
    ProbeWindow& parent = ParentWithChildren();
    Engine::SceneObject& slowObject = engine->CreateObject("Slow", &parent.GetTransform());
    // Added after the parent was built but before Appear, and the parent must still wait for it.
    auto& slow = slowObject.AddComponent<SlowWindow>();
    parent.Appear();
    // Two frames finish the ordinary children. A parent that waited only for its own progress, or
    // for the first child, would be visible here.
    Frames(2);
    EXPECT_TRUE(children[0]->IsVisible());
    EXPECT_TRUE(parent.IsAppearing());
    EXPECT_FALSE(parent.IsVisible());
    // Five frames in all, one more than the four the slow child waits for, which leaves room for
    // the parent to complete after it.
    Frames(3);
    EXPECT_TRUE(slow.IsVisible());
    EXPECT_TRUE(parent.IsVisible());
    EXPECT_FALSE(parent.IsAppearing());
}

TEST_F(WindowTests, DisappearWithDeactivationHidesChildrenWithoutDeactivatingThem) {
    ProbeWindow& parent = ParentWithChildren();
    parent.Appear();
    Frames(2);
    // The last argument asks for the object to be deactivated at the end. It applies to the parent
    // only: the children become invisible but stay active in themselves, so they come back along
    // with the parent.
    parent.Disappear({}, {}, true);
    EXPECT_FALSE(parent.CanvasGroup()->blocksRaycasts);
    Frames(2);
    EXPECT_FALSE(parent.IsVisible());
    EXPECT_FALSE(parent.GetSceneObject().ActiveSelf());
    EXPECT_EQ(parent.disappearingCompleteCalls, 1);
    for (ProbeWindow* child : children) {
        EXPECT_FALSE(child->IsVisible());
        EXPECT_TRUE(child->GetSceneObject().ActiveSelf());
    }
    // Disappear on the inactive window starts nothing; a later show activates and replays.
    parent.Disappear({}, {}, true);
    // Progress cannot run on an inactive object, so a window that marked itself as disappearing
    // here would stay stuck in that state.
    EXPECT_FALSE(parent.IsDisappearing());
    IWindowExtentions::Show(&parent);
    EXPECT_TRUE(parent.GetSceneObject().ActiveSelf());
    Frames(2);
    EXPECT_TRUE(parent.IsVisible());
    // Two, because the replayed showing completes like the first one.
    EXPECT_EQ(parent.appearingCompleteCalls, 2);
}

// A show and a hide asked for within a frame or two of each other: the later one decides, and
// the window answers the next request as usual.
TEST_F(WindowTests, TheLaterOfAShowAndAHideWins) {
    struct Case {
        const char* name;
        bool hideFirst;
        int framesBetween;
    };
    const Case cases[] = {
        {"hide then show in one frame", true, 0},     {"hide then show a frame later", true, 1},
        {"hide then show two frames later", true, 2}, {"show then hide in one frame", false, 0},
        {"show then hide a frame later", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::SceneObject& root = engine->CreateObject(c.name);
        root.AddComponent<Engine::RectTransform>();
        root.AddComponent<Engine::CanvasGroup>();
        auto& window = root.AddComponent<ProbeWindow>();
        auto show = [&] { IWindowExtentions::Show(&window); };
        auto hide = [&] { window.Disappear({}, {}, true); };
        // The window is first brought to rest in the state opposite to the first request, so that
        // both requests are real changes. In the last row it is hidden and inactive, then show,
        // one frame, hide, and it must end inactive.
        if (c.hideFirst) {
            show();
            Frames(3);
            ASSERT_TRUE(window.IsVisible());
            hide();
            // With 0 both requests fall in the same frame, with 1 the second interrupts a running
            // hide, and with 2 the hide has just completed.
            Frames(c.framesBetween);
            show();
        } else {
            hide();
            // Hiding a window that was never shown must also deactivate it, which the check below
            // confirms before the real sequence starts.
            Frames(3);
            ASSERT_FALSE(root.ActiveSelf());
            show();
            Frames(c.framesBetween);
            hide();
        }
        Frames(4);
        // hideFirst also gives the expected end state: if the hide came first, the show was the
        // later request and the window must be up.
        EXPECT_EQ(root.ActiveSelf(), c.hideFirst);
        EXPECT_EQ(window.IsVisible(), c.hideFirst);
        EXPECT_FALSE(window.IsAppearing());
        EXPECT_FALSE(window.IsDisappearing());
        // Not stuck: the opposite request goes through.
        c.hideFirst ? hide() : show();
        Frames(4);
        EXPECT_EQ(root.ActiveSelf(), !c.hideFirst);
        EXPECT_EQ(window.IsVisible(), !c.hideFirst);
    }
}

TEST_F(WindowTests, BlockerIsSwitchedOffWhenTheAppearCompletes) {
    Engine::SceneObject& root = engine->CreateObject("Window");
    auto& window = root.AddComponent<ProbeWindow>();
    window.SetActiveBlocker(true); // no blocker: nothing happens
    Engine::SceneObject& blocker = engine->CreateObject("Blocker", &root.GetTransform());
    // Assigned after the first call, which ran without a blocker and so had to accept null.
    window.blockerObject = &blocker;
    window.SetActiveBlocker(true);
    EXPECT_TRUE(blocker.ActiveSelf());
    window.Appear();
    // The two frames complete the appearing, and that alone must switch the blocker off; nothing
    // else here does.
    Frames(2);
    EXPECT_FALSE(blocker.ActiveSelf());
}

TEST_F(WindowTests, CreateWithoutTemplateLogsTheErrorAndHandsBackNone) {
    Engine::LogCapture log;
    EXPECT_EQ(Windows().ForceGet<LoadingWindow>(), nullptr);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, WindowSystem::MissingTemplateMessage));
    // The extensions and the typed helpers carry on without the window.
    IWindowExtentions::Show(Windows().Get<LoadingWindow>());
    Windows().Show<LoadingWindow>();
    // A window that does not exist counts as not visible, so callers can ask without a null check.
    EXPECT_FALSE(Windows().IsVisible<LoadingWindow>());
}

TEST_F(WindowTests, CreatePicksTheTemplateOfTheClassAndRegistersOnTheFirstFrame) {
    auto other = WindowTemplate<OtherWindow>("windows/Other");
    auto probe = WindowTemplate<ProbeWindow>("windows/Probe");
    // The class asked for stands second in the list, so taking the first template would produce
    // the wrong window.
    Windows().windowTemplates = {other.get(), probe.get()};

    ProbeWindow* first = Windows().ForceGet<ProbeWindow>();
    ProbeWindow* second = Windows().ForceGet<ProbeWindow>();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second); // neither had registered yet
    EXPECT_TRUE(first->IsInitialized());
    EXPECT_EQ(Windows().Get<ProbeWindow>(), nullptr);
    // No parent was given, so a created window is the root of its own tree.
    EXPECT_EQ(&second->GetSceneObject().GetTransform().Root(), &second->GetSceneObject().GetTransform());
    Frame();
    // Both are registered now, and the one registered last is the one found.
    EXPECT_EQ(Windows().Get<ProbeWindow>(), second);
    EXPECT_EQ(Windows().ForceGet<ProbeWindow>(), second);
    // Destroyed at once and not at the end of a frame, so the next lookup must already have
    // dropped it and fall back to the older window.
    engine->DestroyImmediate(second->GetSceneObject());
    EXPECT_EQ(Windows().Get<ProbeWindow>(), first);
}

// A canvas that asks for the UI camera gets it, at the UI plane distance, whether its window is
// created by the window system or it sits in a scene of its own.
TEST_F(WindowTests, CameraCanvasesAreBoundToTheUiCameraAtThePlaneDistance) {
    Engine::SceneObject& cameraObject = engine->CreateObject("UICamera");
    // The camera is tagged before either canvas is created or activated, so that it is there when
    // they are bound.
    cameraObject.SetTag("UICamera");
    Engine::Camera& uiCamera = cameraObject.AddComponent<Engine::Camera>();
    // Authored otherwise, so that only the binding can make them right.
    auto authored = [](Engine::SceneObject& root) {
        Engine::Canvas& canvas = root.AddComponent<Engine::Canvas>();
        canvas.SetRenderMode(Engine::RenderMode::ScreenSpaceOverlay);
        canvas.SetPlaneDistance(7.f);
        return &canvas;
    };
    auto probe = WindowTemplate<ProbeWindow>("windows/Probe", [&](Engine::SceneObject& root, ProbeWindow& w) {
        authored(root);
        // The wish for a camera is set on the window and not on its canvas, which still says
        // overlay until the binding changes it.
        w.cameraRenderMode = Engine::RenderMode::ScreenSpaceCamera;
    });
    Windows().windowTemplates = {probe.get()};
    ProbeWindow* window = Windows().ForceGet<ProbeWindow>();
    ASSERT_NE(window, nullptr);

    Engine::SceneObject& other = engine->CreateObject("OtherSceneCanvas");
    // Kept inactive until the canvas is set up and the binding component added. Activation then
    // finds both in place, as it would in a loaded scene.
    other.SetActive(false);
    Engine::Canvas* otherCanvas = authored(other);
    other.AddComponent<NonMainSceneCanvas>();
    other.SetActive(true);

    for (const Engine::Canvas* canvas : {window->Canvas(), static_cast<Engine::Canvas*>(otherCanvas)}) {
        ASSERT_NE(canvas, nullptr);
        const std::string name = canvas->GetSceneObject().Name();
        EXPECT_EQ(canvas->RenderMode(), Engine::RenderMode::ScreenSpaceCamera) << name;
        EXPECT_EQ(canvas->WorldCamera(), &uiCamera) << name;
        EXPECT_FLOAT_EQ(canvas->PlaneDistance(), static_cast<float>(WindowSystem::PLANE_DISTANCE)) << name;
    }
}

TEST_F(WindowTests, LoadingCoverFadesInAndOut) {
    auto cover = WindowTemplate<LoadingWindow>("windows/LoadingWindow");
    Windows().windowTemplates = {cover.get()};
    LoadingWindow* window = Windows().ForceGet<LoadingWindow>();
    ASSERT_NE(window, nullptr);
    // Opaque when created; Appear sets it to 0 at once, so the fade starts from nothing and does
    // not wait for a frame.
    EXPECT_FLOAT_EQ(window->CanvasGroup()->alpha, 1.f);
    window->Appear();
    EXPECT_FLOAT_EQ(window->CanvasGroup()->alpha, 0.f);
    // Ten frames of 0.05 s give the fade half a second to finish.
    Frames(10, 0.05f);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_FLOAT_EQ(window->CanvasGroup()->alpha, 1.f);
    // Without deactivation this time: the cover ends transparent and lets touches through, but its
    // object stays active, as the last check confirms.
    window->Disappear({}, {}, false);
    Frame(0.05f);
    EXPECT_FALSE(window->CanvasGroup()->blocksRaycasts); // the level under it takes touches mid-fade
    Frames(10, 0.05f);
    EXPECT_FALSE(window->IsVisible());
    EXPECT_FLOAT_EQ(window->CanvasGroup()->alpha, 0.f);
    EXPECT_FALSE(window->CanvasGroup()->blocksRaycasts);
    EXPECT_TRUE(window->GetSceneObject().ActiveSelf());
}

} // namespace
} // namespace UiTests
