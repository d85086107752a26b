/*
 * Checks the mapping between world space and screen pixels, first on bare views made of a lens, a
 * pose and a pixel rectangle, then through a camera component in an engine. Properties that hold
 * for both projections run once per lens, while facts peculiar to perspective have tests of their
 * own. The conversion functions, their inverse, the matrices and the rays are checked against one
 * another, so a change of convention in one of them shows up as a disagreement. In screen points x
 * grows to the right, y grows upwards and z is the distance along the camera's forward axis.
 */
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

CameraLens Perspective(float fov = 60.f) {
    CameraLens lens;
    lens.fieldOfView = fov;
    return lens;
}

CameraLens Orthographic(float size = 5.f) {
    CameraLens lens;
    lens.projection = CameraProjection::Orthographic;
    lens.orthographicSize = size;
    return lens;
}

// Compares component by component, so a failure shows which axis is off.
void ExpectNear(const Vec3& a, const Vec3& b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// The name becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores.
struct LensCase {
    const char* name;
    CameraLens lens;
};

class EachLens : public testing::TestWithParam<LensCase> {};

INSTANTIATE_TEST_SUITE_P(Lenses, EachLens,
                         testing::Values(LensCase{"Perspective", Perspective()},
                                         LensCase{"WidePerspective", Perspective(100.f)},
                                         LensCase{"Orthographic", Orthographic()}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

// With an unrotated camera at the origin, a point on the axis lands in the middle of 1080 x 1920,
// at (540, 960), and keeps its depth of 10 in z.
TEST_P(EachLens, LookingAlongForwardShowsRightOnTheRightAndUpAtTheTop) {
    CameraView view{GetParam().lens, Vec3(0.f), IdentityQuat, {0, 0, 1080, 1920}};
    Vec3 centre = WorldToScreenPoint(view, {0, 0, 10});
    EXPECT_NEAR(centre.x, 540.f, 1e-3f);
    EXPECT_NEAR(centre.y, 960.f, 1e-3f);
    EXPECT_NEAR(centre.z, 10.f, 1e-4f);
    EXPECT_GT(WorldToScreenPoint(view, {1, 0, 10}).x, 540.f);
    EXPECT_GT(WorldToScreenPoint(view, {0, 1, 10}).y, 960.f);
}

// The round trip works because the screen point carries the depth in z. The rectangle starts at
// (100, 50) rather than at zero, so an offset applied in only one direction would break it.
TEST_P(EachLens, ScreenToWorldInvertsWorldToScreenForAnyPose) {
    CameraView view{GetParam().lens, {3, 7, -12}, EulerToQuat({25, -40, 10}), {100, 50, 800, 1200}};
    for (Vec3 world : {Vec3(0, 0, 0), Vec3(5, -2, 9), Vec3(-20, 3, 40)}) {
        Vec3 screen = WorldToScreenPoint(view, world);
        ExpectNear(ScreenToWorldPoint(view, screen), world);
    }
}

TEST_P(EachLens, ProjectionMatrixLandsWhereTheConversionsDo) {
    // The renderer draws with the matrices, the game converts with the functions: they must agree.
    CameraView view{GetParam().lens, {1, 4, -6}, EulerToQuat({15, 30, 0}), {0, 0, 1080, 1920}};
    Vec3 world{2, 1, 8};
    Vec4 clip = ViewProjectionMatrix(view) * Vec4(world, 1.f);
    // The divide by w gives normalized coordinates. For an orthographic lens w is 1 and the divide
    // changes nothing.
    Vec3 ndc = Vec3(clip) / clip.w;
    Vec3 screen = WorldToScreenPoint(view, world);
    // Maps -1..1 onto the pixels: 0 becomes (0 + 1) * 0.5 * 1080 = 540. The rectangle starts at
    // zero, so no offset is added.
    EXPECT_NEAR((ndc.x + 1.f) * 0.5f * 1080.f, screen.x, 1e-2f);
    EXPECT_NEAR((ndc.y + 1.f) * 0.5f * 1920.f, screen.y, 1e-2f);
    // A visible point must fall strictly between the near and far planes, which lie at -1 and 1
    // here.
    EXPECT_GT(ndc.z, -1.f);
    EXPECT_LT(ndc.z, 1.f);
}

TEST(CameraView, DepthIsMeasuredAlongForwardAndIsNegativeBehind) {
    CameraView view{Perspective(), {0, 0, 0}, EulerToQuat({0, 90, 0}), {0, 0, 1080, 1920}};
    // Yawed 90 degrees the camera looks along +x.
    EXPECT_NEAR(WorldToScreenPoint(view, {10, 0, 0}).z, 10.f, 1e-4f);
    // The sign is kept, so callers can tell a point behind the camera by its negative z.
    EXPECT_NEAR(WorldToScreenPoint(view, {-4, 0, 0}).z, -4.f, 1e-4f);
}

TEST(CameraView, PerspectiveEdgeOfTheViewIsAtTheFieldOfView) {
    CameraView view{Perspective(90.f), Vec3(0.f), IdentityQuat, {0, 0, 1000, 1000}};
    // With a 90 degree vertical field of view the top edge at depth d is d above the axis.
    EXPECT_NEAR(WorldToScreenPoint(view, {0, 10, 10}).y, 1000.f, 1e-2f);
    // The view is square, so the horizontal edge is also at 45 degrees: 10 to the left at depth 10
    // is pixel 0.
    EXPECT_NEAR(WorldToScreenPoint(view, {-10, 0, 10}).x, 0.f, 1e-2f);
}

// Goes from pixel to ray to a point on it and back to the same pixel. The pixel is off centre and
// the camera pitched, so a ray that ignored either would miss.
TEST(CameraView, ScreenPointToRayPassesThroughThePointAtEveryDepth) {
    CameraView view{Perspective(), {0, 2, -5}, EulerToQuat({10, 0, 0}), {0, 0, 1080, 1920}};
    Ray ray = ScreenPointToRay(view, {300, 1500});
    Vec3 onRay = ray.GetPoint(20.f);
    Vec3 screen = WorldToScreenPoint(view, onRay);
    EXPECT_NEAR(screen.x, 300.f, 1e-2f);
    EXPECT_NEAR(screen.y, 1500.f, 1e-2f);
}

TEST(CameraComponent, UsesItsTransformAndTheEngineScreenAndIsFoundByTag) {
    Engine::Engine engine;
    engine.GetScreen().width = 1000;
    engine.GetScreen().height = 2000;
    SceneObject& object = engine.CreateObject("Main Camera");
    object.SetTag("MAINCamera");
    Camera& camera = object.AddComponent<Camera>();
    // In fractions of the screen: the right half of 1000 x 2000 starts at x 500 and is 500 wide,
    // which gives an aspect of 500 / 2000 = 0.25.
    camera.viewport = {0.5f, 0.f, 0.5f, 1.f};
    object.GetTransform().SetPosition({0, 0, -10});

    EXPECT_EQ(camera.PixelRect(), (Rect{500, 0, 500, 2000}));
    EXPECT_FLOAT_EQ(camera.Aspect(), 0.25f);
    Vec3 screen = camera.WorldToScreenPoint({0, 0, 0});
    // The origin lies straight ahead, so it shows in the middle of the right half: 500 + 250 =
    // 750. Its depth is the 10 units the camera was moved back.
    EXPECT_NEAR(screen.x, 750.f, 1e-3f);
    EXPECT_NEAR(screen.z, 10.f, 1e-4f);
    ExpectNear(camera.ScreenToWorldPoint(screen), Vec3(0.f));

    EXPECT_EQ(Camera::FindWithTag(engine, "MAINCamera"), &camera);
    EXPECT_EQ(Camera::FindWithTag(engine, "UICamera"), nullptr);
    // Deactivating the object is enough to hide its camera from the search, though the tag and the
    // component are still there.
    object.SetActive(false);
    EXPECT_EQ(Camera::FindWithTag(engine, "MAINCamera"), nullptr);
}
