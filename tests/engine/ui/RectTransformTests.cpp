/*
 * Checks how UI rectangles turn anchors, pivot, size delta and anchored position into a local
 * rect, a local position and world corners, and how a canvas maps them onto the screen. The layout
 * tests build small trees under the fixture's canvas, change an element and read the results
 * without running a frame, so they rely on layout being current once a setter or SetParent
 * returns. The scale table calls ScaleFactorFor directly and needs no engine. In the corner arrays
 * used here, index 0 is the bottom left and index 2 the top right.
 */
#include "UiTestSupport.h"
#include "engine/camera/Camera.h"

using namespace UiTests;

namespace {

// One row of the layout table. A size is the anchor span times the parent's size plus sizeDelta,
// and the rect starts at minus the pivot times that size. StretchedWithMargins gives 400 - 20 =
// 380 by 200 - 40 = 160, so with a middle pivot the rect starts at (-190, -80).
struct LayoutCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect expectedRect; // local, relative to the pivot
    // Runs from the parent's pivot to the child's: the point the pivot picks between the two
    // anchors, plus the anchored position. StretchedHorizontallyAtTop picks (0, 100), and adding
    // (0, -10) gives (0, 90).
    Vec2 expectedLocalPosition;
};

class Layout : public UiFixture, public testing::WithParamInterface<LayoutCase> {};

