/*
 * Checks how canvas groups combine, how a panel follows the safe area and when a canvas is laid
 * out. The group tests build a small tree and ask for the effective state of one object. The other
 * tests change the screen, the canvas or its camera, let the engine or a pointer event run, and
 * compare the resulting rects. The layout test runs its table on one canvas, so a row starts from
 * the state that the rows before it left behind.
 */
#include "UiTestSupport.h"
#include "engine/camera/Camera.h"
#include "engine/ui/SafeAreaPanel.h"

using namespace UiTests;

namespace {

// The defaults are neutral: an alpha of 1 changes no product and true flags block nothing, so a
// case names just the values it is about.
struct GroupSetting {
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// One row of the group test: outer goes on the window, inner on the panel inside it, and expected
// is what a label inside both should get.
struct GroupCase {
    const char* name;
    GroupSetting outer, inner;
    CanvasGroupState expected;
};

class Groups : public UiFixture, public testing::WithParamInterface<GroupCase> {};

// Alphas multiply, so 0.5 and 0.4 give 0.2, and a flag holds only if both groups allow it. In the
// last case the inner group ignores its parents, so the result is its own 0.8 and not 0.08. The
// name becomes part of the test name, so it must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, Groups,
    testing::Values(GroupCase{"AlphasMultiply", {0.5f}, {0.4f}, {0.2f, true, true}},
                    GroupCase{"OuterNotInteractableWins", {1, false}, {1, true}, {1, false, true}},
                    GroupCase{"InnerNotBlockingWins", {1, true, true}, {1, true, false}, {1, true, false}},
                    GroupCase{"OuterNotBlockingWins", {0.5f, true, false}, {1, true, true}, {0.5f, true, false}},
                    GroupCase{"IgnoreParentGroupsCutsTheChain", {0.1f, false, false}, {0.8f, true, true, true},
                              {0.8f, true, true}}),
    [](const auto& info) { return std::string(info.param.name); });

void Apply(CanvasGroup& g, const GroupSetting& s) {
    g.alpha = s.alpha;
    g.interactable = s.interactable;
    g.blocksRaycasts = s.blocksRaycasts;
    g.ignoreParentGroups = s.ignoreParentGroups;
}

} // namespace

TEST_P(Groups, EffectiveValuesCombineDownTheTree) {
    RectTransform& window = Element("Window", Root(), {0, 0}, {500, 500});
    RectTransform& panel = Element("Panel", window.GetTransform(), {0, 0}, {300, 300});
    // The label has no group of its own, so its whole state comes from the objects above it.
    RectTransform& label = Element("Label", panel.GetTransform(), {0, 0}, {100, 50});
    Apply(window.GetSceneObject().AddComponent<CanvasGroup>(), GetParam().outer);
    Apply(panel.GetSceneObject().AddComponent<CanvasGroup>(), GetParam().inner);

    CanvasGroupState state = EffectiveCanvasGroup(label.GetSceneObject());
    EXPECT_FLOAT_EQ(state.alpha, GetParam().expected.alpha);
    EXPECT_EQ(state.interactable, GetParam().expected.interactable);
    EXPECT_EQ(state.blocksRaycasts, GetParam().expected.blocksRaycasts);
}

// The group sits on the very object that is asked about, and its values would hide it and let
// raycasts through. Disabled, it must leave the neutral state.
TEST_F(UiFixture, DisabledCanvasGroupsDoNotCount) {
    RectTransform& window = Element("Window", Root(), {0, 0}, {500, 500});
    auto& group = window.GetSceneObject().AddComponent<CanvasGroup>();
    group.alpha = 0.f;
    group.blocksRaycasts = false;
    group.SetEnabled(false);
    CanvasGroupState state = EffectiveCanvasGroup(window.GetSceneObject());
    EXPECT_FLOAT_EQ(state.alpha, 1.f);
    EXPECT_TRUE(state.blocksRaycasts);
}

TEST_F(UiFixture, SafeAreaPanelFitsTheSafeAreaAndFollowsItsChanges) {
    // Given as x, y, width and height with y counted from the bottom: the top edge is at 100 +
    // 1700 = 1800, which leaves 120 of the 1920 pixels above it.
    engine.GetScreen().safeArea = {0, 100, 1080, 1700}; // a notch at the top, a bar at the bottom
    SceneObject& panelObject = engine.CreateObject("SafeArea", &Root());
    panelObject.AddComponent<RectTransform>();
    panelObject.AddComponent<SafeAreaPanel>();
    auto* rect = panelObject.GetComponent<RectTransform>();
    RectTransform& popup = Element("PopUp", panelObject.GetTransform(), {0, 0}, {200, 200});
    // Anchor and pivot are both at the top middle, so the pop-up's upper edge lies on the panel's
    // upper edge and shows whether children follow.
    popup.SetAnchors({0.5f, 1.f}, {0.5f, 1.f});
    popup.SetPivot({0.5f, 1.f});
    popup.SetAnchoredPosition({0, 0});

    // Corner 0 is the bottom left, 1 the top left and 2 the top right. They are read before any
    // tick, so the panel must already fit once it has been added.
    auto corners = rect->GetWorldCorners();
    EXPECT_NEAR(corners[0].x, 0.f, 1e-3f);
    EXPECT_NEAR(corners[0].y, 100.f, 1e-3f);
    EXPECT_NEAR(corners[2].x, 1080.f, 1e-3f);
    EXPECT_NEAR(corners[2].y, 1800.f, 1e-3f);
    EXPECT_NEAR(popup.GetWorldCorners()[1].y, 1800.f, 1e-3f);

    engine.GetScreen().safeArea = {0, 0, 1080, 1920};
    // The panel picks up a changed safe area during a tick, not at the assignment.
    engine.Tick(0.016f);
    EXPECT_NEAR(rect->GetWorldCorners()[2].y, 1920.f, 1e-3f);
    EXPECT_NEAR(popup.GetWorldCorners()[1].y, 1920.f, 1e-3f); // children move with the panel
}

