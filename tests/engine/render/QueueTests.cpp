/*
 * Fills draw queues, first by hand and then from small scenes, and checks the calls they come down
 * to, their order and what is culled. Items enter through Add, or through CollectScene, which
 * reads the engine's renderers and returns how many it culled. Build then sorts and groups them,
 * so it runs after the last item and before Batches, Instances, Order or Stats are read; ItemCount
 * needs no Build. MeshCache turns a shape into the mesh number that items and batches carry. The
 * last test collects a canvas instead, whose vertices go straight into a UiMesh.
 */
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Frustum.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/UiCollector.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <gtest/gtest.h>

namespace Engine {
namespace {

// The defaults give an opaque, lit, untextured material, so a test spells out just the part of the
// draw state it varies.
Material MaterialWith(Color color, bool transparent = false, bool lit = true, std::string texture = "") {
    Material m;
    m.color = color;
    m.transparent = transparent;
    m.lit = lit;
    m.texture = std::move(texture);
    return m;
}

TEST(RenderQueue, IdenticalObjectsShareOneInstancedCall) {
    MeshCache meshes;
    int box = meshes.ForShape({ShapeKind::Box, {1, 1, 1}});
    Material red = MaterialWith({1, 0, 0, 1});
    for (int count : {1, 10, 500}) {
        RenderQueue q;
        for (int i = 0; i < count; ++i) {
            // The instances differ in their transform alone, which travels with the instance and
            // so must not split the call.
            q.Add({box, &red, glm::translate(Mat4(1.f), Vec3(static_cast<float>(i), 0, 0)), Vec4(1.f), 0.f});
        }
        q.Build();
        RenderStats s = q.Stats(meshes);
        EXPECT_EQ(s.drawCalls, 1) << count;
        EXPECT_EQ(s.instances, count);
        // A box has six faces of two triangles, so 500 instances make 6000 triangles in one call.
        EXPECT_EQ(s.triangles, 12LL * count);
    }
}

TEST(RenderQueue, BatchesByDrawStateNotByColour) {
    MeshCache meshes;
    int box = meshes.ForShape({ShapeKind::Box, {1, 1, 1}});
    int ball = meshes.ForShape({ShapeKind::Sphere, {1, 1, 1}});
    Material red = MaterialWith({1, 0, 0, 1}), blue = MaterialWith({0, 0, 1, 1});
    Material unlit = MaterialWith({1, 1, 1, 1}, false, false), textured = MaterialWith({1, 1, 1, 1}, false, true, "t.png");
    // Calls is the number of batches after sorting, not of changes in the order added: box, ball,
    // box gives 2, where drawing in the order added would take 3. In "textured" the red and blue
    // boxes join around the textured one. An item with no material shares a call with a plain lit,
    // opaque one.
    struct Case {
        const char* name;
        std::vector<std::pair<int, const Material*>> items;
        int calls;
    } cases[] = {
        {"two colours", {{box, &red}, {box, &blue}, {box, &red}}, 1},
        {"two meshes", {{box, &red}, {ball, &red}, {box, &red}}, 2},
        {"lit and unlit", {{box, &red}, {box, &unlit}}, 2},
        {"textured", {{box, &red}, {box, &textured}, {box, &blue}}, 2},
        {"no material", {{box, nullptr}, {box, &red}}, 1},
    };
    for (const Case& c : cases) {
        RenderQueue q;
        for (auto [mesh, mat] : c.items) {
            q.Add({mesh, mat, Mat4(1.f), Vec4(1.f), 0.f});
        }
        q.Build();
        EXPECT_EQ(q.Stats(meshes).drawCalls, c.calls) << c.name;
    }
}

TEST(RenderQueue, TransparentItemsComeLastFarthestFirst) {
    MeshCache meshes;
    int box = meshes.ForShape({ShapeKind::Box, {1, 1, 1}});
    int ball = meshes.ForShape({ShapeKind::Sphere, {1, 1, 1}});
    Material glass = MaterialWith({1, 1, 1, 0.5f}, true), solid = MaterialWith({1, 1, 1, 1});
    RenderQueue q;
    // The first component of the item's colour is a tag: both materials have 1 there, so the tag
    // can be read back from the instances to tell the items apart.
    q.Add({box, &glass, Mat4(1.f), Vec4(1.f), 1.f});
    q.Add({ball, &glass, Mat4(1.f), Vec4(2.f), 5.f});
    q.Add({box, &solid, Mat4(1.f), Vec4(9.f), 100.f});
    q.Add({box, &glass, Mat4(1.f), Vec4(3.f), 3.f});
    q.Build();
    // The opaque box comes first although its depth of 100 is the largest. Then come the ball at 5
    // and the boxes at 3 and 1, which makes batches of one, one and two. Transparent items may
    // share a call only when the depth order already puts them side by side.
    ASSERT_EQ(q.Batches().size(), 3u) << "the two nearest boxes follow each other and share a call";
    EXPECT_FALSE(q.Batches()[0].transparent);
    EXPECT_TRUE(q.Batches()[1].transparent);
    std::vector<float> order;
    for (const InstanceData& i : q.Instances()) {
        order.push_back(i.color.x);
    }
    EXPECT_EQ(order, (std::vector<float>{9.f, 2.f, 3.f, 1.f}));
}

// The sort keys must give exactly the order of the comparisons: opaque by mesh, texture, light
// and sides; transparent farthest first; ties (both zeros among them) in the order added.
TEST(RenderQueue, KeyedOrderIsTheComparedOrder) {
    // Some of these differ in one part of the draw state only: textured and unlit share texture
    // "b" and differ in light, glass and sheet differ in their sides. A key that left out one of
    // those parts would show up as a wrong order.
    Material plain, textured, other, unlit, glass, sheet;
    textured.texture = "b";
    other.texture = "a";
    unlit.texture = "b";
    unlit.lit = false;
    glass.transparent = true;
    sheet.transparent = true;
    sheet.doubleSided = true;
    const Material* materials[] = {nullptr, &plain, &textured, &other, &unlit, &glass, &sheet};
    // 0 and -0 compare equal but have different bits, so a key made from the bits must still treat
    // them as a tie. Negative depths have to sort on the right side of zero, and the doubled 1
    // makes ties more frequent.
    const float depths[] = {0.f, -0.f, 1.f, 1.f, -2.5f, 7.f, 1e6f, -1e-6f};
    RenderQueue queue;
    std::vector<DrawItem> added;
    uint32_t seed = 12345;
    // A fixed seed gives the same 300 items on every run, so a failure can be repeated. The low
    // bits of such a generator repeat after short periods, hence the shift before the remainder.
    auto next = [&seed](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    for (int i = 0; i < 300; ++i) {
        DrawItem item;
        // Mesh numbers are made up here: no MeshCache is needed, since the test never asks for
        // Stats.
        item.mesh = static_cast<int>(next(4));
        item.material = materials[next(7)];
        item.depth = depths[next(8)];
        queue.Add(item);
        added.push_back(item);
    }
    queue.Build();
    // This has to be a copy, because SortByComparison below reorders the queue itself. The entries
    // are indices in the order of Add, so they index the added list as well.
    const std::vector<int> keyed = queue.Order();
    // A batch runs exactly as far as neighbours in that order share the draw state.
    int calls = 1;
    for (size_t k = 1; k < keyed.size(); ++k) {
        calls += SameDrawState(added[static_cast<size_t>(keyed[k - 1])], added[static_cast<size_t>(keyed[k])]) ? 0 : 1;
    }
    EXPECT_EQ(static_cast<int>(queue.Batches().size()), calls);
    queue.SortByComparison();
    EXPECT_EQ(keyed, queue.Order());
}

TEST(Frustum, KeepsWhatTheCameraSees) {
    CameraView view;
    // A square rectangle gives an aspect ratio of 1, so the view is as wide as it is high.
    view.pixelRect = {0, 0, 100, 100};
    Frustum f = Frustum::FromViewProjection(ViewProjectionMatrix(view));
    // The view looks along +z: a sphere at z 10 is seen, one at z -10 is behind and one at z 2000
    // is too far. At distance 10, x 50 is well outside while x 6.2 with radius 1 still counts as
    // seen.
    struct Case {
        Vec3 centre;
        float radius;
        bool visible;
    } cases[] = {
        {{0, 0, 10}, 0.5f, true},   {{0, 0, -10}, 0.5f, false}, {{50, 0, 10}, 1.f, false},
        {{6.2f, 0, 10}, 1.f, true}, {{0, 0, 2000}, 1.f, false}, {{0, 0, 0.1f}, 0.5f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f.IntersectsSphere(c.centre, c.radius), c.visible)
            << c.centre.x << "," << c.centre.y << "," << c.centre.z;
    }
}

// Gives each test its own engine with helpers to place boxes and a camera. Tests hold on to the
// returned references while they create more objects, so components must keep their addresses.
class SceneRenderTest : public testing::Test {
protected:
    MeshRenderer& AddBox(Vec3 at, int layer = 0, bool shadow = false) {
        auto& o = engine.CreateObject("Box");
        o.GetTransform().SetPosition(at);
        auto& r = o.AddComponent<MeshRenderer>();
        r.layer = layer;
        r.castShadow = shadow;
        return r;
    }
    Camera& AddCamera() {
        auto& o = engine.CreateObject("Camera");
        // Ten units behind the origin, looking along +z with its default rotation, so boxes placed
        // near the origin are in view.
        o.GetTransform().SetPosition({0, 0, -10});
        return o.AddComponent<Camera>();
    }
    Engine engine;
};

TEST_F(SceneRenderTest, CullsWhatIsOutOfViewAndDrawsTheRestInOneCall) {
    Camera& camera = AddCamera();
    // 20 by 15 boxes, with x from -30 to 27 and z from 0 to 42. The nearest row is ten units from
    // the camera, where the outer boxes fall outside the view.
    for (int x = 0; x < 20; ++x) {
        for (int z = 0; z < 15; ++z) {
            AddBox({static_cast<float>(x - 10) * 3.f, 0.f, static_cast<float>(z) * 3.f});
        }
    }
    CollectSettings settings;
    settings.view = camera.View();
    MeshCache meshes;
    RenderQueue queue;
    UiMesh text;
    int culled = CollectScene(engine, settings, meshes, queue, nullptr, text);
    EXPECT_GT(culled, 0);
    // Every box is either culled or queued, so none is lost or counted twice.
    EXPECT_EQ(culled + queue.ItemCount(), 300);
    queue.Build();
    EXPECT_EQ(queue.Stats(meshes).drawCalls, 1);
}

TEST_F(SceneRenderTest, HonoursLayersInactiveObjectsAndShadows) {
    Camera& camera = AddCamera();
    AddBox({0, 0, 0}, 0, true);
    AddBox({1, 0, 0}, 5);
    AddBox({-1, 0, 0}).GetSceneObject().SetActive(false);
    AddBox({-2, 0, 0}).SetEnabled(false);
    // One bit for each layer: 1 lets through layer 0 alone, and the box on layer 5 would need bit
    // 5, which is 32.
    camera.cullingMask = 1u;
    RenderSystem renderer;
    engine.AddModule(renderer);
    engine.Tick(1.f / 60.f);
    const FramePlan& plan = renderer.Plan(engine);
    ASSERT_EQ(plan.passes.size(), 1u);
    EXPECT_EQ(plan.passes[0].queue.ItemCount(), 2) << "the layer-0 box and its shadow";
    EXPECT_EQ(renderer.LastStats().drawCalls, 2) << "one opaque batch and one shadow batch";
    camera.cullingMask = 0xffffffffu;
    // The mask is read when Plan runs, so no Tick is needed in between. The layer-5 box joins the
    // first box and its shadow, while the inactive and the disabled box stay out under any mask.
    EXPECT_EQ(renderer.Plan(engine).passes[0].queue.ItemCount(), 3);
    // The renderer is a local and is destroyed before the fixture's engine, so the engine must let
    // go of it first.
    engine.RemoveModule(renderer);
}

// The collector reads the engine's lists of enabled renderers and shadows: whatever leaves them
// (disabled, deactivated, destroyed) stops being drawn, and whatever comes back is drawn again.
TEST_F(SceneRenderTest, DrawsWhatComesAndGoesFromTheRendererLists) {
    Camera& camera = AddCamera();
    MeshRenderer& a = AddBox({0, 0, 0});
    MeshRenderer& b = AddBox({1, 0, 0});
    MeshRenderer& c = AddBox({2, 0, 0});
    auto& shadow = engine.CreateObject("Shadow").AddComponent<BlobShadow>();
    SceneObject& parked = engine.CreateObject("Parked");
    parked.SetActive(false);
    engine.CreateObject("Late", &parked.GetTransform()).AddComponent<MeshRenderer>();
    const SceneObject* subject = nullptr;
    // The steps build on each other, so drawn is a running total. It starts at three boxes and the
    // shadow; "Late" does not count until its inactive parent is activated.
    struct Step {
        const char* name;
        std::function<void()> change;
        int drawn;
    } steps[] = {
        {"at the start", [] {}, 4},
        {"a renderer disabled", [&] { a.SetEnabled(false); }, 3},
        {"and enabled again", [&] { a.SetEnabled(true); }, 4},
        {"an object deactivated", [&] { b.GetSceneObject().SetActive(false); }, 3},
        {"and activated again", [&] { b.GetSceneObject().SetActive(true); }, 4},
        {"a renderer destroyed", [&] { engine.DestroyImmediate(c); }, 3},
        {"a parked subtree activated", [&] { parked.SetActive(true); }, 4},
        {"a shadow disabled", [&] { shadow.SetEnabled(false); }, 3},
        {"one subtree drawn alone", [&] { subject = &parked; }, 1},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        // The change comes before the settings are filled in, because the last step works by
        // setting subject.
        step.change();
        CollectSettings settings;
        settings.view = camera.View();
        settings.subject = subject;
        MeshCache meshes;
        RenderQueue queue;
        UiMesh text;
        const int culled = CollectScene(engine, settings, meshes, queue, nullptr, text);
        // Everything stands in view, so a lower count can come only from the lists and not from
        // culling.
        EXPECT_EQ(culled, 0);
        EXPECT_EQ(queue.ItemCount(), step.drawn);
    }
}

// A renderer keeps the mesh it was drawn with; a new shape, or a new cache, finds it again.
TEST_F(SceneRenderTest, ARendererDrawsItsShapeAfterTheShapeOrTheCacheChanged) {
    Camera& camera = AddCamera();
    MeshRenderer& box = AddBox({0, 0, 0});
    CollectSettings settings;
    settings.view = camera.View();
    auto drawnMesh = [&](MeshCache& meshes) {
        RenderQueue queue;
        UiMesh text;
        CollectScene(engine, settings, meshes, queue, nullptr, text);
        queue.Build();
        // The -2 keeps an empty queue from being read at its first batch.
        return queue.Batches().empty() ? -2 : queue.Batches()[0].mesh;
    };
    MeshCache meshes;
    // With the quad in first, the shapes get other numbers here than in the fresh cache below, so
    // a number remembered from one cache would be wrong in the other.
    meshes.ForShape({ShapeKind::Quad, Vec3(1.f), 0.f, 1}); // the cache holds another shape first
    EXPECT_EQ(drawnMesh(meshes), meshes.ForShape(box.shape));
    box.shape.kind = ShapeKind::Sphere;
    EXPECT_EQ(drawnMesh(meshes), meshes.ForShape(box.shape));
    MeshCache fresh;
    EXPECT_EQ(drawnMesh(fresh), fresh.ForShape(box.shape));
    // The draw put the sphere in, and ForShape then found it instead of adding a second one.
    EXPECT_EQ(fresh.Count(), 1);
}

// A renderer keeps its placement from frame to frame while it stands still: whatever moves it (its
// own object, a parent, its offset, a new shape) is drawn where it now is in that same frame, into
// view and out of it again.
TEST_F(SceneRenderTest, WhatMovesIsDrawnWhereItIsInTheSameFrame) {
    Camera& camera = AddCamera();
    SceneObject& holder = engine.CreateObject("Holder");
    MeshRenderer& box = AddBox({40, 0, 0}); // out of view to the right
    box.GetSceneObject().GetTransform().SetParent(&holder.GetTransform());
    // Keeps the queue from ever being empty: the count is 2 with the moving box in view and 1
    // without it.
    AddBox({0, 0, 5}); // stands still in view throughout
    CollectSettings settings;
    settings.view = camera.View();
    // One cache serves all steps, so the renderer can go on using what it kept from the step
    // before.
    MeshCache meshes;
    struct Step {
        const char* name;
        std::function<void()> change;
        bool drawn;
        // The sum of the parent's position, the box's own and its offset: (0, 2, 0) + (1, 0, 0) +
        // (0, 0, 1) gives (1, 2, 1).
        Vec3 at; // where the moving box is drawn
    } steps[] = {
        {"out of view", [] {}, false, {}},
        {"still out of view", [] {}, false, {}},
        {"moved into view", [&] { box.GetTransform().SetPosition({1, 0, 0}); }, true, {1, 0, 0}},
        {"standing in view", [] {}, true, {1, 0, 0}},
        {"its parent moved", [&] { holder.GetTransform().SetPosition({0, 2, 0}); }, true, {1, 2, 0}},
        {"its offset moved", [&] { box.offset = {0, 0, 1}; }, true, {1, 2, 1}},
        {"a larger shape", [&] { box.shape.size = Vec3(3.f); }, true, {1, 2, 1}},
        {"the parent carried it out", [&] { holder.GetTransform().SetPosition({-60, 2, 0}); }, false, {}},
        {"and back", [&] { holder.GetTransform().SetPosition({0, 0, 0}); }, true, {1, 0, 1}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change();
        RenderQueue queue;
        UiMesh text;
        const int culled = CollectScene(engine, settings, meshes, queue, nullptr, text);
        queue.Build();
        ASSERT_EQ(queue.ItemCount(), step.drawn ? 2 : 1);
        EXPECT_EQ(culled, step.drawn ? 0 : 1);
        if (step.drawn) {
            const int boxMesh = meshes.ForShape(box.shape);
            bool found = false;
            for (const DrawBatch& b : queue.Batches()) {
                for (int i = b.firstInstance; i < b.firstInstance + b.instanceCount; ++i) {
                    const Mat4& model = queue.Instances()[static_cast<size_t>(i)].model;
                    // Column 3 of the matrix is the translation. Until the box grows, both boxes
                    // use the same mesh, and only the position tells them apart.
                    if (b.mesh == boxMesh && glm::length(Vec3(model[3]) - step.at) < 1e-5f) {
                        found = true;
                        // The size belongs to the mesh and not to the matrix, so the axis keeps
                        // length 1 even for the box of size 3.
                        EXPECT_NEAR(glm::length(Vec3(model[0])), 1.f, 1e-5f);
                    }
                }
            }
            EXPECT_TRUE(found);
        }
    }
}

TEST_F(SceneRenderTest, CanvasGroupsFadeTheirSubtree) {
    auto& canvasObject = engine.CreateObject("Canvas");
    canvasObject.AddComponent<RectTransform>();
    auto& canvas = canvasObject.AddComponent<Canvas>();
    auto& group = canvasObject.AddComponent<CanvasGroup>();
    auto& panel = engine.CreateObject("Panel", &canvasObject.GetTransform());
    panel.AddComponent<RectTransform>().SetSizeDelta({200, 100});
    auto& image = panel.AddComponent<Image>();
    image.color = {1, 0, 0, 0.8f};
    image.cornerRadius = 20.f;
    engine.Tick(1.f / 60.f);

    UiCollectSettings settings;
    settings.viewProjection = OverlayViewProjection(1080, 1920);
    struct Case {
        float alpha;
        size_t vertices;
    } cases[] = {{1.f, 6}, {0.5f, 6}, {0.f, 0}};
    // The alpha changes after the only Tick, so CollectCanvas must read it from the group each
    // time. It multiplies the image's own: 0.5 turns 0.8 into 0.4, and 0 emits no vertices at all.
    // The rounded corners travel as a radius in the vertices, so the panel stays at two triangles.
    for (const Case& c : cases) {
        group.alpha = c.alpha;
        UiMesh mesh;
        CollectCanvas(canvas, settings, mesh);
        ASSERT_EQ(mesh.vertices.size(), c.vertices) << c.alpha;
        if (c.vertices) {
            EXPECT_NEAR(mesh.vertices[0].color.w, 0.8f * c.alpha, 1e-5f);
            EXPECT_FLOAT_EQ(mesh.vertices[0].radius, 20.f);
            EXPECT_EQ(mesh.DrawCalls(), 1);
        }
    }
}

} // namespace
} // namespace Engine
