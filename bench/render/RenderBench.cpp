// The renderer's CPU cost per frame for a level-sized scene (~300 objects: track tiles, bins,
// bags, figures of primitives with shadows, labels): the scene walk, culling, sorting and
// batching alone, and with the GL ES submission on the EGL offscreen device when there is one.
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/GlDevice.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenContext.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextMesh.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Engine;

// Fixed scene that both benchmarks build afresh and render repeatedly without moving anything. The
// constructor lays a strip along z and creates 120 tiles, 40 bins, 60 bags and 12 figures of 6
// parts, 292 mesh renderers in total, plus 8 text labels.
struct LevelScene {
    ::Engine::Engine engine;
    // Renderers keep the address of one of these, so they must stay in place for as long as the
    // scene is rendered.
    Material track, bin, bag, skin, shirt;

    LevelScene() {
        track.color = {0.93f, 0.9f, 0.85f, 1.f};
        bin.color = {0.5f, 0.55f, 0.55f, 1.f};
        bag.color = {0.97f, 0.8f, 0.27f, 1.f};
        skin.color = {0.95f, 0.78f, 0.65f, 1.f};
        shirt.color = {0.9f, 0.27f, 0.48f, 1.f};
        auto& camera = engine.CreateObject("Camera");
        camera.GetTransform().SetPositionAndRotation({0, 6, -8}, EulerToQuat({25, 0, 0}));
        camera.AddComponent<Camera>();
        // The same 540 by 960 size that BM_PlanAndSubmit gives its offscreen context; change the
        // two together.
        engine.GetScreen() = {540, 960, 1.f, {0, 0, 540, 960}, 4};
        for (int i = 0; i < 120; ++i) {
            // Tiles are 2 long and 2 apart, so they meet edge to edge, with centres from z 0 to
            // 238.
            Add({0, -0.1f, i * 2.f}, {ShapeKind::Box, {4, 0.2f, 2}}, track);
        }
        for (int i = 0; i < 40; ++i) {
            // Bins alternate between x 2.5 and -2.5, with their centres just outside the 4 wide
            // track.
            Add({(i % 2 ? 2.5f : -2.5f), 0.5f, i * 6.f}, {ShapeKind::Cylinder, {0.8f, 1, 0.8f}, 0, 12}, bin, true);
        }
        for (int i = 0; i < 60; ++i) {
            // i % 3 - 1 cycles through -1, 0 and 1, which puts the bags in three lanes at x -1.2,
            // 0 and 1.2.
            Add({(i % 3 - 1) * 1.2f, 0.3f, i * 4.f + 1}, {ShapeKind::RoundedBox, {0.5f, 0.6f, 0.3f}, 0.06f, 8}, bag, true);
        }
        for (int f = 0; f < 12; ++f) {
            auto& root = engine.CreateObject("Figure");
            root.GetTransform().SetPosition({(f % 3 - 1) * 1.5f, 0, f * 20.f});
            root.AddComponent<BlobShadow>();
            Part(root, {0, 1.2f, 0}, {ShapeKind::RoundedBox, {0.42f, 0.6f, 0.26f}, 0.08f, 8}, shirt);
            Part(root, {0, 1.7f, 0}, {ShapeKind::Sphere, {0.3f, 0.32f, 0.3f}, 0, 16}, skin);
            // An outer and an inner pair of capsules per figure, all of one shape and material, so
            // the 12 figures give 48 like renderers.
            for (float x : {-0.28f, 0.28f, -0.11f, 0.11f}) {
                Part(root, {x, 0.9f, 0}, {ShapeKind::Capsule, {0.16f, 0.7f, 0.16f}, 0, 12}, skin);
            }
        }
        for (int i = 0; i < 8; ++i) {
            auto& label = engine.CreateObject("Label");
            label.GetTransform().SetPosition({0, 2, 200.f + i * 3.f});
            // Each label gets its own string, "x2" to "x9", so no two texts are alike.
            label.AddComponent<TextMesh>().text = "x" + std::to_string(i + 2);
        }
    }
    void Add(Vec3 at, ShapeParams shape, const Material& m, bool shadow = false) {
        auto& o = engine.CreateObject("Object");
        o.GetTransform().SetPosition(at);
        auto& r = o.AddComponent<MeshRenderer>();
        r.shape = shape;
        r.material = &m;
        r.castShadow = shadow;
    }
    // The part is created under the root's transform, so its position is an offset from the
    // figure. No castShadow is set here, as the root carries one BlobShadow for the whole figure.
    void Part(SceneObject& root, Vec3 at, ShapeParams shape, const Material& m) {
        auto& o = engine.CreateObject("Part", &root.GetTransform());
        o.GetTransform().SetLocalPosition(at);
        auto& r = o.AddComponent<MeshRenderer>();
        r.shape = shape;
        r.material = &m;
    }
    int ObjectCount() { return static_cast<int>(engine.FindAllOfType<MeshRenderer>().size()); }
};

// The figures are those of the last rendered frame, not sums; with an unchanging scene, that frame
// stands for the others.
void Report(benchmark::State& state, const RenderStats& s, int objects) {
    state.counters["objects"] = objects;
    state.counters["drawCalls"] = s.drawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["culled"] = s.culled;
}

void BM_PlanFrame(benchmark::State& state) {
    LevelScene scene;
    // Built without a device, so this benchmark measures planning with no GL submission.
    RenderSystem renderer;
    std::string error;
    renderer.SetContentFolder(BAGDASH_CONTENT_DIR, error);
    for (auto _ : state) {
        benchmark::DoNotOptimize(&renderer.Plan(scene.engine));
    }
    Report(state, renderer.LastStats(), scene.ObjectCount());
}
BENCHMARK(BM_PlanFrame)->Unit(benchmark::kMicrosecond);

void BM_PlanAndSubmit(benchmark::State& state) {
    // Declared first because GlDevice needs a GL context to initialize, and destroyed last, after
    // the renderer and the device that use it.
    OffscreenContext context;
    std::string error;
    if (!context.Create(540, 960, error)) {
        // SkipWithError does not leave the function, so the return is needed to keep the rest from
        // running without a context.
        state.SkipWithError(("no EGL device: " + error).c_str());
        return;
    }
    GlDevice device;
    if (!device.Initialize(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    LevelScene scene;
    RenderSystem renderer(&device);
    renderer.SetContentFolder(BAGDASH_CONTENT_DIR, error);
    renderer.OnRender(scene.engine); // uploads the meshes once, as the first frame of a level does
    for (auto _ : state) {
        renderer.OnRender(scene.engine);
    }
    Report(state, renderer.LastStats(), scene.ObjectCount());
}
BENCHMARK(BM_PlanAndSubmit)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