namespace {

// A change to make and the number of layouts it may cost. The change is a plain function pointer,
// so the lambdas cannot capture and work on the engine and canvas passed to them.
struct LayoutChange {
    const char* name;
    void (*change)(Engine::Engine& engine, Canvas& canvas);
    uint64_t layouts;
};

// The order of the rows matters. The screen stays turned for the later rows, and the last three
// use the camera that an earlier row creates and assigns; before that row the canvas has no world
// camera.
const LayoutChange layoutChanges[] = {
    {"nothing", [](Engine::Engine&, Canvas&) {}, 0},
    {"a child moved",
     [](Engine::Engine& e, Canvas& c) {
         e.CreateObject("Child", &c.GetTransform()).AddComponent<RectTransform>().SetAnchoredPosition({5, 5});
     },
     0},
    {"the screen turned",
     [](Engine::Engine& e, Canvas&) {
         e.GetScreen().width = 1920;
         e.GetScreen().height = 1080;
     },
     1},
    {"its rect was resized",
     [](Engine::Engine&, Canvas& c) {
         // A size set by hand is overwritten by the next layout, which is why it has to trigger
         // one.
         c.GetComponent<RectTransform>()->SetSizeDelta({10, 10});
     },
     1},
    {"its transform was moved",
     [](Engine::Engine&, Canvas& c) {
         c.GetTransform().SetPosition({1, 2, 3});
     },
     1},
    {"the scaler changed", [](Engine::Engine&, Canvas& c) { c.scaler.mode = CanvasScaleMode::Expand; }, 1},
    {"it was switched off and on",
     [](Engine::Engine&, Canvas& c) {
         // Two switches, but a single layout is allowed for the pair.
         c.SetEnabled(false);
         c.SetEnabled(true);
     },
     1},
    // Each setter lays out at once.
    {"it was put before a camera",
     [](Engine::Engine& e, Canvas& c) {
         auto& camera = e.CreateObject("UI Camera").AddComponent<Camera>();
         camera.GetTransform().SetPosition({0, 0, -50});
         c.SetRenderMode(RenderMode::ScreenSpaceCamera);
         c.SetWorldCamera(&camera);
     },
     2},
    {"its camera stood still", [](Engine::Engine&, Canvas&) {}, 0},
    {"its camera moved",
     [](Engine::Engine&, Canvas& c) {
         c.WorldCamera()->GetTransform().SetPosition({0, 1, -50});
     },
     1},
    {"its camera zoomed", [](Engine::Engine&, Canvas& c) { c.WorldCamera()->lens.fieldOfView = 40.f; }, 1},
};

} // namespace

// The input step and LateUpdate ask for a layout on every frame; only a change may cost one, and
// after it the canvas covers the screen (or its camera's view) again.
TEST_F(UiFixture, CanvasIsLaidOutAgainOnlyWhenSomethingItDependsOnChanged) {
    // Lets any layout still due from the setup happen now, so it is not charged to the first row.
    MoveTo({10, 10});
    for (const LayoutChange& c : layoutChanges) {
        SCOPED_TRACE(c.name);
        const uint64_t before = canvas->LayoutCount();
        c.change(engine, *canvas);
        MoveTo({20, 30}); // a pointer move: the input step asks
        // The second move asks again with nothing changed since the first, so a canvas that stays
        // marked as changed would be counted twice.
        MoveTo({10, 10});
        EXPECT_EQ(canvas->LayoutCount() - before, c.layouts);
        const Screen& screen = engine.GetScreen();
        const Vec2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
        const float factor = ScaleFactorFor(canvas->scaler, size);
        const Camera* camera = canvas->WorldCamera();
        // The expected placement is worked out afresh from the current screen or camera, so a
        // layout that was skipped by mistake fails here even if the count is right.
        const CanvasPlacement expected =
            camera ? CameraPlacement(camera->View(), canvas->PlaneDistance(), factor)
                   : OverlayPlacement(size, factor);
        EXPECT_EQ(canvas->GetComponent<RectTransform>()->SizeDelta(), expected.size);
        EXPECT_LT(glm::length(canvas->GetTransform().Position() - expected.position), 1e-3f);
    }
}
