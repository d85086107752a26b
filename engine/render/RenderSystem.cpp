#include "engine/render/RenderSystem.h"

#include "engine/camera/Camera.h"
#include "engine/core/Transform.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GlDevice.h"
#include "engine/render/SceneCollector.h"
#include "engine/render/UiCollector.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace Engine {

RenderSystem::RenderSystem(GlDevice* device) : device(device) {}
RenderSystem::~RenderSystem() = default;

bool RenderSystem::SetContentFolder(const std::string& folder, std::string& error) {
    bool ok = font.LoadFile(folder + "/fonts/DejaVuSans.ttf", 48.f, 1024, error);
    if (device) {
        device->SetContentFolder(folder);
        device->SetFont(ok ? &font : nullptr);
    }
    return ok;
}

void RenderSystem::SetStage(Camera* camera, SceneObject* subject) {
    stageCamera = camera;
    stageSubject = subject;
    staged = camera || subject;
}

namespace {
bool Under(const SceneObject& o, const SceneObject* root) {
    for (const Transform* t = &o.GetTransform(); t; t = t->Parent()) {
        if (&t->GetSceneObject() == root) {
            return true;
        }
    }
    return false;
}
} // namespace

const FramePlan& RenderSystem::Plan(Engine& engine) {
    const Screen& screen = engine.GetScreen();
    plan.screenWidth = screen.width;
    plan.screenHeight = screen.height;
    plan.overlay.Clear();
    stats = {};

    std::vector<Camera*> cameras;
    if (staged && stageCamera.Get()) {
        cameras.push_back(stageCamera.Get());
    } else if (!staged) {
        cameras = engine.FindAllOfType<Camera>();
        cameras.erase(std::remove_if(cameras.begin(), cameras.end(), [](Camera* c) { return !c->Enabled(); }),
                      cameras.end());
        std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    }
    const SceneObject* subject = staged ? stageSubject.Get() : nullptr;
    const LightSetup light = LightFrom(engine.FindFirstOfType<DirectionalLight>());

    plan.passes.resize(cameras.size());
    for (size_t i = 0; i < cameras.size(); ++i) {
        Camera& camera = *cameras[i];
        CameraPass& pass = plan.passes[i];
        pass.queue.Clear();
        pass.worldText.Clear();
        pass.canvases.Clear();
        CollectSettings settings;
        settings.view = camera.View();
        settings.cullingMask = camera.cullingMask;
        settings.subject = subject;
        settings.shadowStrength = light.shadowStrength;
        pass.pixelRect = settings.view.pixelRect;
        pass.clearFlags = static_cast<int>(camera.clearFlags);
        pass.background = camera.backgroundColor;
        pass.viewProjection = ViewProjectionMatrix(settings.view);
        pass.culled = CollectScene(engine, settings, meshes, pass.queue, &font, pass.worldText);
        pass.queue.Build();
        stats += pass.queue.Stats(meshes);
        stats.culled += pass.culled;
    }

    // Canvases, each with the pass that draws it, lowest sorting order first.
    std::vector<Canvas*> canvases = engine.FindAllOfType<Canvas>();
    canvases.erase(std::remove_if(canvases.begin(), canvases.end(),
                                  [&](Canvas* c) {
                                      return !c->Enabled() || !c->IsRootCanvas() ||
                                             (subject && !Under(c->GetSceneObject(), subject));
                                  }),
                   canvases.end());
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    UiCollectSettings ui;
    ui.font = &font;
    if (device) {
        ui.hasSprite = [this](const std::string& key) { return device->HasSprite(key); };
    }
    for (Canvas* canvas : canvases) {
        const RenderMode mode = canvas->RenderMode();
        Camera* own = canvas->WorldCamera();
        if (mode == RenderMode::ScreenSpaceOverlay || (mode == RenderMode::ScreenSpaceCamera && !own)) {
            ui.viewProjection = OverlayViewProjection(static_cast<float>(screen.width), static_cast<float>(screen.height));
            ui.depthTest = false;
            CollectCanvas(*canvas, ui, plan.overlay);
            continue;
        }
        for (size_t i = 0; i < cameras.size(); ++i) {
            bool draws = mode == RenderMode::ScreenSpaceCamera ? cameras[i] == own
                                                               : (own ? cameras[i] == own : (cameras[i]->cullingMask & 1u) != 0);
            if (draws) {
                ui.viewProjection = plan.passes[i].viewProjection;
                ui.depthTest = mode == RenderMode::WorldSpace;
                CollectCanvas(*canvas, ui, plan.passes[i].canvases);
            }
        }
    }
    for (const CameraPass& pass : plan.passes) {
        stats.drawCalls += pass.worldText.DrawCalls() + pass.canvases.DrawCalls();
        stats.triangles += static_cast<long long>(pass.worldText.vertices.size() + pass.canvases.vertices.size()) / 3;
    }
    stats.drawCalls += plan.overlay.DrawCalls();
    stats.triangles += static_cast<long long>(plan.overlay.vertices.size()) / 3;
    return plan;
}

void RenderSystem::OnRender(Engine& engine) {
    if (!enabled) {
        return;
    }
    Plan(engine);
    if (!device) {
        return;
    }
    const LightSetup light = LightFrom(engine.FindFirstOfType<DirectionalLight>());
    device->BeginFrame(plan.screenWidth, plan.screenHeight);
    if (plan.passes.empty()) {
        device->BeginCamera({0, 0, static_cast<float>(plan.screenWidth), static_cast<float>(plan.screenHeight)},
                            CameraClearFlags::SolidColor, Color(0.1f, 0.1f, 0.12f, 1.f));
    }
    for (const CameraPass& pass : plan.passes) {
        device->BeginCamera(pass.pixelRect, static_cast<CameraClearFlags>(pass.clearFlags), pass.background);
        device->DrawQueue(pass.queue, meshes, pass.viewProjection, light);
        device->DrawUi(pass.worldText);
        device->DrawUi(pass.canvases);
    }
    device->BeginFrame(plan.screenWidth, plan.screenHeight);
    device->DrawUi(plan.overlay);
}

} // namespace Engine