// The parent is 400 x 200 with its pivot in the middle: its rect runs from (-200, -100) to (200, 100).
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    testing::Values(
        LayoutCase{"CentredPoint",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {50, 20},
                   {10, 5},
                   {-25, -10, 50, 20},
                   {10, 5}},
        LayoutCase{
            "TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {60, 30}, {-5, -5}, {-60, -30, 60, 30}, {195, 95}},
        LayoutCase{"BottomLeftPivotAtCentreAnchor",
                   {0.5f, 0.5f},
                   {0.5f, 0.5f},
                   {0, 0},
                   {40, 40},
                   {0, 0},
                   {0, 0, 40, 40},
                   {0, 0}},
        LayoutCase{"StretchedWithMargins",
                   {0, 0},
                   {1, 1},
                   {0.5f, 0.5f},
                   {-20, -40},
                   {0, 0},
                   {-190, -80, 380, 160},
                   {0, 0}},
        LayoutCase{"StretchedHorizontallyAtTop",
                   {0, 1},
                   {1, 1},
                   {0.5f, 1},
                   {0, 50},
                   {0, -10},
                   {-200, -50, 400, 50},
                   {0, 90}},
        LayoutCase{"StretchedWithOffCentrePivot",
                   {0, 0},
                   {1, 1},
                   {0, 0},
                   {0, 0},
                   {0, 0},
                   {0, 0, 400, 200},
                   {-200, -100}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST_P(Layout, RectAndPositionFollowAnchorsPivotAndSize) {
    const LayoutCase& c = GetParam();
    RectTransform& parent = Element("Panel", Root(), {0, 0}, {400, 200});
    RectTransform& child = Element("Child", parent.GetTransform(), {0, 0}, {0, 0});
    child.SetAnchors(c.anchorMin, c.anchorMax);
    child.SetPivot(c.pivot);
    child.SetSizeDelta(c.sizeDelta);
    child.SetAnchoredPosition(c.anchoredPosition);

    EXPECT_EQ(child.GetRect(), c.expectedRect);
    EXPECT_EQ(Vec2(child.GetTransform().LocalPosition()), c.expectedLocalPosition);
    EXPECT_EQ(child.AnchoredPosition(), c.anchoredPosition);
}

TEST_F(UiFixture, ResizingAParentKeepsAnchoredPositionsAndStretchesStretchedChildren) {
    RectTransform& panel = Element("Panel", Root(), {0, 0}, {400, 200});
    RectTransform& corner = Element("Corner", panel.GetTransform(), {0, 0}, {20, 20});
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetAnchoredPosition({-10, -10});
    RectTransform& fill = Element("Fill", panel.GetTransform(), {0, 0}, {0, 0});
    fill.SetAnchors({0, 0}, {1, 1});
    RectTransform& grandchild = Element("Badge", fill.GetTransform(), {0, 0}, {10, 10});
    grandchild.SetAnchors({0, 0}, {0, 0});
    grandchild.SetAnchoredPosition({5, 5});

    // Only the panel is resized, so the change has to pass through the stretched fill to reach the
    // badge two levels down.
    panel.SetSizeDelta({600, 300});

    EXPECT_EQ(corner.AnchoredPosition(), Vec2(-10, -10));
    // The panel's top-right corner is now (300, 150) from its centre, and the offset of -10 on
    // both axes still applies.
    EXPECT_EQ(Vec2(corner.GetTransform().LocalPosition()), Vec2(290, 140));
    EXPECT_EQ(fill.Size(), Vec2(600, 300));
    EXPECT_EQ(grandchild.AnchoredPosition(), Vec2(5, 5));
    // Fill now starts at (-300, -150), and its bottom-left anchor plus (5, 5) gives this.
    EXPECT_EQ(Vec2(grandchild.GetTransform().LocalPosition()), Vec2(-295, -145));
}

// An element built loose (as the pool builds its instances) and then moved under a panel: it and
// everything below it are laid out in the panel's rect, with their anchored positions kept, whether
// the move keeps local or world poses; moving it away again lays it out in the new parent.
TEST_F(UiFixture, AnElementMovedUnderAnotherParentIsLaidOutInItsRect) {
    RectTransform& panel = Element("Panel", Root(), {0, 0}, {400, 200});
    RectTransform& other = Element("Other", Root(), {100, 0}, {200, 100});
    SceneObject& loose = engine.CreateObject("Window");
    auto& window = loose.AddComponent<RectTransform>();
    window.SetAnchors({0, 0}, {1, 1});
    window.SetSizeDelta({0, 0});
    RectTransform& corner = Element("Corner", loose.GetTransform(), {0, 0}, {20, 20});
    corner.SetAnchors({1, 1}, {1, 1});
    corner.SetAnchoredPosition({-10, -10});
    RectTransform& badge = Element("Badge", corner.GetTransform(), {0, 0}, {4, 4});
    badge.SetAnchors({0, 0}, {0, 0});
    badge.SetAnchoredPosition({2, 3});
    // With no parent rect the anchor span adds nothing and only the zero sizeDelta is left, so the
    // sizes checked below can only come from the moves.
    ASSERT_EQ(window.Size(), Vec2(0, 0)) << "loose, a stretched window has no size";

    struct Move {
        RectTransform* to;
        bool worldPositionStays;
        Vec2 anchored;    // the window's anchored position afterwards
        Vec2 size;        // of the window afterwards
        Vec2 cornerLocal; // the corner's local position afterwards
    };
    // The order matters: a move starts from where the one before left the window, and the third
    // needs it to be under Other. The corner sits at half the new parent's size less 10: (190, 90)
    // in Panel, (90, 40) in Other.
    const Move moves[] = {
        {&panel, false, {0, 0}, {400, 200}, {190, 90}},
        {&other, false, {0, 0}, {200, 100}, {90, 40}},
        // Kept where it was on the screen: the other panel's centre is 100 right of this one's.
        {&panel, true, {100, 0}, {400, 200}, {190, 90}}};
    for (const Move& m : moves) {
        loose.GetTransform().SetParent(&m.to->GetTransform(), m.worldPositionStays);
        EXPECT_EQ(window.Size(), m.size) << m.to->GetSceneObject().Name();
        EXPECT_EQ(window.AnchoredPosition(), m.anchored) << m.to->GetSceneObject().Name();
        EXPECT_EQ(corner.AnchoredPosition(), Vec2(-10, -10)) << m.to->GetSceneObject().Name();
        EXPECT_EQ(Vec2(corner.GetTransform().LocalPosition()), m.cornerLocal)
            << m.to->GetSceneObject().Name();
        EXPECT_EQ(badge.AnchoredPosition(), Vec2(2, 3)) << m.to->GetSceneObject().Name();
        // The corner stays 20 x 20 whatever the window's size, so its bottom left is at (-10, -10)
        // and the badge lands on (-8, -7) after each move.
        EXPECT_EQ(Vec2(badge.GetTransform().LocalPosition()), Vec2(-8, -7)) << m.to->GetSceneObject().Name();
    }
}

TEST_F(UiFixture, OffsetsMoveOneEdgeOnly) {
    RectTransform& panel = Element("Panel", Root(), {0, 0}, {400, 200});
    RectTransform& child = Element("Child", panel.GetTransform(), {0, 0}, {0, 0});
    child.SetAnchors({0, 0}, {1, 1});
    child.SetOffsetMin({10, 20});
    child.SetOffsetMax({-30, -40});
    // Read only after both offsets are set, so this also shows that SetOffsetMax left the
    // bottom-left edges alone. The size below is what remains: 400 - 10 - 30 by 200 - 20 - 40.
    EXPECT_EQ(child.OffsetMin(), Vec2(10, 20));
    EXPECT_EQ(child.OffsetMax(), Vec2(-30, -40));
    EXPECT_EQ(child.Size(), Vec2(360, 140));
    auto corners = child.GetWorldCorners();
    // The canvas puts the panel's centre at the screen centre (540, 960).
    EXPECT_EQ(Vec2(corners[0]), Vec2(540 - 200 + 10, 960 - 100 + 20));
    EXPECT_EQ(Vec2(corners[2]), Vec2(540 + 200 - 30, 960 + 100 - 40));
}

TEST_F(UiFixture, LocalScaleAndRotationOfTheTransformApplyToTheCorners) {
    RectTransform& box = Element("Box", Root(), {100, 0}, {100, 50});
    box.GetTransform().SetLocalScale({2, 2, 1});
    box.GetTransform().SetLocalEulerAngles({0, 0, 90});
    auto corners = box.GetWorldCorners();
    // Rotated a quarter turn, the bottom-left corner (-50, -25) scaled by 2 lands at (+50, -100).
    EXPECT_NEAR(corners[0].x, 640 + 50, 1e-3f);
    // The box's centre is at (640, 960), the screen centre plus its anchored 100. The tolerance
    // absorbs the rounding of the rotation.
    EXPECT_NEAR(corners[0].y, 960 - 100, 1e-3f);
}

struct ScaleCase {
    Vec2 screen;
    // 0 follows the width ratio and 1 the height ratio; in between they blend geometrically. For
    // 540 x 1920 the ratios are 0.5 and 1, so a match of 0.5 gives the square root of 0.5, about
    // 0.707, and not 0.75.
    float match;
    float expected;
    // Expand takes the smaller ratio: 1536 x 2048 gives 1.42 for the width and 1.07 for the
    // height, hence 2048 / 1920.
    CanvasScaleMode mode = CanvasScaleMode::ScaleWithScreenSize;
};

class ScaleFactors : public testing::TestWithParam<ScaleCase> {};

// Expand: a phone taller than the reference matches its width, a wide window or a tablet its height,
// so the 1080 x 1920 layout always fits; the match setting plays no part.
INSTANTIATE_TEST_SUITE_P(
    Screens, ScaleFactors,
    testing::Values(ScaleCase{{1080, 1920}, 0.f, 1.f}, ScaleCase{{2160, 3840}, 0.5f, 2.f},
                    ScaleCase{{540, 1920}, 0.f, 0.5f}, ScaleCase{{540, 1920}, 1.f, 1.f},
                    ScaleCase{{540, 1920}, 0.5f, 0.70710678f},
                    ScaleCase{{1080, 2340}, 0.f, 1.f, CanvasScaleMode::Expand},
                    ScaleCase{{1920, 1080}, 0.f, 0.5625f, CanvasScaleMode::Expand},
                    ScaleCase{{1536, 2048}, 0.f, 2048.f / 1920.f, CanvasScaleMode::Expand},
                    ScaleCase{{540, 960}, 1.f, 0.5f, CanvasScaleMode::Expand}));

TEST_P(ScaleFactors, FollowTheReferenceResolution) {
    // The reference resolution stays at the scaler's default, so the table holds only while that
    // is 1080 x 1920.
    CanvasScaler scaler;
    scaler.mode = GetParam().mode;
    scaler.matchWidthOrHeight = GetParam().match;
    EXPECT_NEAR(ScaleFactorFor(scaler, GetParam().screen), GetParam().expected, 1e-5f);
}

TEST_F(UiFixture, OverlayCanvasCoversTheScreenInPixelsWhateverItsResolution) {
    engine.GetScreen().width = 2160;
    engine.GetScreen().height = 3840;
    // The screen size is written directly and no frame runs, so the layout is refreshed by hand
    // before it is read.
    canvas->UpdateLayout();
    auto* rootRect = canvas->GetComponent<RectTransform>();
    ASSERT_NE(rootRect, nullptr);
    EXPECT_EQ(rootRect->Size(), Vec2(1080, 1920)); // canvas units: the reference resolution
    auto corners = rootRect->GetWorldCorners();
    EXPECT_EQ(Vec2(corners[0]), Vec2(0, 0));
    EXPECT_EQ(Vec2(corners[2]), Vec2(2160, 3840));

    RectTransform& badge = Element("Badge", Root(), {0, 0}, {100, 100});
    badge.SetAnchors({1, 1}, {1, 1});
    badge.SetPivot({1, 1});
    badge.SetAnchoredPosition({0, 0});
    EXPECT_EQ(Vec2(badge.GetWorldCorners()[2]), Vec2(2160, 3840));
    // The scale is 2160 / 1080 = 2, so 100 canvas units cover 200 pixels and the bottom left lies
    // 200 pixels in from the top-right corner on both axes.
    EXPECT_EQ(Vec2(badge.GetWorldCorners()[0]), Vec2(1960, 3640));
}

TEST_F(UiFixture, CameraCanvasFillsTheCameraViewAtThePlaneDistance) {
    SceneObject& cameraObject = engine.CreateObject("UI Camera");
    auto& camera = cameraObject.AddComponent<Camera>();
    cameraObject.GetTransform().SetPosition({0, 0, -50});
    canvas->SetRenderMode(RenderMode::ScreenSpaceCamera);
    canvas->SetWorldCamera(&camera);
    canvas->SetPlaneDistance(100.f);

    // The camera stands at z = -50 and looks along +z, so a plane 100 in front of it lies at z =
    // 50.
    EXPECT_NEAR(canvas->GetTransform().Position().z, 50.f, 1e-4f);
    auto corners = canvas->GetComponent<RectTransform>()->GetWorldCorners();
    Vec3 bottomLeft = camera.WorldToScreenPoint(corners[0]);
    Vec3 topRight = camera.WorldToScreenPoint(corners[2]);
    // Projected back through the same camera, the canvas corners must hit the corners of the
    // screen; z comes back as the distance in front of the camera.
    EXPECT_NEAR(bottomLeft.x, 0.f, 1e-2f);
    EXPECT_NEAR(bottomLeft.y, 0.f, 1e-2f);
    EXPECT_NEAR(bottomLeft.z, 100.f, 1e-3f);
    EXPECT_NEAR(topRight.x, 1080.f, 1e-2f);
    EXPECT_NEAR(topRight.y, 1920.f, 1e-2f);

    // Without its camera it falls back to an overlay.
    canvas->SetWorldCamera(nullptr);
    // The render mode is still ScreenSpaceCamera and only the camera is gone; the canvas centre
    // returns to the middle of the 1080 x 1920 screen.
    EXPECT_EQ(canvas->GetTransform().Position(), Vec3(540, 960, 0));
}
